// When the main window first reaches the screen, so that work the first sight does not
// need waits for it.
#pragma once

#include <QObject>

class QWidget;

// The main window is shown before the event loop runs; the window system then maps and
// exposes it, and the first paint fills it. What can come after (the tool windows, the
// search for the form's boxes) waits for that paint, and for the window manager to be done
// with the window (it exposes it again once framed, then activates it): work done between
// the two would hold the window's last drawing back. A window never shown keeps nothing
// waiting.
class WindowStart : public QObject
{
    Q_OBJECT

public:
    explicit WindowStart(QWidget *window);

    // The window has been painted once; false also when it was never shown.
    bool isDrawn() const { return m_drawn; }
    // The window is shown but not painted yet: later work should wait for drawn().
    bool isPending() const;

Q_SIGNALS:
    // Once, after the first paint of the window has reached the window system and the
    // window has been activated, or a moment after that paint on a system that does not.
    void drawn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void painted();
    void markDrawn();

    QWidget *m_window;
    bool m_drawn = false;
    bool m_scheduled = false;
    bool m_painted = false;
};
