/*
 * Checks how MRControl moves and resizes the widgets attached to it, from the pure band and
 * geometry arithmetic up to whole mouse gestures. The arithmetic is fed straight from tables,
 * while the gestures are played as synthetic mouse events sent to a field or a tick and judged by
 * the resulting geometry, signals, cursor and focus. Recorders installed ahead of the component
 * show whether an event was kept from the control, since Qt asks the filter installed last first.
 * Every test row starts from a new host window, so the order of attaching filters in the setup is
 * part of what is tested.
 */
#include "sheet/dateedit.h"
#include "sheet/mrcontrol.h"
#include "sheet/mrgeometry.h"
#include "sheet/sheetedit.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

using Zone = MR::ResizeZone;

// Counts the mouse events that get past the filters installed after it.
class MouseRecorder : public QObject
{
public:
    using QObject::QObject;
    // Qt runs event filters from the last installed to the first and stops at one that returns
    // true. An event taken by a later filter therefore leaves no entry here.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            types.append(event->type());
            break;
        default:
            break;
        }
        // Answering false hands the event on, so the field still reacts to it and an event that
        // leaks through can also show as a text selection.
        return false;
    }
    int count(QEvent::Type type) const { return int(types.count(type)); }
    // Kept in order of arrival. Tests clear it directly when they want to judge just the events
    // from that point on.
    QList<QEvent::Type> types;
};

// A lock as the main window may lay it over the gestures: a left press on the field
// reaches neither the field nor the gestures and shows that nothing can be dropped.
class PressLock : public QObject
{
public:
    using QObject::QObject;
    // Swallows everything from a left press to the matching left release and lets other mouse
    // events by. The gestures thus never see the start of a drag, but still see hovering.
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Qt delivers the second press of a quick pair as a double click instead of a press, so
        // both have to lock.
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
            mouse->button() == Qt::LeftButton) {
            // Override cursors form a stack. Pushing only when nothing is held means that a double
            // click arriving before the release is still balanced by the single restore below.
            if (!m_held)
                QApplication::setOverrideCursor(Qt::ForbiddenCursor);
            m_held = true;
            return true;
        }
        // With no locked press in progress, moves pass. The sizing cursor can therefore still
        // appear while this filter is installed.
        if (!m_held)
            return false;
        // The left release ends the lock but is swallowed as well, by the return below. A release
        // of another button is swallowed without ending it.
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            QApplication::restoreOverrideCursor();
            m_held = false;
        }
        return true;
    }

private:
    // True from a swallowed left press until the left release. It also says that one forbidden
    // cursor is on the application's stack.
    bool m_held = false;
};

// Sends a mouse event as the window system delivers it while a button is held: to the
// pressed widget wherever the pointer is, with the pointer's screen position.
void sendAt(QWidget *widget, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
            Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // The local position is worked out anew for every event, because the widget itself may have
    // moved since the last one. A stale local position would not match the screen position.
    QMouseEvent event(type, QPointF(widget->mapFromGlobal(global)), QPointF(global), button,
                      buttons, modifiers);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and its effects can be checked as soon as this returns.
    QApplication::sendEvent(widget, &event);
}

// A move with no button held, in both the button and the buttons argument, which is what tells
// hovering from dragging.
void hover(QWidget *widget, const QPoint &local, Qt::KeyboardModifiers modifiers)
{
    sendAt(widget, QEvent::MouseMove, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
           modifiers);
}

// Press at a point of the widget, move by delta in two steps, release. Answers which
// control was being dragged after the press.
QWidget *drag(const MRControl *mr, QWidget *widget, const QPoint &local, const QPoint &delta,
              Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
              Qt::KeyboardModifiers modifiersDuringDrag)
{
    // Fixed in screen coordinates before anything moves. The later points are offsets from it and
    // do not drift with the widget.
    const QPoint start = widget->mapToGlobal(local);
    sendAt(widget, QEvent::MouseButtonPress, start, button, button, modifiers);
    // Asked between press and moves, because after the release there is no dragged control left to
    // report.
    QWidget *dragged = mr->draggedControl();
    // Dividing a QPoint rounds, so a delta of (25, 9) has its halfway point at (13, 5). The second
    // move is computed from the start again, so the rounding does not reach the final position.
    sendAt(widget, QEvent::MouseMove, start + delta / 2, Qt::NoButton, button, modifiersDuringDrag);
    sendAt(widget, QEvent::MouseMove, start + delta, Qt::NoButton, button, modifiersDuringDrag);
    // A release names the button that went up and lists the buttons still down, which here are
    // none.
    sendAt(widget, QEvent::MouseButtonRelease, start + delta, button, Qt::NoButton,
           modifiersDuringDrag);
    return dragged;
}

// In the host's coordinates. The right edge lies at 300 and the bottom edge at 124, the two
// numbers that the expected rectangles for left and top drags are derived from.
const QRect kFieldGeometry(100, 100, 200, 24);
// Small enough that its left and right bands nearly meet, leaving a strip of four client columns,
// 7 to 10, between them.
const QRect kTickGeometry(350, 100, 17, 17);

} // namespace

// Qt Test finds the tests through the private slots. A slot named with _data fills the table for
// the slot of the same name, and init() and cleanup() run around every row, so no row inherits
// geometry, filters or settings from the one before.
class TestMRControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void zone_data();
    void zone();
    void step_data();
    void step();
    void cursorFollowsBands_data();
    void cursorFollowsBands();
    void gesture_data();
    void gesture();
    void moveFollowsPointerOutsideWindow();
    void windowDeliversWholeGesture();
    void signalsFrameEachGesture_data();
    void signalsFrameEachGesture();
    void dateEditChildrenCountAsTheEditor_data();
    void dateEditChildrenCountAsTheEditor();
    void laterFilterCanLockPresses();
    void disabledControlIsLeftAlone();
    void deletingControlMidDragEndsGesture();
    void interruptionEndsGesture_data();
    void interruptionEndsGesture();
    void stepAdjust_data();
    void stepAdjust();
    void shrunkControlCanBeGrabbedAgain();

private:
    // Parent of the controls, the recorders and the component below, so deleting it in cleanup()
    // is all the teardown they need. The other pointers are not owned separately.
    QWidget *m_host = nullptr;
    // Set to null by the test that deletes the field itself. The host drops a deleted child from
    // its list, so cleanup() does not delete it twice.
    SheetEdit *m_field = nullptr;
    SheetEdit *m_tick = nullptr;
    MouseRecorder *m_fieldRecorder = nullptr;
    MouseRecorder *m_tickRecorder = nullptr;
    MRControl *m_mr = nullptr;
};

void TestMRControl::init()
{
    // Has no parent, so cleanup() has to delete it.
    m_host = new QWidget;
    m_host->setGeometry(50, 50, 600, 400);
    m_field = new SheetEdit(m_host);
    m_field->setGeometry(kFieldGeometry);
    // Long enough to lie under the presses, so that a press reaching it would select.
    m_field->setText(QStringLiteral("DUPONT JEAN-PIERRE MARTIN DE LA FONTAINE"));
    m_tick = new SheetEdit(m_host);
    m_tick->setGeometry(kTickGeometry);
    // Installed before the component, so they see only what it lets through.
    m_fieldRecorder = new MouseRecorder(m_host);
    m_field->installEventFilter(m_fieldRecorder);
    m_tickRecorder = new MouseRecorder(m_host);
    m_tick->installEventFilter(m_tickRecorder);
    // Created after the recorders are installed and attached below, which puts its filters in
    // front of theirs. Swapping the two steps would make the recorders see events that the
    // component takes.
    m_mr = new MRControl(m_host);
    m_mr->setObjectName(QStringLiteral("MRControl1"));
    m_mr->attach(m_field);
    m_mr->attach(m_tick);
    m_host->show();
    // The tests convert between local and screen coordinates and one sends events through the
    // window, so the window must really be on screen first. A failure here makes Qt Test skip the
    // test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
}

void TestMRControl::cleanup()
{
    // Takes the component down too, so the cursor check below also covers what is left behind once
    // it is gone.
    delete m_host;
    m_host = nullptr;
    // The override cursor belongs to the application and would survive into the next row, where it
    // would spoil unrelated checks.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// A band covers distances 0 to 6 from an edge. For the wide size of 200 by 24 that means x from 0
// to 6 on the left and 194 to 200 on the right, y from 0 to 6 at the top and 18 to 24 at the
// bottom. A point on one horizontal and one vertical band is a corner.
void TestMRControl::zone_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Zone>("zone");

    const QSize wide(200, 24);
    QTest::newRow("wide: origin") << QPoint(0, 0) << wide << MR::zTopLeft;
    QTest::newRow("wide: top-left corner, inner end") << QPoint(6, 6) << wide << MR::zTopLeft;
    QTest::newRow("wide: just inside both bands") << QPoint(7, 7) << wide << MR::zNone;
    QTest::newRow("wide: left") << QPoint(3, 12) << wide << MR::zLeft;
    QTest::newRow("wide: left, inner end") << QPoint(6, 12) << wide << MR::zLeft;
    QTest::newRow("wide: past left band") << QPoint(7, 12) << wide << MR::zNone;
    QTest::newRow("wide: negative is no band") << QPoint(-1, 12) << wide << MR::zNone;
    QTest::newRow("wide: top") << QPoint(100, 0) << wide << MR::zTop;
    QTest::newRow("wide: top, inner end") << QPoint(100, 6) << wide << MR::zTop;
    QTest::newRow("wide: inside") << QPoint(100, 12) << wide << MR::zNone;
    QTest::newRow("wide: right, W-x = 6") << QPoint(194, 12) << wide << MR::zRight;
    QTest::newRow("wide: W-x = 7") << QPoint(193, 12) << wide << MR::zNone;
    // The far bands include the outer size itself, as W - x is then 0. One pixel further it is -1
    // and the point is on no band.
    QTest::newRow("wide: right at W") << QPoint(200, 12) << wide << MR::zRight;
    QTest::newRow("wide: past W") << QPoint(201, 12) << wide << MR::zNone;
    QTest::newRow("wide: bottom, H-y = 6") << QPoint(100, 18) << wide << MR::zBottom;
    QTest::newRow("wide: H-y = 7") << QPoint(100, 17) << wide << MR::zNone;
    // Here x = 2 is within the left band and H - y = 24 - 20 = 4 is within the bottom band, which
    // together make the corner.
    QTest::newRow("wide: bottom-left") << QPoint(2, 20) << wide << MR::zBottomLeft;
    QTest::newRow("wide: top-right") << QPoint(197, 1) << wide << MR::zTopRight;
    QTest::newRow("wide: bottom-right") << QPoint(197, 20) << wide << MR::zBottomRight;

    // Framed tick field: client x runs 0 to 14 of an outer width of 17.
    const QSize tick(17, 17);
    // At y = 8 neither the top band (up to 6) nor the bottom band (17 - 8 = 9) applies, so x alone
    // decides. The left band ends at 6 and the right band starts at 17 - 6 = 11.
    QTest::newRow("tick: 6 is left") << QPoint(6, 8) << tick << MR::zLeft;
    QTest::newRow("tick: 7 moves") << QPoint(7, 8) << tick << MR::zNone;
    QTest::newRow("tick: 10 moves") << QPoint(10, 8) << tick << MR::zNone;
    QTest::newRow("tick: 11 is right") << QPoint(11, 8) << tick << MR::zRight;
    QTest::newRow("tick: 14 is right") << QPoint(14, 8) << tick << MR::zRight;

    // Every point of a thin control is on the top and the bottom band.
    const QSize thin(100, 6);
    // With a height of 6, both y and 6 - y stay within 0 to 6 for every row of pixels. The tie is
    // settled differently by place: at the ends the bottom corner wins, in the middle the top band
    // does.
    QTest::newRow("thin: left end top") << QPoint(0, 0) << thin << MR::zBottomLeft;
    QTest::newRow("thin: left end bottom") << QPoint(3, 5) << thin << MR::zBottomLeft;
    QTest::newRow("thin: right end") << QPoint(98, 0) << thin << MR::zBottomRight;
    QTest::newRow("thin: middle top row") << QPoint(50, 0) << thin << MR::zTop;
    QTest::newRow("thin: middle bottom row") << QPoint(50, 5) << thin << MR::zTop;
}

void TestMRControl::zone()
{
    QFETCH(QPoint, point);
    QFETCH(QSize, size);
    QFETCH(Zone, zone);
    QCOMPARE(MR_Zone(point.x(), point.y(), size.width(), size.height()), zone);
}

void TestMRControl::step_data()
{
    QTest::addColumn<Zone>("zone");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("result");

    const QSize none(0, 0);
    // All rows start from the field's rectangle (100, 100, 200, 24). Moving its top-left corner by
    // (10, 5) takes 10 from the width and 5 from the height, and the opposite corner stays at
    // (300, 124).
    QTest::newRow("top-left") << MR::zTopLeft << QPoint(10, 5) << none << QRect(110, 105, 190, 19);
    QTest::newRow("bottom-left") << MR::zBottomLeft << QPoint(10, 5) << none
                                 << QRect(110, 100, 190, 29);
    QTest::newRow("bottom-right") << MR::zBottomRight << QPoint(10, 5) << none
                                  << QRect(100, 100, 210, 29);
    QTest::newRow("top-right") << MR::zTopRight << QPoint(10, 5) << none
                               << QRect(100, 105, 210, 19);
    // A side band follows one axis. The left edge goes from 100 to 90 and the width grows to 210,
    // while the dy of 5 changes nothing.
    QTest::newRow("left, dy ignored")
        << MR::zLeft << QPoint(-10, 5) << none << QRect(90, 100, 210, 24);
    QTest::newRow("top, dx ignored")
        << MR::zTop << QPoint(3, -4) << none << QRect(100, 96, 200, 28);
    QTest::newRow("right") << MR::zRight << QPoint(-50, 9) << none << QRect(100, 100, 150, 24);
    QTest::newRow("bottom") << MR::zBottom << QPoint(4, -4) << none << QRect(100, 100, 200, 20);
    QTest::newRow("none") << MR::zNone << QPoint(10, 10) << none << QRect(100, 100, 200, 24);
    // The left edge would land at 350, beyond the right edge at 300. It stops there with width 0
    // rather than turning the rectangle inside out.
    QTest::newRow("left past the right edge")
        << MR::zLeft << QPoint(250, 0) << none << QRect(300, 100, 0, 24);
    QTest::newRow("top past the bottom edge")
        << MR::zTop << QPoint(0, 30) << none << QRect(100, 124, 200, 0);
    QTest::newRow("right past the left edge")
        << MR::zRight << QPoint(-300, 0) << none << QRect(100, 100, 0, 24);
    QTest::newRow("bottom past the top edge")
        << MR::zBottom << QPoint(0, -50) << none << QRect(100, 100, 200, 0);
    // Unheld, the step would leave 200 - 190 = 10 by 24 - 20 = 4. Held at 20 by 10, the moving
    // edges stop at 300 - 20 = 280 and 124 - 10 = 114, so the fixed corner does not get pushed
    // away.
    QTest::newRow("top-left held at the minimum")
        << MR::zTopLeft << QPoint(190, 20) << QSize(20, 10) << QRect(280, 114, 20, 10);
    QTest::newRow("bottom-right held at the minimum")
        << MR::zBottomRight << QPoint(-190, -20) << QSize(20, 10) << QRect(100, 100, 20, 10);
    // The field is already below a minimum of 300 by 30. Applying that minimum literally would
    // make it jump larger on an attempt to shrink it, so its present size is the floor instead.
    QTest::newRow("smaller than the minimum: not shrunk further")
        << MR::zLeft << QPoint(50, 0) << QSize(300, 30) << kFieldGeometry;
    // Growing is allowed even though 250 is still short of the minimum width of 300, and the
    // untouched height stays at 24.
    QTest::newRow("smaller than the minimum: may grow")
        << MR::zRight << QPoint(50, 0) << QSize(300, 30) << QRect(100, 100, 250, 24);
}

void TestMRControl::step()
{
    QFETCH(Zone, zone);
    QFETCH(QPoint, delta);
    QFETCH(QSize, minimum);
    QFETCH(QRect, result);
    QCOMPARE(MR_Step(zone, kFieldGeometry, delta.x(), delta.y(), minimum), result);
}

void TestMRControl::cursorFollowsBands_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("moveOnly");
    // Stored as int so that -1 can stand beside the cursor shapes.
    QTest::addColumn<int>("shape"); // -1: the field's own text cursor

    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    // Points in the field's coordinates; its 1-pixel frame lies outside the client area.
    QTest::newRow("top-left") << QPoint(2, 2) << shift << false << int(Qt::SizeFDiagCursor);
    // Client coordinates are one less, (196, 20), so both distances to the far edges are 4 and the
    // point is on the bottom-right corner.
    QTest::newRow("bottom-right") << QPoint(197, 21) << shift << false << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-left") << QPoint(2, 21) << shift << false << int(Qt::SizeBDiagCursor);
    QTest::newRow("top-right") << QPoint(197, 2) << shift << false << int(Qt::SizeBDiagCursor);
    QTest::newRow("left") << QPoint(4, 12) << shift << false << int(Qt::SizeHorCursor);
    QTest::newRow("top") << QPoint(100, 3) << shift << false << int(Qt::SizeVerCursor);
    QTest::newRow("bottom") << QPoint(100, 21) << shift << false << int(Qt::SizeVerCursor);
    // This point is client x -1, for which MR_Zone by itself answers no band. The cursor must
    // still show, so that the outermost pixel of the control can be grabbed.
    QTest::newRow("frame pixel counts as band")
        << QPoint(0, 12) << shift << false << int(Qt::SizeHorCursor);
    QTest::newRow("inside") << QPoint(100, 12) << shift << false << -1;
    QTest::newRow("shift let go") << QPoint(4, 12) << Qt::KeyboardModifiers() << false << -1;
    // In the default setup Ctrl moves and does not move from a band, so no cursor should promise a
    // resize there.
    QTest::newRow("ctrl is not the resize key")
        << QPoint(4, 12) << Qt::KeyboardModifiers(Qt::ControlModifier) << false << -1;
    QTest::newRow("move only shows nothing") << QPoint(4, 12) << shift << true << -1;
}

void TestMRControl::cursorFollowsBands()
{
    QFETCH(QPoint, point);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, moveOnly);
    QFETCH(int, shape);
    // With resizing switched off there is no sizing cursor to start from, hence no first hover in
    // that case.
    if (moveOnly) {
        m_mr->setMRAction(MRControl::aMove);
    } else {
        // Start from a sizing cursor, which the next move must replace or take away.
        hover(m_field, QPoint(196, 12), Qt::ShiftModifier);
        // Makes sure the starting condition holds. Without it, a row expecting the text cursor
        // would pass even if no sizing cursor had ever been set.
        QCOMPARE(m_field->cursor().shape(), Qt::SizeHorCursor);
    }
    hover(m_field, point, modifiers);
    QCOMPARE(int(m_field->cursor().shape()), shape < 0 ? int(Qt::IBeamCursor) : shape);
    // Hovering is never taken from the field.
    QCOMPARE(m_fieldRecorder->count(QEvent::MouseMove), moveOnly ? 1 : 2);
}

// A row whose expected geometry equals the starting one states that no gesture takes place.
// gesture() relies on this to decide who should have received the events, so a row with a working
// gesture must end somewhere else than it began.
void TestMRControl::gesture_data()
{
    QTest::addColumn<bool>("onTick");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // When false, the moves and the release are sent without modifiers, which shows that the keys
    // matter at the press and not afterwards.
    QTest::addColumn<bool>("keysHeld");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("resizeKey");
    QTest::addColumn<int>("moveKey");
    QTest::addColumn<QRect>("geometry");

    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    const Qt::KeyboardModifiers both = ctrl | shift;
    const Qt::KeyboardModifiers noKey;
    const QRect field = kFieldGeometry;
    const QRect tick = kTickGeometry;
    const QPoint inside(100, 12);    // client (99, 11)
    const QPoint leftBand(4, 12);    // client x 3
    const QPoint rightBand(196, 12); // client x 195, W - x = 5
    // The default arguments are the plain setup: moving and resizing both on, Shift to resize,
    // Ctrl to move, keys held throughout. A row names these just when it departs from them.
    const auto row = [](const char *name, bool onTick, QPoint press, Qt::MouseButton button,
                        Qt::KeyboardModifiers modifiers, QPoint delta, QRect geometry,
                        MRControl::MRAction action = MRControl::aBoth,
                        MRControl::CombiKey resizeKey = MRControl::cShift,
                        MRControl::CombiKey moveKey = MRControl::cCtrl, bool keysHeld = true) {
        QTest::newRow(name) << onTick << press << button << modifiers << keysHeld << delta
                            << int(action) << int(resizeKey) << int(moveKey) << geometry;
    };
    const auto L = Qt::LeftButton;

    row("ctrl inside moves", false, inside, L, ctrl, {30, 15}, field.translated(30, 15));
    row("ctrl may be let go during the move", false, inside, L, ctrl, {30, 15},
        field.translated(30, 15), MRControl::aBoth, MRControl::cShift, MRControl::cCtrl, false);
    // While resizing is enabled, a move has to start off the bands. The move-only row further down
    // uses the same point and does move.
    row("ctrl on the band does nothing", false, leftBand, L, ctrl, {30, 15}, field);
    row("shift on the right band widens", false, rightBand, L, shift, {25, 9}, {100, 100, 225, 24});
    // The left edge goes from 100 to 70 and the width from 200 to 230, which leaves the right edge
    // at 300.
    row("shift on the left band keeps the right edge", false, leftBand, L, shift, {-30, 8},
        {70, 100, 230, 24});
    // Field y 21 is client y 20, a distance of 4 from the bottom. The height becomes 24 - 5 = 19
    // and the dx of 7 is ignored.
    row("shift on the bottom band", false, {100, 21}, L, shift, {7, -5}, {100, 100, 200, 19});
    row("shift off the band does nothing", false, inside, L, shift, {30, 15}, field);
    row("shift may be let go during the resize", false, rightBand, L, shift, {25, 9},
        {100, 100, 225, 24}, MRControl::aBoth, MRControl::cShift, MRControl::cCtrl, false);
    // With both keys down the place of the press decides, so this row and the next differ only in
    // where they start.
    row("ctrl+shift on the band resizes", false, rightBand, L, both, {25, 9}, {100, 100, 225, 24});
    row("ctrl+shift off the band moves", false, inside, L, both, {30, 15},
        field.translated(30, 15));
    row("right button does nothing", false, inside, Qt::RightButton, ctrl, {30, 15}, field);
    row("right button on the band does nothing", false, rightBand, Qt::RightButton, shift, {25, 9},
        field);
    row("no key does nothing", false, inside, L, noKey, {30, 15}, field);
    row("top-left corner keeps the bottom-right", false, {2, 2}, L, shift, {20, 5},
        {120, 105, 180, 19});
    // The field cannot be dragged smaller than 17 by 17. The moving corner stops at 300 - 17 = 283
    // and 124 - 17 = 107.
    row("top-left corner dragged past the opposite one", false, {2, 2}, L, shift, {250, 40},
        {283, 107, 17, 17});
    row("right band dragged past the left edge", false, rightBand, L, shift, {-300, 0},
        {100, 100, 17, 24});
    // Client x is one less than the x pressed. These four rows step over both borders of the free
    // strip, where 7 and 10 move and 6 and 11 do not.
    row("tick: ctrl at client x 7 moves", true, {8, 8}, L, ctrl, {10, 10}, tick.translated(10, 10));
    row("tick: ctrl at client x 10 moves", true, {11, 8}, L, ctrl, {10, 10},
        tick.translated(10, 10));
    row("tick: ctrl at client x 6 is the left band", true, {7, 8}, L, ctrl, {10, 10}, tick);
    row("tick: ctrl at client x 11 is the right band", true, {12, 8}, L, ctrl, {10, 10}, tick);
    // At client x 11 the distance to the right is 17 - 11 = 6, the last value on the band. The
    // width becomes 17 + 5 = 22.
    row("tick: shift at client x 11 resizes", true, {12, 8}, L, shift, {5, 3}, {350, 100, 22, 17});
    row("move only: the band moves too", false, leftBand, L, ctrl, {30, 15},
        field.translated(30, 15), MRControl::aMove);
    row("resize only: off the band does nothing", false, inside, L, ctrl, {30, 15}, field,
        MRControl::aResize);
    row("resize only: the band resizes", false, rightBand, L, shift, {25, 9}, {100, 100, 225, 24},
        MRControl::aResize);
    // With cNone the band answers to a plain press, so such a press no longer reaches the field
    // there.
    row("resize key none: the band resizes with no key", false, rightBand, L, noKey, {25, 9},
        {100, 100, 225, 24}, MRControl::aBoth, MRControl::cNone);
    row("move key alt", false, inside, L, Qt::KeyboardModifiers(Qt::AltModifier), {30, 15},
        field.translated(30, 15), MRControl::aBoth, MRControl::cShift, MRControl::cAlt);
    row("move key alt: ctrl does nothing", false, inside, L, ctrl, {30, 15}, field,
        MRControl::aBoth, MRControl::cShift, MRControl::cAlt);
}

void TestMRControl::gesture()
{
    QFETCH(bool, onTick);
    QFETCH(QPoint, press);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, keysHeld);
    QFETCH(QPoint, delta);
    QFETCH(int, action);
    QFETCH(int, resizeKey);
    QFETCH(int, moveKey);
    QFETCH(QRect, geometry);
    // The settings go in before the press, because that is when the component decides what kind of
    // gesture it is.
    m_mr->setMRAction(MRControl::MRAction(action));
    m_mr->setResizeCombiKey(MRControl::CombiKey(resizeKey));
    m_mr->setMoveCombiKey(MRControl::CombiKey(moveKey));
    SheetEdit *control = onTick ? m_tick : m_field;
    const MouseRecorder *recorder = onTick ? m_tickRecorder : m_fieldRecorder;
    const QRect before = control->geometry();

    QWidget *const dragged =
        drag(m_mr, control, press, delta, button, modifiers, keysHeld ? modifiers : Qt::NoModifier);

    QCOMPARE(control->geometry(), geometry);
    QVERIFY(!m_mr->isDragging());
    // Derived from the table rather than from the result, so a gesture that fails to start is
    // caught by the checks below.
    const bool gesture = geometry != before;
    // A gesture keeps every event of it from the field; anything else is the field's own.
    QCOMPARE(dragged, gesture ? control : nullptr);
    QCOMPARE(recorder->types.isEmpty(), gesture);
    // The press lies over text, so a press and moves that slipped through to the field would have
    // selected part of it.
    if (gesture)
        QCOMPARE(control->selectedText(), QString());
    else
        QCOMPARE(recorder->count(QEvent::MouseButtonPress), 1);
}

void TestMRControl::moveFollowsPointerOutsideWindow()
{
    const QPoint grabbed(50, 12);
    const QPoint start = m_field->mapToGlobal(grabbed);
    sendAt(m_field, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton,
           Qt::ControlModifier);
    const QList<QPoint> pointer = {m_host->mapToGlobal(QPoint(-120, 30)),
                                   m_host->mapToGlobal(QPoint(700, 520)),
                                   m_host->mapToGlobal(QPoint(-5, -40))};
    for (const QPoint &global : pointer) {
        // Sent without modifiers on purpose, since a move that has begun does not depend on Ctrl
        // any more.
        sendAt(m_field, QEvent::MouseMove, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        // Holds after every move, not just at the end: the grabbed pixel stays exactly under the
        // pointer, even beyond the host's borders.
        QCOMPARE(m_field->mapToGlobal(grabbed), global);
    }
    sendAt(m_field, QEvent::MouseButtonRelease, pointer.last(), Qt::LeftButton, Qt::NoButton,
           Qt::NoModifier);
    // The last pointer position is (-5, -40) in the host, and taking off the grabbed point (50,
    // 12) puts the field at (-55, -52). Nothing clamps it to the host.
    QCOMPARE(m_field->pos(), QPoint(-5, -40) - grabbed);
    QCOMPARE(m_field->size(), kFieldGeometry.size());
    // Later moves belong to the field again.
    hover(m_field, QPoint(100, 12), Qt::NoModifier);
    QCOMPARE(m_field->pos(), QPoint(-5, -40) - grabbed);
}

void TestMRControl::windowDeliversWholeGesture()
{
    // Through the window system's own routing: the pressed field keeps getting the events
    // although the component took the press, also with the pointer outside the window.
    QWindow *window = m_host->windowHandle();
    const QPoint grabbed(100, 12);
    // Events sent to a window need window coordinates, here (200, 112).
    const QPoint press = m_field->mapTo(m_host, grabbed);
    QTest::mousePress(window, Qt::LeftButton, Qt::ControlModifier, press);
    QCOMPARE(m_mr->draggedControl(), m_field);
    // Qt sends a plain hover move to the new pointer position ahead of the press.
    QCOMPARE(m_fieldRecorder->count(QEvent::MouseButtonPress), 0);
    // Removes that hover move, so that the final check speaks of the events after the press alone.
    m_fieldRecorder->types.clear();
    QTest::mouseMove(window, press + QPoint(30, 15));
    QCOMPARE(m_field->geometry(), kFieldGeometry.translated(30, 15));
    const QPoint outside(-60, -30);
    QTest::mouseMove(window, outside);
    QCOMPARE(m_field->mapTo(m_host, grabbed), outside);
    QTest::mouseRelease(window, Qt::LeftButton, {}, outside);
    QVERIFY(!m_mr->isDragging());
    // The pointer at (-60, -30) less the grabbed point (100, 12) gives (-160, -42).
    QCOMPARE(m_field->pos(), outside - grabbed);
    QVERIFY(m_fieldRecorder->types.isEmpty());
}

void TestMRControl::signalsFrameEachGesture_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("expected");

    // The pointer steps by (10, 6) twice. A move reports positions, 100,100 to 120,112, and the
    // text fixes the order as well as the values.
    QTest::newRow("move") << QPoint(100, 12) << Qt::KeyboardModifiers(Qt::ControlModifier)
                          << QStringLiteral("beforeMove 100,100; move 110,106; move 120,112; "
                                            "afterMove 120,112");
    // The same steps on the right band report sizes. The width grows by 10 each time and the
    // height stays at 24, as the band ignores dy.
    QTest::newRow("resize") << QPoint(196, 12) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                            << QStringLiteral("beforeResize 200,24; resize 210,24; "
                                              "resize 220,24; afterResize 220,24");
}

void TestMRControl::signalsFrameEachGesture()
{
    QFETCH(QPoint, press);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, expected);
    // Set for both rows, so that the resize row can show that this cursor is not used there.
    m_mr->setMoveCursor(Qt::SizeAllCursor);
    QStringList seen;
    // Builds one slot per signal. The name is captured by value because the parameter is gone once
    // this returns, while the list is shared by reference so that the signals are logged in one
    // sequence.
    const auto log = [&](const QString &name) {
        return [&seen, name, this](QWidget *control, const QPoint &p) {
            QCOMPARE(control, m_field);
            seen.append(QStringLiteral("%1 %2,%3").arg(name).arg(p.x()).arg(p.y()));
        };
    };
    connect(m_mr, &MRControl::beforeMoveCtrl, this, log(QStringLiteral("beforeMove")));
    connect(m_mr, &MRControl::moveCtrl, this, log(QStringLiteral("move")));
    connect(m_mr, &MRControl::afterMoveCtrl, this, log(QStringLiteral("afterMove")));
    connect(m_mr, &MRControl::beforeResizeCtrl, this, log(QStringLiteral("beforeResize")));
    connect(m_mr, &MRControl::resizeCtrl, this, log(QStringLiteral("resize")));
    connect(m_mr, &MRControl::afterResizeCtrl, this, log(QStringLiteral("afterResize")));
    const bool moving = modifiers == Qt::ControlModifier;

    const QPoint start = m_field->mapToGlobal(press);
    sendAt(m_field, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, modifiers);
    // The move cursor is the application's for the whole move, and only for a move.
    QCOMPARE(QApplication::overrideCursor() != nullptr, moving);
    if (moving)
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
    for (int i = 1; i <= 2; ++i)
        sendAt(m_field, QEvent::MouseMove, start + QPoint(10 * i, 6 * i), Qt::NoButton,
               Qt::LeftButton, modifiers);
    // A right click during the drag neither ends it nor reaches the field.
    sendAt(m_field, QEvent::MouseButtonPress, start + QPoint(20, 12), Qt::RightButton,
           Qt::LeftButton | Qt::RightButton, modifiers);
    sendAt(m_field, QEvent::MouseButtonRelease, start + QPoint(20, 12), Qt::RightButton,
           Qt::LeftButton, modifiers);
    QVERIFY(m_mr->isDragging());
    // Now the left button itself goes up, and this is what has to bring the single after signal.
    sendAt(m_field, QEvent::MouseButtonRelease, start + QPoint(20, 12), Qt::LeftButton,
           Qt::NoButton, modifiers);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(seen.join(QStringLiteral("; ")), expected);
    QVERIFY(m_fieldRecorder->types.isEmpty());
    // The field takes the focus the press would have given it.
    QVERIFY(m_field->hasFocus());
}

void TestMRControl::dateEditChildrenCountAsTheEditor_data()
{
    QTest::addColumn<bool>("onButton");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QRect>("geometry");

    // The text part lies inside the editor, and the expected rectangle is the whole editor moved
    // by (30, 15).
    QTest::newRow("ctrl on the text moves the editor")
        << false << Qt::KeyboardModifiers(Qt::ControlModifier) << QRect(130, 215, 136, 24);
    // The button sits at the editor's right end, so its right edge falls on the editor's right
    // band. The width becomes 136 + 30 = 166.
    QTest::newRow("shift on the button's right edge widens the editor")
        << true << Qt::KeyboardModifiers(Qt::ShiftModifier) << QRect(100, 200, 166, 24);
}

void TestMRControl::dateEditChildrenCountAsTheEditor()
{
    QFETCH(bool, onButton);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QRect, geometry);
    auto *date = new DateEdit(m_host);
    date->setGeometry(100, 200, 136, 24);
    date->show();
    // Only the editor is attached, yet the events below go to its children.
    m_mr->attach(date);
    bool clicked = false;
    connect(date->button(), &QToolButton::clicked, this, [&clicked] { clicked = true; });
    // The cast gives both branches of the conditional a common type, as a tool button and a line
    // edit do not convert to each other.
    QWidget *child = onButton ? static_cast<QWidget *>(date->button()) : date->lineEdit();
    const QPoint press = onButton ? QPoint(child->width() - 2, 10) : QPoint(30, 10);

    // The window system sends the whole gesture to the pressed child.
    QWidget *const dragged =
        drag(m_mr, child, press, QPoint(30, 15), Qt::LeftButton, modifiers, modifiers);

    // The editor is reported as dragged, not the child that was pressed.
    QCOMPARE(dragged, date);
    QCOMPARE(date->geometry(), geometry);
    // The press and release happen on the button in one row, and taking them over must keep them
    // from counting as a click or opening the calendar.
    QVERIFY(!clicked);
    QVERIFY(!date->isCalendarOpen());
}

void TestMRControl::laterFilterCanLockPresses()
{
    PressLock lock;
    // Installed after the component attached, so Qt asks the lock first.
    m_field->installEventFilter(&lock);
    // Attaching again must not put the gestures back in front of the lock.
    m_mr->attach(m_field);

    const QPoint start = m_field->mapToGlobal(QPoint(100, 12));
    sendAt(m_field, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton,
           Qt::ControlModifier);
    QVERIFY(!m_mr->isDragging());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    sendAt(m_field, QEvent::MouseMove, start + QPoint(30, 10), Qt::NoButton, Qt::LeftButton,
           Qt::ControlModifier);
    sendAt(m_field, QEvent::MouseButtonRelease, start + QPoint(30, 10), Qt::LeftButton,
           Qt::NoButton, Qt::ControlModifier);
    // The lock has taken its own cursor back. Had the gestures started behind it, a moved field
    // would show in the next check.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(m_field->geometry(), kFieldGeometry);
    QVERIFY(m_fieldRecorder->types.isEmpty());

    // Moves still reach the gestures: the sizing cursor shows on the band.
    hover(m_field, QPoint(196, 12), Qt::ShiftModifier);
    QCOMPARE(m_field->cursor().shape(), Qt::SizeHorCursor);
    // The lock lives on the stack while the field lasts until cleanup(), so it is taken off before
    // it goes out of scope.
    m_field->removeEventFilter(&lock);
}

void TestMRControl::disabledControlIsLeftAlone()
{
    // Leaves a sizing cursor in place, so that disabling has something to clear at once, without
    // waiting for another mouse move.
    hover(m_field, QPoint(196, 12), Qt::ShiftModifier);
    QCOMPARE(m_field->cursor().shape(), Qt::SizeHorCursor);
    m_mr->setEnabledFor(m_field, false);
    QCOMPARE(m_field->cursor().shape(), Qt::IBeamCursor);
    hover(m_field, QPoint(196, 12), Qt::ShiftModifier);
    QCOMPARE(m_field->cursor().shape(), Qt::IBeamCursor);
    drag(m_mr, m_field, QPoint(100, 12), QPoint(30, 15), Qt::LeftButton, Qt::ControlModifier,
         Qt::ControlModifier);
    QCOMPARE(m_field->geometry(), kFieldGeometry);
    // The press now belongs to the field, in contrast to a working gesture, which leaves the
    // recorder empty.
    QCOMPARE(m_fieldRecorder->count(QEvent::MouseButtonPress), 1);

    // Switching back on is enough, with no new attach. The field has not moved so far, so the
    // expected place is one delta from its start.
    m_mr->setEnabledFor(m_field, true);
    drag(m_mr, m_field, QPoint(100, 12), QPoint(30, 15), Qt::LeftButton, Qt::ControlModifier,
         Qt::ControlModifier);
    QCOMPARE(m_field->geometry(), kFieldGeometry.translated(30, 15));
}

void TestMRControl::deletingControlMidDragEndsGesture()
{
    // Gives the move an override cursor, which would stay on the application if the gesture were
    // not wound up.
    m_mr->setMoveCursor(Qt::ClosedHandCursor);
    QSignalSpy after(m_mr, &MRControl::afterMoveCtrl);
    const QPoint start = m_field->mapToGlobal(QPoint(100, 12));
    sendAt(m_field, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton,
           Qt::ControlModifier);
    QVERIFY(m_mr->isDragging());
    delete m_field;
    // Avoids a dangling pointer in the fixture until init() sets it again.
    m_field = nullptr;
    QVERIFY(!m_mr->isDragging());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // The component still serves the other controls.
    drag(m_mr, m_tick, QPoint(8, 8), QPoint(10, 10), Qt::LeftButton, Qt::ControlModifier,
         Qt::ControlModifier);
    QCOMPARE(m_tick->geometry(), kTickGeometry.translated(10, 10));
    // The one signal comes from the tick's drag. The gesture of the deleted field ends without it,
    // as there is no control left to report.
    QCOMPARE(after.count(), 1);
}

void TestMRControl::interruptionEndsGesture_data()
{
    QTest::addColumn<QString>("what");
    // True when the event must finish the gesture on the spot, false when the drag goes on until
    // its own release.
    QTest::addColumn<bool>("ends");

    QTest::newRow("a key") << QStringLiteral("Escape") << true;
    QTest::newRow("a shortcut") << QStringLiteral("Ctrl+Alt+Z") << true;
    // Modifiers may be pressed and let go during a drag, so one of them alone must not count as an
    // interruption.
    QTest::newRow("a modifier key alone") << QStringLiteral("Alt") << false;
    QTest::newRow("a modal dialog") << QStringLiteral("dialog") << true;
    QTest::newRow("the focus elsewhere") << QStringLiteral("focus") << true;
    QTest::newRow("another window active") << QStringLiteral("window") << true;
    QTest::newRow("the release on another widget") << QStringLiteral("release") << true;
}

// Whatever takes the rest of a gesture away ends it where it stands, as the release would,
// and the rest of it (moves with the button held, the release) neither moves the control
// nor reaches it; the next gesture, on any control, works.
void TestMRControl::interruptionEndsGesture()
{
    QFETCH(QString, what);
    QFETCH(bool, ends);
    // Focus and activation can only be lost by a window that has them, so two of the rows would
    // prove nothing in an inactive one.
    m_host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_host));
    QSignalSpy after(m_mr, &MRControl::afterMoveCtrl);
    const QPoint start = m_field->mapToGlobal(QPoint(100, 12));
    sendAt(m_field, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton,
           Qt::ControlModifier);
    // This step is where an interrupted gesture must stay, at (10, 5) from the start.
    sendAt(m_field, QEvent::MouseMove, start + QPoint(10, 5), Qt::NoButton, Qt::LeftButton,
           Qt::ControlModifier);
    QVERIFY(m_mr->isDragging());

    // Declared before the branches so that they outlive them. Two have the host as parent but are
    // destroyed when this function returns, before cleanup() deletes the host, so they are not
    // deleted twice.
    QDialog dialog(m_host);
    QLineEdit elsewhere(m_host);
    QWidget other;
    if (what == QStringLiteral("dialog")) {
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
    } else if (what == QStringLiteral("focus")) {
        // Has to be visible first, since a hidden widget does not receive the focus.
        elsewhere.show();
        elsewhere.setFocus();
    } else if (what == QStringLiteral("window")) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    } else if (what == QStringLiteral("release")) {
        // The release goes to the tick while the field is the one being dragged, as if the field
        // had lost the mouse.
        sendAt(m_tick, QEvent::MouseButtonRelease, start + QPoint(10, 5), Qt::LeftButton,
               Qt::NoButton, Qt::NoModifier);
    } else {
        // Any other text in the table is a key combination, split here into its key and its
        // modifiers.
        const QKeySequence key(what);
        QTest::keyClick(m_field, Qt::Key(key[0].key()), key[0].keyboardModifiers());
    }
    QCOMPARE(m_mr->isDragging(), !ends);
    QCOMPARE(after.count(), ends ? 1 : 0);
    // An open application-modal dialog blocks input to the host, which would disturb the rest of
    // the test.
    dialog.hide();

    // From here on the recorder must stay empty, whether the gesture has ended or is still
    // running.
    m_fieldRecorder->types.clear();
    sendAt(m_field, QEvent::MouseMove, start + QPoint(30, 20), Qt::NoButton, Qt::LeftButton,
           Qt::NoModifier);
    sendAt(m_field, QEvent::MouseButtonRelease, start + QPoint(30, 20), Qt::LeftButton,
           Qt::NoButton, Qt::NoModifier);
    QVERIFY(!m_mr->isDragging());
    // An interrupted gesture sent its signal already and the late release adds none. The one that
    // went on sends its signal at this release, so both cases arrive at 1.
    QCOMPARE(after.count(), 1);
    // An interrupted field stays at the first step, whereas the uninterrupted one follows the
    // pointer to (30, 20).
    QCOMPARE(m_field->geometry(), kFieldGeometry.translated(ends ? QPoint(10, 5) : QPoint(30, 20)));
    QVERIFY(m_fieldRecorder->types.isEmpty());
    QCOMPARE(m_field->selectedText(), QString());

    // A full drag on the other control shows that no state of the broken gesture lingers. It adds
    // the second signal.
    drag(m_mr, m_tick, QPoint(8, 8), QPoint(10, 10), Qt::LeftButton, Qt::ControlModifier,
         Qt::ControlModifier);
    QCOMPARE(m_tick->geometry(), kTickGeometry.translated(10, 10));
    QCOMPARE(after.count(), 2);
}

void TestMRControl::stepAdjust_data()
{
    QTest::addColumn<QPoint>("local");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("edges");    // the edges the adjustment is told of
    // A QRect used as four plain numbers, not as a rectangle. stepAdjust() passes its x, y, width
    // and height to QRect::adjusted() in that order.
    QTest::addColumn<QRect>("answer"); // moves of the step's left, top, right, bottom edges
    QTest::addColumn<QRect>("applied");

    const int all = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    // The field is made 40 high, so that no step below leaves it under its grabbable size.
    const QRect moved = QRect(100, 100, 200, 40).translated(30, 15);
    // The adjustment answers with a rectangle of 248 by 50 at (132, 114). Only its position is
    // used, as a move must not change the size of 200 by 40.
    QTest::newRow("move: the answer's place, the control's size")
        << QPoint(100, 12) << int(Qt::ControlModifier) << all << QRect(2, -1, 50, 9)
        << moved.translated(2, -1);
    // The step makes the field 230 wide and the adjustment takes 3 off its right edge, which gives
    // 227.
    QTest::newRow("right band") << QPoint(197, 12) << int(Qt::ShiftModifier) << int(Qt::RightEdge)
                                << QRect(0, 0, -3, 0) << QRect(100, 100, 227, 40);
    // The step gives (130, 115, 170, 25). Moving its left and top edges by 1 more leaves (131,
    // 116, 169, 24).
    QTest::newRow("top-left corner")
        << QPoint(2, 2) << int(Qt::ShiftModifier) << int(Qt::TopEdge | Qt::LeftEdge)
        << QRect(1, 1, 0, 0) << QRect(131, 116, 169, 24);
    // The answer would be 230 - 220 = 10 wide, under the minimum width of 20 set on the field. The
    // step's own 230 is applied instead.
    QTest::newRow("below the minimum: not taken")
        << QPoint(197, 12) << int(Qt::ShiftModifier) << int(Qt::RightEdge) << QRect(0, 0, -220, 0)
        << QRect(100, 100, 230, 40);
}

// Each step's geometry goes through the adjustment (snapping) before it is applied, with
// the edges it moves and the keys held at that moment.
void TestMRControl::stepAdjust()
{
    QFETCH(QPoint, local);
    QFETCH(int, modifiers);
    QFETCH(int, edges);
    QFETCH(QRect, answer);
    QFETCH(QRect, applied);
    m_field->setGeometry(100, 100, 200, 40);
    m_field->setMinimumSize(20, 5);
    QList<Qt::Edges> told;
    QList<Qt::KeyboardModifiers> keys;
    // Records what it is told and shifts the edges by the row's numbers. For another control it
    // would return the step unchanged, and the rows whose answer is taken would then end in the
    // wrong place.
    m_mr->setStepAdjust(
        [&](QWidget *control, const QRect &geometry, Qt::Edges moving, Qt::KeyboardModifiers held) {
            told.append(moving);
            keys.append(held);
            return control == m_field
                       ? geometry.adjusted(answer.x(), answer.y(), answer.width(), answer.height())
                       : geometry;
        });
    // The keys change to Alt after the press, so the recorded ones can tell whether the adjustment
    // gets the keys of the moment or those of the press.
    drag(m_mr, m_field, local, QPoint(30, 15), Qt::LeftButton, Qt::KeyboardModifiers(modifiers),
         Qt::AltModifier);
    QCOMPARE(m_field->geometry(), applied);
    // drag() makes two moves, so exactly two calls are expected, with none for the press or the
    // release.
    QCOMPARE(told, QList<Qt::Edges>(2, Qt::Edges(edges)));
    QCOMPARE(keys, QList<Qt::KeyboardModifiers>(2, Qt::AltModifier));
}

void TestMRControl::shrunkControlCanBeGrabbedAgain()
{
    // Squeezed as far as it goes, the field still moves with Ctrl and widens with Shift.
    drag(m_mr, m_field, QPoint(196, 12), QPoint(-400, 0), Qt::LeftButton, Qt::ShiftModifier,
         Qt::ShiftModifier);
    // The drag asks for 200 - 400, far below zero, and ends at the width of 17 that still leaves a
    // free strip between the side bands.
    QCOMPARE(m_field->geometry(), QRect(100, 100, 17, 24));
    // This is client x 8, past the left band that ends at 6 and 17 - 8 = 9 away from the right
    // edge.
    const QPoint middle(9, 12);
    QCOMPARE(MRControl::zoneAt(m_field, m_field->mapToGlobal(middle)), MR::zNone);
    drag(m_mr, m_field, middle, QPoint(20, 30), Qt::LeftButton, Qt::ControlModifier,
         Qt::ControlModifier);
    QCOMPARE(m_field->geometry(), QRect(120, 130, 17, 24));
    // Client x 13 is 4 from the right edge, so it lies on the right band. The width goes from 17
    // to 67 while the position of the previous move stays.
    drag(m_mr, m_field, QPoint(14, 12), QPoint(50, 0), Qt::LeftButton, Qt::ShiftModifier,
         Qt::ShiftModifier);
    QCOMPARE(m_field->geometry(), QRect(120, 130, 67, 24));
}

// Supplies main() with an application object and runs the class above. The include after it is
// needed because a class with Q_OBJECT is declared in a source file, so its generated code has to
// be compiled along with it here.
QTEST_MAIN(TestMRControl)
#include "tst_sheet_mrcontrol.moc"
