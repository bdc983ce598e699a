#pragma once

#include <QScrollArea>

// The scroll area the form lies in. It takes the keyboard focus while no field has it (the
// window's activation hands it the first one) but shows nothing of it, so that getting the
// focus, just after the window is first drawn, draws nothing again.
class ClientArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    void focusInEvent(QFocusEvent *) override {}
    void focusOutEvent(QFocusEvent *) override {}
};
