#include "app/rules/identityaids.h"

#include "app/dialogs/dialogs.h"
#include "app/partcontext.h"
#include "core/clock.h"
#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

bool isValidFieldDate(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("dd/MM/yyyy")).isValid();
}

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
    connect(m_ddn, &DateEdit::textChanged, this, &IdentityAids::DDNChange);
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
    // What the user typed is kept, and prints as typed: any date put in its place would be
    // invented. The mark tells that the field's date reads as today meanwhile.
    markBirthDate(true);
}

void IdentityAids::DDNChange()
{
    const QString text = m_ddn->text();
    if (text.isEmpty() || isValidFieldDate(text))
        markBirthDate(false);
    else if (!m_ddn->lineEdit()->hasFocus()) // not while it is being typed
        markBirthDate(true);
}

void IdentityAids::markBirthDate(bool marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    // Only the background, which never prints; the text keeps its colour.
    QPalette palette = m_ddn->palette();
    if (marked)
        m_unmarkedBase = palette.color(QPalette::Base);
    palette.setColor(QPalette::Base, marked ? QColor(255, 205, 205) : m_unmarkedBase);
    m_ddn->setPalette(palette);
    m_ddn->setToolTip(
        marked ? QStringLiteral("Date de naissance invalide : elle est gardée telle que tapée.")
               : QString());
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
