#pragma once

#include "sheet/mrgeometry.h"
#include "sheet/resizecursors.h"

#include <QCursor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>

#include <functional>
#include <optional>

class QMouseEvent;
class QWidget;

// Lets the user move a control with the left button while a key is held (Ctrl by default)
// and resize it by pressing on the 7-pixel band along its border (Shift by default), the
// sizing cursor showing on that band while the resize key is held.
//
// attach() puts an event filter on a control. A left press (or double click) that meets
// the rules starts a gesture: the press is taken, and with it every mouse event up to the
// release of the left button, so the control itself never sees the gesture. The window
// system keeps sending those events to the pressed widget while the button is held, even
// with the pointer outside the window, so no grab of our own is needed; positions are
// read on the screen, never in the moving control's coordinates. The keys count as of the
// press only; they may be let go during the drag. Any other press goes on to the control
// untouched, and moves without a gesture only update the cursor. The dragged control takes
// the focus, as the press would have given it.
//
// Whatever takes the rest of a gesture away ends it where it stands, as the release would:
// a key other than a modifier (before the key does its work), a modal window, the focus or
// the activation going elsewhere, the button let go over another widget. What remains of
// it on the control (moves with the button held, the release) is then dropped.
//
// A composite control (a line edit with a button, say) must send the mouse events of its
// children to itself, in its own coordinates, and drop a child's event when the copy was
// taken, as DateEdit does; only the attached control is watched.
//
// Filters installed on a control after attach() see its events first, so a caller can
// take presses away from the gestures (a lock) by installing its own filter afterwards.
class MRControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(MRAction mrAction READ mrAction WRITE setMRAction)
    Q_PROPERTY(CombiKey resizeCombiKey READ resizeCombiKey WRITE setResizeCombiKey)
    Q_PROPERTY(CombiKey moveCombiKey READ moveCombiKey WRITE setMoveCombiKey)

public:
    enum MRAction
    {
        aMove,
        aResize,
        aBoth
    };
    Q_ENUM(MRAction)
    // cNone stands for the left button itself: no key beyond the press is needed.
    enum CombiKey
    {
        cCtrl,
        cAlt,
        cShift,
        cNone
    };
    Q_ENUM(CombiKey)
    using ResizeZone = MR::ResizeZone;

    explicit MRControl(QObject *parent = nullptr);
    ~MRControl() override;

    const ResizeCursors &resizeCursors() const { return m_resizeCursors; }
    void setResizeCursors(const ResizeCursors &cursors);
    MRAction mrAction() const { return m_action; }
    void setMRAction(MRAction action);
    CombiKey resizeCombiKey() const { return m_resizeKey; }
    void setResizeCombiKey(CombiKey key);
    CombiKey moveCombiKey() const { return m_moveKey; }
    void setMoveCombiKey(CombiKey key);
    // The application cursor while a move lasts; none leaves the pointer as it is.
    std::optional<Qt::CursorShape> moveCursor() const { return m_moveCursor; }
    void setMoveCursor(std::optional<Qt::CursorShape> shape);

    // Watches a control; attaching it again changes nothing. Turns on its mouse tracking,
    // so that the cursor follows the bands without a button held. The cursor the control
    // has at that moment is the one it shows off the bands.
    void attach(QWidget *control);
    void detach(QWidget *control);
    bool isAttached(const QWidget *control) const;
    // A control disabled here is left alone: no gesture and no cursor change.
    void setEnabledFor(QWidget *control, bool enabled);
    bool isEnabledFor(const QWidget *control) const;

    // What the filter does with a press on a control: starts a move or a resize when the
    // rules allow, and answers whether one started (the press is then taken). A control
    // that is not attached yet is attached, so that the rest of the gesture arrives.
    bool moveAndResizeControl(QWidget *control, const QMouseEvent *press);
    // What the filter does with a move over a control without a gesture: shows the sizing
    // cursor of the band under the pointer while the resize key is held, the control's
    // own cursor (as at attach) otherwise.
    void showResizingZone(QWidget *control, const QMouseEvent *move);

    // Changes the geometry each step of a drag computed before it is applied (snapping to
    // the form's boxes): given the control, that geometry, the edges the step moves (all
    // four for a move) and the keys held at that step. A move keeps the control's size
    // whatever it answers; an answer below the control's minimum size is not taken.
    using StepAdjust = std::function<QRect(QWidget *control, const QRect &geometry,
                                           Qt::Edges moving, Qt::KeyboardModifiers keys)>;
    void setStepAdjust(StepAdjust adjust) { m_stepAdjust = std::move(adjust); }

    bool isDragging() const { return m_kind != Idle; }
    QWidget *draggedControl() const { return m_control; }

    // Where a control's client area begins, from its top-left corner: inside the frame of
    // a framed line edit or date field, the corner itself for anything else.
    static QPoint clientOrigin(const QWidget *control);
    // The zone under a point given in screen coordinates.
    static ResizeZone zoneAt(const QWidget *control, const QPoint &globalPos);

Q_SIGNALS:
    // Each with the control and, for a resize, (width, height), for a move (left, top).
    void resizeCtrl(QWidget *control, const QPoint &widthHeight);
    void moveCtrl(QWidget *control, const QPoint &position);
    void beforeResizeCtrl(QWidget *control, const QPoint &widthHeight);
    void beforeMoveCtrl(QWidget *control, const QPoint &position);
    void afterResizeCtrl(QWidget *control, const QPoint &widthHeight);
    void afterMoveCtrl(QWidget *control, const QPoint &position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Kind
    {
        Idle,
        Moving,
        Resizing
    };

    bool startResize(QWidget *control, ResizeZone zone, const QMouseEvent *press);
    bool startMove(QWidget *control, const QMouseEvent *press);
    void begin(QWidget *control, Kind kind, const QPoint &globalPos);
    void step(const QPoint &globalPos, Qt::KeyboardModifiers keys);
    QRect adjusted(QWidget *control, const QRect &geometry, Qt::Edges moving,
                   Qt::KeyboardModifiers keys, const QSize &minimum) const;
    void finish();
    void interrupt();
    void abandon();
    void forget(QObject *control);
    void applyCursor(QWidget *control, std::optional<Qt::CursorShape> shape) const;

    ResizeCursors m_resizeCursors;
    MRAction m_action = aBoth;
    CombiKey m_resizeKey = cShift;
    CombiKey m_moveKey = cCtrl;
    std::optional<Qt::CursorShape> m_moveCursor;
    StepAdjust m_stepAdjust;

    // Each watched control with the cursor it had of its own (none: the class default).
    QHash<const QObject *, std::optional<QCursor>> m_attached;
    QSet<const QObject *> m_disabled;

    // The gesture under way.
    Kind m_kind = Idle;
    QPointer<QWidget> m_control;
    ResizeZone m_zone = MR::zNone;
    QPoint m_pressGlobal;
    QRect m_startGeometry;
    QPoint m_grabOffset;
    bool m_overrideCursor = false;
    // Watches the whole application while a gesture lasts.
    QObject *m_interruptions = nullptr;
    // The control of an interrupted gesture, until its button comes up.
    QPointer<QWidget> m_spent;
};
