#include "app/formpos.h"

#include "app/windowframe.h"

#include "core/appinfo.h"
#include "core/ini.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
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

bool coversAny(const QRect &frame, const QList<QRect> &places)
{
    return std::any_of(places.begin(), places.end(),
                       [&frame](const QRect &place) { return frame.intersects(place); });
}

// Moved down below each place it covers, from the highest one, or above the place when there
// is no room below it, then brought back inside the area: on a screen too small for all, the
// whole frame showing wins.
QRect offEach(QRect frame, QList<QRect> keepClear, const QRect &area)
{
    std::sort(keepClear.begin(), keepClear.end(),
              [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
    for (const QRect &place : std::as_const(keepClear)) {
        if (!frame.intersects(place))
            continue;
        frame.moveTop(place.bottom() + 1);
        QRect above = frame;
        above.moveBottom(place.top() - 1);
        if (frame.bottom() > area.bottom() && above.top() >= area.top() &&
            !coversAny(above, keepClear))
            return above;
    }
    return insideArea(frame, area);
}

// Puts the window's frame at `frame`, inside the screen and off `keepClear`. With `innerSize`
// the size is that of the inside, the frame growing around it.
void placeFrame(QWidget *window, QRect frame, bool innerSize, const QList<QRect> &keepClear,
                const QMargins &margins)
{
    if (innerSize)
        frame.setSize(frame.size().grownBy(margins));
    const QRect area = availableArea(frame);
    frame = insideArea(frame, area);
    if (!keepClear.isEmpty())
        frame = offEach(frame, keepClear, area);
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
    FramePlacement(QWidget *window, const QRect &frame, bool innerSize,
                   const QList<QRect> &keepClear)
        : QObject(window), m_window(window), m_frame(frame), m_innerSize(innerSize),
          m_keepClear(keepClear)
    {
        setObjectName(QStringLiteral("FramePlacement"));
        window->installEventFilter(this);
        m_poll.setInterval(50);
        connect(&m_poll, &QTimer::timeout, this, &FramePlacement::check);
        if (window->isVisible())
            m_poll.start();
    }

    void setKeepClear(const QList<QRect> &keepClear) { m_keepClear = keepClear; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show && !m_poll.isActive()) {
            m_poll.start();
            // Shown but not yet mapped: with the frame the window will have (known once its
            // native window is made on some systems, asked for on others), the window is
            // mapped at its place and drawn once, not placed again once framed.
            const QMargins expected = frameKnown(m_window) ? frameMargins(m_window)
                                                           : Window_ExpectedFrameMargins(m_window);
            if (!expected.isNull())
                placeFrame(m_window, m_frame, m_innerSize, m_keepClear, expected);
        }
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
            placeFrame(m_window, m_frame, m_innerSize, m_keepClear, frameMargins(m_window));
            deleteLater();
        } else if (onScreen(m_window) && ++m_ticks >= 40) {
            deleteLater();
        }
    }

    QPointer<QWidget> m_window;
    QRect m_frame;
    bool m_innerSize;
    QList<QRect> m_keepClear;
    QTimer m_poll;
    int m_ticks = 0;
};

// Found by its name, which no other object takes: the class has no meta-object of its own to
// be cast to.
FramePlacement *pendingPlacement(const QWidget *window)
{
    return static_cast<FramePlacement *>(
        window->findChild<QObject *>(QStringLiteral("FramePlacement"), Qt::FindDirectChildrenOnly));
}

void placeWindow(QWidget *window, const QRect &frame, bool innerSize,
                 const QList<QRect> &keepClear = {})
{
    // A place given again replaces the one that waits for the frame.
    delete pendingPlacement(window);
    placeFrame(window, frame, innerSize, keepClear, frameMargins(window));
    if (!frameKnown(window))
        new FramePlacement(window, frame, innerSize, keepClear);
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

void FitFrameToScreen(QWidget *window, const QList<QRect> &keepClear)
{
    // A place that waits for the frame is fitted when it is given.
    if (FramePlacement *pending = pendingPlacement(window)) {
        pending->setKeepClear(keepClear);
        return;
    }
    const bool known = frameKnown(window);
    placeWindow(window, known ? window->frameGeometry() : QRect(window->pos(), window->size()),
                !known, keepClear);
}

void WhenPlaced(QWidget *window, QObject *context, const std::function<void()> &then)
{
    // A window not shown has no place on the screen to wait for.
    FramePlacement *pending = window->isVisible() ? pendingPlacement(window) : nullptr;
    if (!pending) {
        then();
        return;
    }
    // Asked again once the wait ends: a place given meanwhile waits anew.
    QObject::connect(
        pending, &QObject::destroyed, context,
        [window = QPointer<QWidget>(window), context, then] {
            if (window)
                WhenPlaced(window, context, then);
        },
        Qt::QueuedConnection);
}
