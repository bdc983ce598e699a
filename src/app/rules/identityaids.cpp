#include "app/rules/identityaids.h"

#include "app/dialogs/dialogs.h"
#include "app/partcontext.h"
#include "core/clock.h"
#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

bool isStepKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

IdentityAids::IdentityAids(const PartContext &context)
    : QObject(context.window), m_context(context),
      m_ddn(context.sheet->dateEdit(QStringLiteral("DDN"))),
      m_actDate(context.sheet->dateEdit(QStringLiteral("DATE_ACTE"))),
      m_matricule(context.sheet->edit(QStringLiteral("MATRICULE")))
{
    setObjectName(QStringLiteral("IdentityAids"));
    for (DateEdit *date : context.sheet->dateEdits()) {
        connect(date, &DateEdit::keyPressed, this,
                [this, date](QKeyEvent *event) { DATE_ACTEKeyDown(date, event); });
        // Catches the arrows the line edit lets through, which would scroll the window.
        date->installEventFilter(this);
    }
    for (const char *name : {"DATE_ACTE", "DATE"}) {
        connect(context.sheet->dateEdit(QString::fromLatin1(name)), &DateEdit::doubleClicked, this,
                &IdentityAids::DATE_ACTEDblClick);
    }
    // Calendar picks only: a birth date typed by hand leaves MATRICULE alone.
    connect(m_ddn, &DateEdit::datePicked, this, &IdentityAids::DDNAcceptDate);
    connect(m_ddn, &DateEdit::invalidDate, this, &IdentityAids::DDNInvalidDate);
    m_matricule->installEventFilter(this);
}

QString IdentityAids::SocialSecurityPrefix(const QDate &date)
{
    return QStringLiteral("2 %1 %2")
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'));
}

QDate IdentityAids::SteppedDate(const QDate &date, int key, Qt::KeyboardModifiers modifiers)
{
    if (!isStepKey(key))
        return QDate();
    const int months = modifiers.testFlag(Qt::ControlModifier) ? 12 : 1;
    // addMonths keeps the day unless the new month is shorter: then its last day.
    return date.addMonths(key == Qt::Key_Up ? months : -months);
}

void IdentityAids::DATE_ACTEKeyDown(DateEdit *field, QKeyEvent *event)
{
    if (field->isCalendarOpen())
        return;
    const QDate stepped = SteppedDate(field->date(), event->key(), event->modifiers());
    if (stepped.isValid())
        field->setDate(stepped);
}

void IdentityAids::DATE_ACTEDblClick()
{
    m_actDate->setDate(Today());
}

void IdentityAids::DDNAcceptDate(const QDate &date)
{
    if (m_matricule->text().isEmpty())
        m_matricule->setText(SocialSecurityPrefix(date));
}

void IdentityAids::MATRICULEDblClick()
{
    if (m_matricule->text().isEmpty())
        m_matricule->setText(SocialSecurityPrefix(m_ddn->date()));
}

void IdentityAids::DDNInvalidDate()
{
    // Left as typed, the text would print as it stands while the field's date reads as
    // today; the user is told, and the field takes a plausible birth date to correct.
    m_context.dialogs->error(QStringLiteral("DATE INVALIDE"));
    m_ddn->setDate(Today().addYears(-30));
}

bool IdentityAids::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_matricule && event->type() == QEvent::MouseButtonDblClick &&
        qobject_cast<SheetEdit *>(watched) &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        MATRICULEDblClick();
    } else if (event->type() == QEvent::KeyPress && qobject_cast<DateEdit *>(watched) &&
               isStepKey(static_cast<QKeyEvent *>(event)->key())) {
        // The line edit has had the key and left it unused.
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
