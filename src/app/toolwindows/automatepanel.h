#pragma once

#include "app/toolwindows/captionpanel.h"

class LedIndicator;
class QCheckBox;
class QPushButton;
class QTimer;
struct PartContext;

// The Automate panel of the presentation window: while Automate is on, every tick of the
// main window's timer blinks the lamp and fills an empty patient name from the clipboard.
// Its button pastes the name at once.
class AutomatePanel : public CaptionPanel
{
    Q_OBJECT

public:
    AutomatePanel(const PartContext &context, QTimer *automateTimer, QWidget *parent);

    bool isOn() const;
    // Turns Automate on or off, the timer with it.
    void setOn(bool on);

    void chk_AUTOClick();
    void lampClicked();
    void pasteNameClicked();
    // The tick of the main window's timer while Automate is on.
    void automateTick();

private:
    const PartContext &m_context;
    QTimer *m_automateTimer;
    LedIndicator *m_led = nullptr;
    QCheckBox *m_automate = nullptr;
    QPushButton *m_pasteName = nullptr;
};
