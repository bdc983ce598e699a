/*
 * Turns the mouse events of watched controls into moves and resizes. Between gestures eventFilter
 * hands presses to moveAndResizeControl, which picks startResize or startMove, and both end in
 * begin; during one it sends moves to step and the release to finish. These share the gesture
 * fields (kind, control, zone, start geometry, grab offset), which begin and startResize fill and
 * abandon clears. Receivers get a before signal, one signal per step and an after signal, but a
 * gesture dropped through abandon alone sends no after signal.
 */
#include "sheet/mrcontrol.h"

#include "sheet/dateedit.h"
#include "sheet/sheetedit.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

// Other modifiers held at the same time don't matter: Ctrl+Shift satisfies both cCtrl and cShift.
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

int frameWidth(bool visible, bool threeD)
{
    if (!visible)
        return 0;
    return threeD ? 2 : 1;
}

// The pointer in the coordinates the control is placed in.
QPoint inParent(const QWidget *control, const QPoint &globalPos)
{
    // A window's pos() is in screen coordinates and a child's in its parent's. begin and step
    // combine this point with pos(), so both must use the same system.
    const QWidget *parent = control->parentWidget();
    return parent && !control->isWindow() ? parent->mapFromGlobal(globalPos) : globalPos;
}

} // namespace

MRControl::MRControl(QObject *parent) : QObject(parent) {}

MRControl::~MRControl()
{
    // A move cut short here would otherwise leave its override cursor on the whole application.
    abandon();
}

void MRControl::setResizeCursors(const ResizeCursors &cursors)
{
    if (cursors != m_resizeCursors)
        m_resizeCursors = cursors;
}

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
    // WA_SetCursor tells a cursor set on the control from one inherited from its parent. No value
    // here makes applyCursor unset the cursor later instead of pinning the inherited one.
    m_attached.insert(control, control->testAttribute(Qt::WA_SetCursor)
                                   ? std::optional<QCursor>(control->cursor())
                                   : std::nullopt);
    control->setMouseTracking(true);
    control->installEventFilter(this);
    // The signal comes from the QObject destructor, when the widget part is already gone. The
    // containers are therefore keyed by QObject pointers, and forget only compares and removes
    // them.
    connect(control, &QObject::destroyed, this, &MRControl::forget);
}

void MRControl::detach(QWidget *control)
{
    if (!control || !m_attached.contains(control))
        return;
    if (control == m_control)
        abandon();
    // Must come before the removal from m_attached, where applyCursor looks up the control's own
    // cursor.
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

// The frame is 2 pixels when visible and 3D, 1 when flat, 0 when hidden; other line edits ask
// their style.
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
    // With a width of 100 and a 2-pixel frame, client columns run from 0 to 95: a pointer at
    // column 0 gives -2, clamped to 0, and one at 99 gives 97, clamped to 95. The lower limit of 0
    // on right and bottom keeps the clamp bounds in order for a control smaller than its frames.
    const QPoint origin = clientOrigin(control);
    const QPoint local = control->mapFromGlobal(globalPos) - origin;
    // A press on the frame itself counts as one on the nearest client pixel.
    const int right = std::max(control->width() - 2 * origin.x() - 1, 0);
    const int bottom = std::max(control->height() - 2 * origin.y() - 1, 0);
    return MR_Zone(std::clamp(local.x(), 0, right), std::clamp(local.y(), 0, bottom),
                   control->width(), control->height());
}

bool MRControl::moveAndResizeControl(QWidget *control, const QMouseEvent *press)
{
    if (!control || !press || isDragging() || !isEnabledFor(control))
        return false;
    if (press->button() != Qt::LeftButton)
        return false;
    // Done before the keys are tested, so a left press on an enabled control leaves it attached
    // even when no gesture starts.
    attach(control);
    const ResizeZone zone = zoneAt(control, press->globalPosition().toPoint());
    // With both gestures allowed the band belongs to the resize, whatever key is held.
    if (zone != MR::zNone && (m_action == aResize || m_action == aBoth))
        return startResize(control, zone, press);
    // A press on the band gets here only with aMove, where the whole control serves to move it.
    if (m_action == aMove || m_action == aBoth)
        return startMove(control, press);
    return false;
}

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
    // A receiver of the signal may delete the control. The press then still counts as taken, so
    // that it isn't passed on to a deleted widget, and no gesture begins.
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
        QApplication::setOverrideCursor(*m_moveCursor);
        // Override cursors form a stack, so abandon may pop one only if this gesture pushed it.
        m_overrideCursor = true;
    }
    begin(control, Moving, press->globalPosition().toPoint());
    return true;
}

// Runs after the before signal, so a geometry changed by its receivers is the one the gesture
// starts from.
void MRControl::begin(QWidget *control, Kind kind, const QPoint &globalPos)
{
    m_kind = kind;
    m_control = control;
    m_pressGlobal = globalPos;
    m_startGeometry = control->geometry();
    // Keeps the grabbed point under the pointer: a control at (100, 50) pressed at (130, 60) gives
    // the offset (30, 10), and a pointer at (150, 70) then puts it at (120, 60).
    m_grabOffset = inParent(control, globalPos) - control->pos();
    // The press the field does not see would have given it the focus.
    if (control->focusPolicy() & Qt::ClickFocus)
        control->setFocus(Qt::MouseFocusReason);
}

// Expects a live dragged control, which eventFilter has checked. The signals carry the position or
// size read back from the control, as the widget may limit what was asked for.
void MRControl::step(const QPoint &globalPos)
{
    QWidget *control = m_control;
    if (m_kind == Moving) {
        control->move(inParent(control, globalPos) - m_grabOffset);
        Q_EMIT moveCtrl(control, control->pos());
        return;
    }
    // Measured from the press and applied to the start geometry, not to the previous step, so a
    // stretch cut off by the minimum size doesn't add up as the pointer comes back.
    const QPoint delta = globalPos - m_pressGlobal;
    // An edge dragged past the opposite one stops short of it, so that the control can be
    // grabbed again; one already smaller keeps its size.
    const QSize minimum =
        control->minimumSize().expandedTo(QSize(MR::kGrabbableSize, MR::kGrabbableSize));
    control->setGeometry(MR_Step(m_zone, m_startGeometry, delta.x(), delta.y(), minimum));
    Q_EMIT resizeCtrl(control, QPoint(control->width(), control->height()));
}

void MRControl::finish()
{
    // Copied because abandon clears both. The state is reset before the signal goes out, so
    // receivers find no drag under way and may start, detach or disable freely.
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

// Changes nothing when no gesture is under way, so callers needn't check first.
void MRControl::abandon()
{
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
    const std::optional<QCursor> wanted =
        shape ? std::optional<QCursor>(QCursor(*shape)) : m_attached.value(control);
    // Without this attribute cursor() returns the inherited shape, so an equal shape alone
    // wouldn't show that the control has a cursor of its own.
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
    // QPointers are cleared before destroyed is emitted, so a null m_control during a drag means
    // that the dragged control is the one going away.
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
    // The dragged control is gone; without this the stale gesture would swallow the events of the
    // other controls.
    if (isDragging() && !m_control)
        abandon();
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide) {
        // A hidden control can't count on getting the release, so the gesture ends here with its
        // after signal, and the control still handles the event.
        if (control == m_control)
            finish();
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);

    if (!isDragging()) {
        // The second press of a quick pair arrives as a double click, so it is tried as a press
        // too.
        if (type == QEvent::MouseMove)
            showResizingZone(control, mouse);
        else if (type != QEvent::MouseButtonRelease)
            return moveAndResizeControl(control, mouse);
        return false;
    }

    // Under way: the gesture takes every mouse event until the left button comes up.
    if (control != m_control)
        return true;
    // buttons() gives the state after the event, so letting go of the right button while the left
    // is still down doesn't end the gesture.
    const bool leftUp = !mouse->buttons().testFlag(Qt::LeftButton);
    if (type == QEvent::MouseButtonRelease) {
        if (mouse->button() == Qt::LeftButton || leftUp)
            finish();
    } else if (type == QEvent::MouseMove) {
        // A release that went elsewhere (the window lost the mouse) ends it too.
        if (leftUp)
            finish();
        else
            step(mouse->globalPosition().toPoint());
    }
    return true;
}
