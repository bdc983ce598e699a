/*
 * Fills the NOM field from the clipboard, at the press of a button or repeatedly while the check
 * box is ticked. The check box holds the state: the lamp only toggles it, and its signal starts or
 * stops the timer, whose ticks do the work. The timer is passed in, and its interval is not set
 * here.
 */
#include "app/toolwindows/automatepanel.h"

#include "app/partcontext.h"
#include "app/toolwindows/ledindicator.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

namespace {

const QColor kDesktop(0x3a, 0x6e, 0xa5); // the lamp lit
const QColor kCaptionText(Qt::white);    // the lamp dark

} // namespace

AutomatePanel::AutomatePanel(const PartContext &context, QTimer *automateTimer, QWidget *parent)
    : CaptionPanel(QString(), parent), m_context(context), m_automateTimer(automateTimer)
{
    setObjectName(QStringLiteral("JvCaptionPanel3"));

    m_led = new LedIndicator(body());
    m_led->setObjectName(QStringLiteral("JvLED1"));
    m_led->setColorOn(kDesktop);
    m_led->setColorOff(kCaptionText);
    connect(m_led, &LedIndicator::clicked, this, &AutomatePanel::lampClicked);

    m_automate = new QCheckBox(QStringLiteral("Automate"), body());
    m_automate->setObjectName(QStringLiteral("chk_AUTO"));
    connect(m_automate, &QCheckBox::toggled, this, &AutomatePanel::chk_AUTOClick);

    m_pasteName = new QPushButton(QStringLiteral("Co&ller Nom"), body());
    m_pasteName->setObjectName(QStringLiteral("JvXPButton1"));
    m_pasteName->setToolTip(QStringLiteral("Coller"));
    m_pasteName->setStatusTip(QStringLiteral("Insérer le contenu du Presse-papiers"));
    connect(m_pasteName, &QPushButton::clicked, this, &AutomatePanel::pasteNameClicked);

    auto *row = new QHBoxLayout(body());
    row->setContentsMargins(6, 3, 4, 3);
    row->addWidget(m_led);
    row->addSpacing(4);
    row->addWidget(m_automate);
    row->addStretch(1);
    row->addWidget(m_pasteName);

    // Connected once for good; starting and stopping the timer is what turns the ticks on and off.
    connect(m_automateTimer, &QTimer::timeout, this, &AutomatePanel::automateTick);
}

bool AutomatePanel::isOn() const
{
    return m_automate->isChecked();
}

void AutomatePanel::setOn(bool on)
{
    m_automate->setChecked(on);
    // setChecked() signals only a change, so this call brings the timer into line when the box
    // already had that value. After a change it runs a second time, which merely restarts the
    // interval or stops a stopped timer.
    chk_AUTOClick();
}

void AutomatePanel::chk_AUTOClick()
{
    if (m_automate->isChecked())
        m_automateTimer->start();
    else
        m_automateTimer->stop();
}

void AutomatePanel::lampClicked()
{
    m_automate->toggle();
}

void AutomatePanel::automateTick()
{
    m_led->setStatus(!m_led->status());
    SheetEdit *name = m_context.sheet->edit(QStringLiteral("NOM"));
    // As the field's own paste: plain text only, in capitals when the field wants them.
    if (name && name->text().isEmpty())
        name->paste();
}

void AutomatePanel::pasteNameClicked()
{
    // Pastes even when the field already has text, unlike the tick.
    if (SheetEdit *name = m_context.sheet->edit(QStringLiteral("NOM")))
        name->paste();
}
