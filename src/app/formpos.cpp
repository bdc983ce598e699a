#include "app/formpos.h"

#include "core/appinfo.h"
#include "core/ini.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <climits>

namespace {

// What the window system adds around the window; nothing until it has framed it.
QMargins frameMargins(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

bool frameKnown(const QWidget *window)
{
    return !frameMargins(window).isNull();
}

bool onScreen(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle && handle->isExposed();
}

// The screen's area without its panels, of the screen the place lies on, or the primary one.
QRect availableArea(const QRect &frame)
{
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// No larger than the area and moved into it, so that the whole frame shows.
QRect insideArea(QRect frame, const QRect &area)
{
    if (area.isEmpty())
        return frame;
    frame.setWidth(qBound(1, frame.width(), area.width()));
    frame.setHeight(qBound(1, frame.height(), area.height()));
    frame.moveLeft(qBound(area.left(), frame.left(), area.right() + 1 - frame.width()));
    frame.moveTop(qBound(area.top(), frame.top(), area.bottom() + 1 - frame.height()));
    return frame;
}

// Puts the window's frame at `frame`, inside the screen. With `innerSize` the size is that of
// the inside, the frame growing around it.
void placeFrame(QWidget *window, QRect frame, bool innerSize)
{
    const QMargins margins = frameMargins(window);
    if (innerSize)
        frame.setSize(frame.size().grownBy(margins));
    frame = insideArea(frame, availableArea(frame));
    // The inside's place, which every window manager takes as it is given; a frame place is
    // read differently by some of them.
    window->setGeometry(frame.marginsRemoved(margins));
}

// Until the window system has framed the window its frame is not known, and a place given
// for the frame would be taken by the inside: the place is given again once the frame is
// there, shortly after the window first reaches the screen. A window system that never
// frames it (no window manager, the offscreen platform) leaves the place as first given.
// The wait is counted from the window's mapping only: a dialog opened while the window is
// being shown (an act chosen at the start) can hold it off the screen for as long as the
// user keeps it open.
class FramePlacement : public QObject
{
public:
    FramePlacement(QWidget *window, const QRect &frame, bool innerSize)
        : QObject(window), m_window(window), m_frame(frame), m_innerSize(innerSize)
    {
        setObjectName(QStringLiteral("FramePlacement"));
        window->installEventFilter(this);
        m_poll.setInterval(50);
        connect(&m_poll, &QTimer::timeout, this, &FramePlacement::check);
        if (window->isVisible())
            m_poll.start();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show && !m_poll.isActive())
            m_poll.start();
        if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)
            QTimer::singleShot(0, this, &FramePlacement::check);
        return false;
    }

private:
    void check()
    {
        if (!m_window || !m_window->isVisible())
            return;
        if (frameKnown(m_window)) {
            m_window->removeEventFilter(this);
            placeFrame(m_window, m_frame, m_innerSize);
            deleteLater();
        } else if (onScreen(m_window) && ++m_ticks >= 40) {
            deleteLater();
        }
    }

    QPointer<QWidget> m_window;
    QRect m_frame;
    bool m_innerSize;
    QTimer m_poll;
    int m_ticks = 0;
};

// Found by its name: the class has no meta-object of its own to be cast to.
QObject *pendingPlacement(const QWidget *window)
{
    return window->findChild<QObject *>(QStringLiteral("FramePlacement"),
                                        Qt::FindDirectChildrenOnly);
}

void placeWindow(QWidget *window, const QRect &frame, bool innerSize)
{
    // A place given again replaces the one that waits for the frame.
    delete pendingPlacement(window);
    placeFrame(window, frame, innerSize);
    if (!frameKnown(window))
        new FramePlacement(window, frame, innerSize);
}

} // namespace

void Form_SavePos(QWidget *window, const QString &file)
{
    Ini_WriteString(Exe_Name(false), window->objectName(), Geometry_ToText(window->frameGeometry()),
                    file);
}

void Form_LoadPos(QWidget *window, const QString &file)
{
    const QRect current = window->frameGeometry();
    const QString section = Exe_Name(false);
    const QString key = window->objectName();
    const QString stored = Ini_ReadString(section, key, QString(), file);
    if (stored.isEmpty()) {
        // Nothing stored: the window keeps its place and the size of its inside.
        placeWindow(window, QRect(window->pos(), window->size()), true);
        return;
    }
    const QRect workArea = availableArea(current);
    const QRect restored = Geometry_Restore(
        stored, current, workArea.isEmpty() ? QRect(0, 0, INT_MAX, INT_MAX) : workArea);
    placeWindow(window, restored, false);
}

void SetOuterHeight(QWidget *window, int height)
{
    const int frame = window->frameGeometry().height() - window->height();
    window->resize(window->width(), qMax(0, height - frame));
}

void FitFrameToScreen(QWidget *window)
{
    // A place that waits for the frame is fitted when it is given.
    if (pendingPlacement(window))
        return;
    const bool known = frameKnown(window);
    placeWindow(window, known ? window->frameGeometry() : QRect(window->pos(), window->size()),
                !known);
}
