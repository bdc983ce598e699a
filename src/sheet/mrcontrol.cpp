/*
 * Moves and resizes widgets with the mouse by filtering the events of the controls attached to it.
 * A left press is turned into a zone of the control, and the zone, the allowed action and the held
 * key decide between a resize, a move and leaving the press to the control. While a gesture runs,
 * one record of its kind, control, zone and starting point is shared by all steps; mouse moves
 * update the geometry, and the release ends it. A second filter, on the whole application, ends a
 * gesture whose release may not arrive. Every ending passes through the same cleanup, which
 * empties that record before any closing signal is sent.
 */
#include "sheet/mrcontrol.h"

#include "sheet/dateedit.h"
#include "sheet/sheetedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Other modifiers held at the same time do not matter: with cCtrl, Ctrl+Shift counts as held too.
bool keyHeld(MRControl::CombiKey key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case MRControl::cCtrl:
        return modifiers.testFlag(Qt::ControlModifier);
    case MRControl::cAlt:
        return modifiers.testFlag(Qt::AltModifier);
    case MRControl::cShift:
        return modifiers.testFlag(Qt::ShiftModifier);
    case MRControl::cNone:
        // The left button itself, which is down at every press that gets this far.
        return true;
    }
    return false;
}

// A hidden frame takes no room whatever its style; a visible one takes 2 pixels in 3-D and 1 when
// flat.
int frameWidth(bool visible, bool threeD)
{
    if (!visible)
        return 0;
    return threeD ? 2 : 1;
}

// The pointer in the coordinates the control is placed in.
QPoint inParent(const QWidget *control, const QPoint &globalPos)
{
    // A window is placed in screen coordinates even when it has a parent, so only a child control
    // has the pointer mapped.
    const QWidget *parent = control->parentWidget();
    return parent && !control->isWindow() ? parent->mapFromGlobal(globalPos) : globalPos;
}

// The edges a resize from that zone moves.
Qt::Edges zoneEdges(MR::ResizeZone zone)
{
    switch (zone) {
    case MR::zTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case MR::zBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case MR::zBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    case MR::zTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case MR::zLeft:
        return Qt::LeftEdge;
    case MR::zTop:
        return Qt::TopEdge;
    case MR::zRight:
        return Qt::RightEdge;
    case MR::zBottom:
        return Qt::BottomEdge;
    case MR::zNone:
        break;
    }
    return {};
}

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// Sees every event of the application while a gesture lasts and tells of those after which
// the rest of it will not come: the release may go to a dialog, or nowhere.
class InterruptionWatch : public QObject
{
public:
    // Being a child of the MRControl, the watch is deleted with it, so the raw pointer and the
    // callback do not outlive their target.
    InterruptionWatch(MRControl *mr, std::function<void()> interrupted)
        : QObject(mr), m_mr(mr), m_interrupted(std::move(interrupted))
    {
    }

    // The callback runs before the event reaches its receiver, and the event is always let
    // through: the watch ends gestures but takes nothing away from other widgets.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (interrupts(watched, event))
            m_interrupted();
        return false;
    }

private:
    bool interrupts(const QObject *watched, const QEvent *event) const
    {
        const QWidget *control = m_mr->draggedControl();
        if (!control)
            return false;
        // A shortcut key is first offered as ShortcutOverride, so the gesture is over before the
        // shortcut's action runs. Both key types are QKeyEvents, which the cast relies on.
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            // Alt, held or let go, decides the snapping of the next step.
            return !isModifierKey(static_cast<const QKeyEvent *>(event)->key());
        case QEvent::WindowBlocked:
        case QEvent::WindowDeactivate:
            // The same change may be reported to the window's widget or to its QWindow, so either
            // one counts; other windows being blocked or deactivated do not.
            return watched == control->window() || watched == control->window()->windowHandle();
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            // The gesture's own events come to the control, or to a child of a composite one.
            if (!watched->isWidgetType())
                return false;
            const auto *widget = static_cast<const QWidget *>(watched);
            if (widget == control || control->isAncestorOf(widget))
                return false;
            const auto *mouse = static_cast<const QMouseEvent *>(event);
            // Elsewhere, a press or release of the left button ends the gesture, and so does any
            // mouse event showing that button up. A right click or a move with the left button
            // still down does not.
            return mouse->button() == Qt::LeftButton || !mouse->buttons().testFlag(Qt::LeftButton);
        }
        default:
            return false;
        }
    }

    const MRControl *m_mr;
    std::function<void()> m_interrupted;
};

} // namespace

MRControl::MRControl(QObject *parent)
    : QObject(parent), m_interruptions(new InterruptionWatch(this, [this] { interrupt(); }))
{
    // The cast fails where there is no widget application, and focus changes are then not
    // followed.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // The focus going nowhere is a window deactivated or a control hidden or deleted,
        // each met on its own.
        connect(app, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (isDragging() && now && m_control && now != m_control &&
                !m_control->isAncestorOf(now))
                interrupt();
        });
    }
}

// Takes the application-wide filter and override cursor back without sending an after signal.
MRControl::~MRControl()
{
    abandon();
}

void MRControl::setResizeCursors(const ResizeCursors &cursors)
{
    if (cursors != m_resizeCursors)
        m_resizeCursors = cursors;
}

// Read at a press and when the pointer hovers, so a change during a gesture takes effect only from
// the next one.
void MRControl::setMRAction(MRAction action)
{
    if (action != m_action)
        m_action = action;
}

void MRControl::setResizeCombiKey(CombiKey key)
{
    if (key != m_resizeKey)
        m_resizeKey = key;
}

void MRControl::setMoveCombiKey(CombiKey key)
{
    if (key != m_moveKey)
        m_moveKey = key;
}

void MRControl::setMoveCursor(std::optional<Qt::CursorShape> shape)
{
    if (shape != m_moveCursor)
        m_moveCursor = shape;
}

void MRControl::attach(QWidget *control)
{
    // Installing the filter again would put it before filters added since.
    if (!control || m_attached.contains(control))
        return;
    // Must be read before applyCursor() first changes the cursor. An empty value records that the
    // control had no cursor of its own and inherited its parent's, which is restored by unsetting
    // rather than by setting a copy.
    m_attached.insert(control, control->testAttribute(Qt::WA_SetCursor)
                                   ? std::optional<QCursor>(control->cursor())
                                   : std::nullopt);
    // Without tracking, moves arrive only while a button is down, and the resize cursor could not
    // follow a hovering pointer.
    control->setMouseTracking(true);
    control->installEventFilter(this);
    connect(control, &QObject::destroyed, this, &MRControl::forget);
}

void MRControl::detach(QWidget *control)
{
    if (!control || !m_attached.contains(control))
        return;
    // A gesture on this control is dropped here without its after signal.
    if (control == m_control)
        abandon();
    // Has to come before the entry is removed, since the control's own cursor is looked up there.
    applyCursor(control, std::nullopt);
    control->removeEventFilter(this);
    disconnect(control, &QObject::destroyed, this, &MRControl::forget);
    m_attached.remove(control);
    m_disabled.remove(control);
}

bool MRControl::isAttached(const QWidget *control) const
{
    return m_attached.contains(control);
}

void MRControl::setEnabledFor(QWidget *control, bool enabled)
{
    if (!control || enabled == isEnabledFor(control))
        return;
    // The cursor is left alone on enabling; the next mouse move over the control sets it.
    if (enabled) {
        m_disabled.remove(control);
        return;
    }
    m_disabled.insert(control);
    if (control == m_control)
        abandon();
    // Only this component sets the cursor of a watched control.
    if (m_attached.contains(control))
        applyCursor(control, std::nullopt);
}

bool MRControl::isEnabledFor(const QWidget *control) const
{
    return control && !m_disabled.contains(control);
}

// Distance from the widget's corner to its client area, the same in both directions: (2, 2) for a
// SheetEdit with a 3-D border, (0, 0) for a widget of none of these classes.
QPoint MRControl::clientOrigin(const QWidget *control)
{
    int frame = 0;
    if (const auto *edit = qobject_cast<const SheetEdit *>(control))
        frame = frameWidth(edit->hasBorder(), edit->threeD());
    else if (const auto *date = qobject_cast<const DateEdit *>(control))
        frame = frameWidth(date->isFrameVisible(), date->threeD());
    else if (const auto *line = qobject_cast<const QLineEdit *>(control))
        frame = line->hasFrame()
                    ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line)
                    : 0;
    return QPoint(frame, frame);
}

MR::ResizeZone MRControl::zoneAt(const QWidget *control, const QPoint &globalPos)
{
    const QPoint origin = clientOrigin(control);
    const QPoint local = control->mapFromGlobal(globalPos) - origin;
    // A press on the frame itself counts as one on the nearest client pixel.
    const int right = std::max(control->width() - 2 * origin.x() - 1, 0);
    // The floor of 0 keeps the range valid for std::clamp when a control is smaller than its
    // frame. For a 100 by 20 control with a frame of 2, the limits are 95 and 15, so a press at
    // (0, 19) becomes (-2, 17) and is clamped to (0, 15).
    const int bottom = std::max(control->height() - 2 * origin.y() - 1, 0);
    return MR_Zone(std::clamp(local.x(), 0, right), std::clamp(local.y(), 0, bottom),
                   control->width(), control->height());
}

// True means the press was used and must not reach the control; false leaves it to act as an
// ordinary click.
bool MRControl::moveAndResizeControl(QWidget *control, const QMouseEvent *press)
{
    if (!control || !press || isDragging() || !isEnabledFor(control))
        return false;
    if (press->button() != Qt::LeftButton)
        return false;
    // The moves and the release that follow are seen only through the event filter, so a control
    // passed in directly has to be attached first.
    attach(control);
    const ResizeZone zone = zoneAt(control, press->globalPosition().toPoint());
    // With both gestures allowed the band belongs to the resize, whatever key is held.
    if (zone != MR::zNone && (m_action == aResize || m_action == aBoth))
        return startResize(control, zone, press);
    if (m_action == aMove || m_action == aBoth)
        return startMove(control, press);
    return false;
}

// Without the resize key the shape stays empty, which gives the control its own cursor back.
void MRControl::showResizingZone(QWidget *control, const QMouseEvent *move)
{
    if (!control || !move || !isEnabledFor(control) || m_action == aMove)
        return;
    std::optional<Qt::CursorShape> shape;
    if (keyHeld(m_resizeKey, move->modifiers()))
        shape = m_resizeCursors.forZone(zoneAt(control, move->globalPosition().toPoint()));
    applyCursor(control, shape);
}

bool MRControl::startResize(QWidget *control, ResizeZone zone, const QMouseEvent *press)
{
    if (zone == MR::zNone || !keyHeld(m_resizeKey, press->modifiers()))
        return false;
    // A handler of the signal may delete the control. True is still returned then, because the
    // press must not be passed on to a widget that no longer exists.
    const QPointer<QWidget> guard(control);
    Q_EMIT beforeResizeCtrl(control, QPoint(control->width(), control->height()));
    if (!guard)
        return true;
    m_zone = zone;
    begin(control, Resizing, press->globalPosition().toPoint());
    return true;
}

bool MRControl::startMove(QWidget *control, const QMouseEvent *press)
{
    if (!keyHeld(m_moveKey, press->modifiers()))
        return false;
    const QPointer<QWidget> guard(control);
    Q_EMIT beforeMoveCtrl(control, control->pos());
    if (!guard)
        return true;
    if (m_moveCursor) {
        // An override cursor holds over the whole application, so the shape stays when the pointer
        // runs ahead of the control. The flag makes abandon() restore it exactly once.
        QApplication::setOverrideCursor(*m_moveCursor);
        m_overrideCursor = true;
    }
    begin(control, Moving, press->globalPosition().toPoint());
    return true;
}

void MRControl::begin(QWidget *control, Kind kind, const QPoint &globalPos)
{
    // The press the field does not see would have given it the focus; any later change of
    // the focus ends the gesture.
    if (control->focusPolicy() & Qt::ClickFocus)
        control->setFocus(Qt::MouseFocusReason);
    // Set only after the focus has been taken: m_control is still empty while focusChanged is
    // handled, so the gesture does not interrupt itself.
    m_kind = kind;
    m_control = control;
    m_spent = nullptr;
    m_pressGlobal = globalPos;
    m_startGeometry = control->geometry();
    // Where in the control it was grabbed. With the control at (40, 30) and the pointer at (47,
    // 35) this is (7, 5); a pointer at (60, 50) then puts the control at (53, 45).
    m_grabOffset = inParent(control, globalPos) - control->pos();
    QCoreApplication::instance()->installEventFilter(m_interruptions);
}

void MRControl::step(const QPoint &globalPos, Qt::KeyboardModifiers keys)
{
    QWidget *control = m_control;
    if (m_kind == Moving) {
        const QRect moved(inParent(control, globalPos) - m_grabOffset, control->size());
        const Qt::Edges all = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
        // Only the corner of the answer is used, so an adjuster cannot change the size during a
        // move.
        control->move(adjusted(control, moved, all, keys, QSize(0, 0)).topLeft());
        Q_EMIT moveCtrl(control, control->pos());
        return;
    }
    const QPoint delta = globalPos - m_pressGlobal;
    // An edge dragged past the opposite one stops short of it, so that the control can be
    // grabbed again; one already smaller keeps its size.
    const QSize minimum =
        control->minimumSize().expandedTo(QSize(MR::kGrabbableSize, MR::kGrabbableSize));
    // Each step is computed from the geometry at the press, not from the last one, so rounding and
    // snapping do not add up.
    const QRect stepped = MR_Step(m_zone, m_startGeometry, delta.x(), delta.y(), minimum);
    control->setGeometry(adjusted(control, stepped, zoneEdges(m_zone), keys, minimum));
    Q_EMIT resizeCtrl(control, QPoint(control->width(), control->height()));
}

QRect MRControl::adjusted(QWidget *control, const QRect &geometry, Qt::Edges moving,
                          Qt::KeyboardModifiers keys, const QSize &minimum) const
{
    if (!m_stepAdjust)
        return geometry;
    const QRect answer = m_stepAdjust(control, geometry, moving, keys);
    // The limit is the smaller of the minimum and the proposed size. With a minimum width of 10
    // and a proposal of 6, an answer of 6 is accepted and 5 refused; a refusal in one direction
    // discards the whole answer.
    const bool tooSmall = answer.width() < std::min(minimum.width(), geometry.width()) ||
                          answer.height() < std::min(minimum.height(), geometry.height());
    return tooSmall ? geometry : answer;
}

void MRControl::finish()
{
    // Control and kind are copied because abandon() clears them. It runs before the signal, so
    // that handlers find no gesture under way; if the control is gone, no signal is sent.
    const QPointer<QWidget> control = m_control;
    const Kind kind = m_kind;
    abandon();
    if (!control)
        return;
    if (kind == Moving)
        Q_EMIT afterMoveCtrl(control, control->pos());
    else if (kind == Resizing)
        Q_EMIT afterResizeCtrl(control, QPoint(control->width(), control->height()));
}

void MRControl::interrupt()
{
    // Guarded because a handler of the after signal may delete the control; nothing is then marked
    // as spent.
    const QPointer<QWidget> control = m_control;
    finish();
    // Its button is still down.
    m_spent = control;
}

void MRControl::abandon()
{
    // The test also keeps the destructor from calling through a null instance when the application
    // is already gone and no gesture is running.
    if (m_kind != Idle)
        QCoreApplication::instance()->removeEventFilter(m_interruptions);
    if (m_overrideCursor) {
        QApplication::restoreOverrideCursor();
        m_overrideCursor = false;
    }
    m_kind = Idle;
    m_control = nullptr;
    m_zone = MR::zNone;
}

void MRControl::applyCursor(QWidget *control, std::optional<Qt::CursorShape> shape) const
{
    // No shape means the cursor recorded by attach(), itself empty if the control had none.
    const std::optional<QCursor> wanted =
        shape ? std::optional<QCursor>(QCursor(*shape)) : m_attached.value(control);
    // Compared first, as this runs at every hovering move and should touch the widget only on a
    // change.
    const bool set = control->testAttribute(Qt::WA_SetCursor);
    if (!wanted) {
        if (set)
            control->unsetCursor();
    } else if (!set || control->cursor() != *wanted) {
        control->setCursor(*wanted);
    }
}

void MRControl::forget(QObject *control)
{
    // A null m_control during a gesture means that its control is the one destroyed. The object is
    // no longer a widget here and serves only as a key.
    if (isDragging() && (!m_control || m_control == control))
        abandon();
    m_attached.remove(control);
    m_disabled.remove(control);
}

bool MRControl::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_attached.contains(watched) || !watched->isWidgetType())
        return false;
    auto *control = static_cast<QWidget *>(watched);
    if (isDragging() && !m_control)
        abandon();
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide) {
        // A hidden control gets no release, so the gesture is completed with its after signal.
        if (control == m_control)
            finish();
        return false;
    }
    // The second press of a quick pair comes as a double click and can start a gesture just as the
    // first.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);

    // What remains of an interrupted gesture is dropped, up to its release.
    if (control == m_spent && !isDragging()) {
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            m_spent = nullptr;
            return true;
        }
        if (type == QEvent::MouseMove && mouse->buttons().testFlag(Qt::LeftButton))
            return true;
        // Anything else, such as a new press or a move with the button up, shows that the old
        // press is over and is handled normally below.
        m_spent = nullptr;
    }

    if (!isDragging()) {
        if (type == QEvent::MouseMove)
            showResizingZone(control, mouse);
        else if (type != QEvent::MouseButtonRelease)
            return moveAndResizeControl(control, mouse);
        return false;
    }

    // Under way: the gesture takes every mouse event until the left button comes up.
    if (control != m_control)
        return true;
    // In a release event buttons() no longer includes the button let go. Letting go of the right
    // button while the left is held therefore leaves the gesture running.
    const bool leftUp = !mouse->buttons().testFlag(Qt::LeftButton);
    if (type == QEvent::MouseButtonRelease) {
        if (mouse->button() == Qt::LeftButton || leftUp)
            finish();
    } else if (type == QEvent::MouseMove) {
        // A release that went elsewhere (the window lost the mouse) ends it too.
        if (leftUp)
            finish();
        else
            step(mouse->globalPosition().toPoint(), mouse->modifiers());
    }
    return true;
}
