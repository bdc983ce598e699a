#pragma once

#include "app/toolwindows/captionpanel.h"

class QPushButton;
class QSpinBox;
struct PartContext;

// The screen panel of the presentation window: the main window's vertical place on the
// screen, in steps of six pixels, and the program's quit button.
class ScreenPanel : public CaptionPanel
{
    Q_OBJECT

public:
    ScreenPanel(const PartContext &context, QWidget *parent);

    void SpinEdit_ScreenChange();
    void SpinEdit_ScreenDblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const PartContext &m_context;
    QSpinBox *m_screen = nullptr;
    QPushButton *m_quit = nullptr;
};
