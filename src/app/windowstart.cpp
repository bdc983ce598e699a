#include "app/windowstart.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

WindowStart::WindowStart(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("WindowStart"));
    m_window->installEventFilter(this);
}

bool WindowStart::isPending() const
{
    return !m_drawn && m_window->isVisible();
}

bool WindowStart::eventFilter(QObject *watched, QEvent *event)
{
    // The window system window exists once the widget is shown; its expose is painted at
    // once, before the event loop takes the next posted event.
    if (watched == m_window && event->type() == QEvent::Show && m_window->windowHandle())
        m_window->windowHandle()->installEventFilter(this);
    else if (!m_drawn && !m_scheduled && event->type() == QEvent::Expose &&
             watched == m_window->windowHandle() && m_window->windowHandle()->isExposed()) {
        m_scheduled = true;
        QTimer::singleShot(0, this, &WindowStart::painted);
    } else if (m_painted && watched == m_window && event->type() == QEvent::WindowActivate) {
        QTimer::singleShot(0, this, &WindowStart::markDrawn);
    }
    return QObject::eventFilter(watched, event);
}

void WindowStart::painted()
{
    m_painted = true;
    if (m_window->isActiveWindow()) {
        markDrawn();
        return;
    }
    // A window manager that does not activate new windows, or none at all.
    QTimer::singleShot(150, this, &WindowStart::markDrawn);
}

void WindowStart::markDrawn()
{
    if (m_drawn)
        return;
    m_drawn = true;
    m_window->removeEventFilter(this);
    if (QWindow *handle = m_window->windowHandle())
        handle->removeEventFilter(this);
    Q_EMIT drawn();
}
