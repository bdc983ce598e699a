/*
 * Plays mouse and keyboard gestures on a running program and checks where the form's fields end
 * up, which gestures the lock refuses and what the layout and settings files then hold. Each test
 * builds its own ProgramFixture, reaches the window, sheet and recorded dialog messages through
 * it, and compares geometry, focus, cursor or file values before and after. The helpers at the top
 * build the events; the table in gesture_data() feeds one drag per row to gesture(). Drags are
 * measured in global coordinates, because a field may move under the pointer while it is being
 * dragged.
 */
#include "app/commands.h"
#include "app/mainwindow.h"
#include "app/placement/fieldlock.h"
#include "app/placement/placement.h"
#include "core/clock.h"
#include "core/ini.h"
#include "programfixture.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/mrcontrol.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

namespace {

// Decodes as UTF-8, since some expected texts hold accented letters, as in "existe déjà"; read as
// Latin-1 they would not match the program's messages.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The path is asked of the current window at each call, so the fixture must have one. The tests
// read the fields' X, Y and Z and the free field counter N from this file.
QString layoutFile(const ProgramFixture &f)
{
    return f.window()->paths().FORM_INI;
}

// The widget that the window system gives a press at `local` of a field: a date editor's
// line edit or button, the field itself otherwise.
QWidget *receiverAt(QWidget *field, const QPoint &local)
{
    // childAt() gives null where no child lies under the point, and the field then takes the event
    // itself.
    QWidget *child = field->childAt(local);
    return child ? child : field;
}

// A move with `button` held, as the window system sends it to the widget that took the
// press.
void moveHeld(QWidget *target, const QPoint &global, Qt::MouseButton button,
              Qt::KeyboardModifiers modifiers)
{
    // For a move, Qt expects no button as the cause and the held one in the button state. The
    // local position is worked out anew for each event, as the target may have moved since the
    // last one.
    QMouseEvent move(QEvent::MouseMove, QPointF(target->mapFromGlobal(global)), QPointF(global),
                     Qt::NoButton, button, modifiers);
    QApplication::sendEvent(target, &move);
}

// A press, two moves and a release, as the user makes them: the events go to the widget
// that took the press, wherever the pointer goes, and the keys are let go after the press.
// Alt is held while moving, so that the pointer alone places the field, whatever boxes the
// form image has.
void drag(QWidget *field, const QPoint &local, const QPoint &delta, Qt::MouseButton button,
          Qt::KeyboardModifiers modifiers)
{
    // The receiver is chosen once, before the press, and kept to the end, as a pressed widget
    // keeps the mouse until the release.
    QWidget *target = receiverAt(field, local);
    // Taken before the press, while the field is still in its first place. Mapping `local` again
    // after a move would add the distance already travelled.
    const QPoint start = field->mapToGlobal(local);
    QTest::mousePress(target, button, modifiers, target->mapFromGlobal(start));
    // Ctrl and Shift are no longer held here, so the program must remember the gesture chosen at
    // the press. The halfway move also catches distances added up twice: for a delta of (30, 15)
    // it stands at (15, 8), and the end must still be (30, 15), not (45, 23).
    moveHeld(target, start + delta / 2, button, Qt::AltModifier);
    moveHeld(target, start + delta, button, Qt::AltModifier);
    QTest::mouseRelease(target, button, Qt::NoModifier, target->mapFromGlobal(start + delta));
}

// The middle of a control, off its bands even when it is only 14 pixels high.
QPoint middle(const QWidget *field)
{
    return QPoint(field->width() / 2, field->height() / 2);
}

// What the window system sends for a double click.
void doubleClick(QWidget *field)
{
    // Qt reports the second press of a double click as an event of its own kind, with its own
    // release. A lock that stopped only plain presses would let that event through.
    const QPoint at = field->rect().center();
    QTest::mousePress(field, Qt::LeftButton, {}, at);
    QTest::mouseRelease(field, Qt::LeftButton, {}, at);
    QTest::mouseDClick(field, Qt::LeftButton, {}, at);
    QTest::mouseRelease(field, Qt::LeftButton, {}, at);
}

// No button is held, so this can start no drag; it only lets the field choose its cursor.
// sendEvent() returns after the event is handled, so the cursor can be read on the next line.
void hover(QWidget *field, const QPoint &local, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(field->mapToGlobal(local)),
                     Qt::NoButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(field, &move);
}

// Searches the window's object tree by type, at any depth. The tests therefore rely on Placement
// staying a descendant of the window, and use the result without a null check.
Placement *placement(const ProgramFixture &f)
{
    return f.window()->findChild<Placement *>();
}

} // namespace

// Qt Test runs the private slots in the order declared. No test relies on what an earlier one left
// in a window, as each makes its own fixture.
class TestPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // init() and cleanup() run around each test function and each row of gesture_data(). The fixed
    // day keeps the results from changing with the calendar, and the date is cleared again even
    // after a failed check.
    void init() { SetTodayForTests(QDate(2026, 3, 12)); }
    void cleanup() { SetTodayForTests(QDate()); }

    void gesture_data();
    void gesture();
    void sizingCursorWhileShiftHeld();
    void newPlaceIsSaved();
    void lockRefusesLeftPresses();
    void lockedClickLeavesTheFocusWhereItWas();
    void lockStateComesFromAndGoesToSettings();
    void freeFieldsAreNumbered();
    void freeFieldNumberIsUsedUpWhenTheNameIsTaken();
    void freeFieldAddedWhileLockedMoves();
    void imageMenu();
    void helpTellsTheGestures();
};

// Qt Test pairs this with gesture() by the _data suffix. The values of each row must follow the
// order and types of the columns, and gesture() fetches them by the same names. Points are in
// widget coordinates, so the client position is one less each way: x 566 is client x 565.
void TestPlacement::gesture_data()
{
    QTest::addColumn<QString>("name");
    // A null QPoint is (0, 0), so no row can ask for a press on that very pixel.
    QTest::addColumn<QPoint>("local"); // from the widget's top-left corner; null = middle
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QPoint>("moved"); // change of left and top
    QTest::addColumn<QSize>("grown");  // change of width and height

    const auto L = Qt::LeftButton;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const QPoint still(0, 0);
    const QSize same(0, 0);
    // NOM is 569 x 26 with a 1-pixel frame: its client area starts at (1, 1).
    QTest::newRow("ctrl inside moves")
        << s("NOM") << QPoint(100, 12) << L << ctrl << QPoint(30, 15) << QPoint(30, 15) << same;
    // Placement is not clamped to the window: NOM starts at (184, 78), so this drag leaves it at
    // (-216, -122).
    QTest::newRow("ctrl moves out of the window")
        << s("NOM") << QPoint(100, 12) << L << ctrl << QPoint(-400, -200) << QPoint(-400, -200)
        << same;
    // Same key and delta as the first row, but the press falls on the left band, where Ctrl alone
    // neither moves nor resizes.
    QTest::newRow("ctrl on the band: nothing")
        << s("NOM") << QPoint(3, 12) << L << ctrl << QPoint(30, 15) << still << same;
    // The right band follows the pointer sideways only: the 7 pixels downwards are dropped and the
    // height stays as it was.
    QTest::newRow("shift on the right band")
        << s("NOM") << QPoint(566, 12) << L << shift << QPoint(25, 7) << still << QSize(25, 0);
    QTest::newRow("shift off the band: nothing")
        << s("NOM") << QPoint(100, 12) << L << shift << QPoint(25, 7) << still << same;
    // With both keys down the place of the press decides: a band resizes as with Shift, the inside
    // moves as with Ctrl in the next row.
    QTest::newRow("ctrl+shift on the band resizes")
        << s("NOM") << QPoint(566, 12) << L << (ctrl | shift) << QPoint(25, 7) << still
        << QSize(25, 0);
    QTest::newRow("ctrl+shift off the band moves")
        << s("NOM") << QPoint(100, 12) << L << (ctrl | shift) << QPoint(30, 15) << QPoint(30, 15)
        << same;
    QTest::newRow("right button: nothing") << s("NOM") << QPoint(100, 12) << Qt::RightButton << ctrl
                                           << QPoint(30, 15) << still << same;
    QTest::newRow("no key: nothing")
        << s("NOM") << QPoint(100, 12) << L << none << QPoint(30, 15) << still << same;
    // Dragging this corner changes place and size together. Left and top go up by (10, 4) while
    // width and height go down by as much, so the opposite corner does not move.
    QTest::newRow("top-left corner keeps the bottom-right")
        << s("NOM") << QPoint(2, 2) << L << shift << QPoint(10, 4) << QPoint(10, 4)
        << QSize(-10, -4);
    QTest::newRow("bottom band") << s("NOM") << QPoint(100, 24) << L << shift << QPoint(9, 6)
                                 << still << QSize(0, 6);
    // NOM is 569 wide: it stops at the width of a tick box, which can still be grabbed.
    QTest::newRow("edge stops short of the opposite one")
        << s("NOM") << QPoint(566, 12) << L << shift << QPoint(-700, 0) << still << QSize(-552, 0);
    // A tick field is 17 wide: client x 0-6 is the left band, 11-14 the right one.
    QTest::newRow("tick field between the bands moves")
        << s("COCHE_MALADIE") << QPoint(8, 13) << L << ctrl << QPoint(5, 5) << QPoint(5, 5) << same;
    // One pixel left of the row above: local x 7 is client x 6, the last of the left band, while
    // local x 8 is client x 7, the first between the bands. The two rows pin that limit.
    QTest::newRow("tick field left band: nothing")
        << s("COCHE_MALADIE") << QPoint(7, 13) << L << ctrl << QPoint(5, 5) << still << same;
    QTest::newRow("tick field right band: nothing")
        << s("COCHE_MALADIE") << QPoint(12, 13) << L << ctrl << QPoint(5, 5) << still << same;
    QTest::newRow("tick field right band resizes") << s("COCHE_MALADIE") << QPoint(12, 13) << L
                                                   << shift << QPoint(5, 5) << still << QSize(5, 0);
    QTest::newRow("fourth act code moves")
        << s("ACTE_4") << QPoint() << L << ctrl << QPoint(-8, 3) << QPoint(-8, 3) << same;
    QTest::newRow("date editor moves") << s("DATE_ACTE") << QPoint(60, 12) << L << ctrl
                                       << QPoint(20, 10) << QPoint(20, 10) << same;
    // The press goes to the child that receiverAt() finds, yet the whole editor must widen, so the
    // gesture has to work through the editor's parts too.
    QTest::newRow("date editor button band resizes")
        << s("DDN") << QPoint(143, 12) << L << shift << QPoint(12, 0) << still << QSize(12, 0);
    QTest::newRow("stamp moves") << s("NOTE") << QPoint() << L << ctrl << QPoint(40, -20)
                                 << QPoint(40, -20) << same;
    QTest::newRow("orienté moves")
        << s("oriente") << QPoint() << L << ctrl << QPoint(-11, 9) << QPoint(-11, 9) << same;
    QTest::newRow("free text field moves")
        << s("NOUVEAU_1") << QPoint() << L << ctrl << QPoint(15, 25) << QPoint(15, 25) << same;
    // The image is the exception: the keys that move or resize a field must leave its geometry
    // alone.
    QTest::newRow("image keeps its place")
        << s("Image1") << QPoint(300, 300) << L << ctrl << QPoint(40, 40) << still << same;
    QTest::newRow("image keeps its size")
        << s("Image1") << QPoint(2, 300) << L << shift << QPoint(40, 0) << still << same;
}

void TestPlacement::gesture()
{
    QFETCH(QString, name);
    QFETCH(QPoint, local);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, delta);
    QFETCH(QPoint, moved);
    QFETCH(QSize, grown);
    ProgramFixture f;
    // Makes NOUVEAU_1, which one row drags. It is done for all rows, so that they start from the
    // same form.
    f.command("mnu_Add_CompoEdit")->trigger();
    QVERIFY(f.showAndActivate());
    // The image belongs to the image panel and is not looked up among the sheet's fields.
    QWidget *field = name == QLatin1String("Image1") ? f.window()->imagePanel()->image()
                                                     : f.sheet()->field(name);
    QVERIFY(field);
    field->show();
    const QRect before = field->geometry();
    drag(field, local.isNull() ? middle(field) : local, delta, button, modifiers);
    const QRect after = field->geometry();
    // Only differences are compared, so the rows hold no absolute places. Place and size are
    // checked apart, which tells a move from a resize by the left or top edge.
    QCOMPARE(after.topLeft() - before.topLeft(), moved);
    QCOMPARE(after.size() - before.size(), grown);
    // Holds for the rows that expect nothing as well: a drag left open would let later moves shift
    // the field.
    QVERIFY(!placement(f)->mrControl()->isDragging());
}

// Shift alone, with no button down, shows what a press would do: the right band gives the
// horizontal arrows, the corner the diagonal ones.
void TestPlacement::sizingCursorWhileShiftHeld()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    SheetEdit *nom = f.edit("NOM");
    hover(nom, QPoint(566, 12), Qt::ShiftModifier);
    QCOMPARE(nom->cursor().shape(), Qt::SizeHorCursor);
    hover(nom, QPoint(2, 2), Qt::ShiftModifier);
    QCOMPARE(nom->cursor().shape(), Qt::SizeFDiagCursor);
    // Same point as before without the key: the text cursor must come back, not stay on the sizing
    // shape.
    hover(nom, QPoint(2, 2), Qt::NoModifier);
    QCOMPARE(nom->cursor().shape(), Qt::IBeamCursor);
    // The image gives the cursors though it never moves.
    FormImage *image = f.window()->imagePanel()->image();
    hover(image, QPoint(300, 2), Qt::ShiftModifier);
    QCOMPARE(image->cursor().shape(), Qt::SizeVerCursor);
}

// Goes the whole way round: drag, save, restart, compare. DATE_ACTE takes a new place and NOM a
// new width of 569 - 69 = 500, while DATE is left alone to show that saving does not disturb it.
void TestPlacement::newPlaceIsSaved()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    DateEdit *dateActe = f.sheet()->dateEdit(s("DATE_ACTE"));
    drag(dateActe, QPoint(60, 12), QPoint(20, 10), Qt::LeftButton, Qt::ControlModifier);
    drag(f.edit("NOM"), QPoint(566, 12), QPoint(-69, 0), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(dateActe->pos(), QPoint(20, 794));
    f.window()->INI_SAVEExecute();
    const QString file = layoutFile(f);
    // The default of -1 makes a missing key fail the comparison instead of passing unseen.
    QCOMPARE(Ini_ReadInteger(s("DATE_ACTE"), s("X"), -1, file), 20);
    QCOMPARE(Ini_ReadInteger(s("DATE_ACTE"), s("Y"), -1, file), 794);
    // The width is stored under the key Z.
    QCOMPARE(Ini_ReadInteger(s("NOM"), s("Z"), -1, file), 500);
    QCOMPARE(Ini_ReadInteger(s("DATE"), s("X"), -1, file), 640);

    f.stop();
    f.start();
    // Fields are looked up again after the restart; `dateActe` belongs to the earlier run and must
    // not be used here.
    QCOMPARE(f.sheet()->dateEdit(s("DATE_ACTE"))->geometry(), QRect(20, 794, 137, 24));
    QCOMPARE(f.edit("NOM")->geometry(), QRect(184, 78, 500, 26));
    QCOMPARE(f.sheet()->dateEdit(s("DATE"))->pos(), QPoint(640, 40));
}

void TestPlacement::lockRefusesLeftPresses()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    QAction *lock = f.command("mnu_VERROU");
    QVERIFY(lock->isEnabled());
    lock->trigger();
    QVERIFY(lock->isChecked());

    SheetEdit *nom = f.edit("NOM");
    SheetEdit *maternite = f.edit("COCHE_MATERNITE");
    const QRect nomPlace = nom->geometry();
    // Focus is put elsewhere first, so that the hasFocus() check below proves that the refused
    // press did not give it to NOM.
    f.edit("MATRICULE")->setFocus();
    const QPoint start = nom->mapToGlobal(QPoint(100, 12));
    QTest::mousePress(nom, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 12));
    // The refusal shows as an application-wide forbidden cursor that lasts from press to release.
    // Override cursors are stacked in Qt, so each one set must be taken off again, or the pointer
    // would keep that shape everywhere.
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    QTest::mouseMove(nom, nom->mapFromGlobal(start + QPoint(30, 15)));
    QTest::mouseRelease(nom, Qt::LeftButton, {}, nom->mapFromGlobal(start + QPoint(30, 15)));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(nom->geometry(), nomPlace);
    QVERIFY(!nom->hasFocus());
    drag(nom, QPoint(566, 12), QPoint(25, 0), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(nom->geometry(), nomPlace);

    // A double click does not tick; the keyboard still works and Tab still reaches it.
    maternite->clear();
    doubleClick(maternite);
    QCOMPARE(maternite->text(), QString());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    f.edit("MATRICULE")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The focus sits on a part inside the date editor, so ancestry is tested rather than equality.
    QVERIFY(f.sheet()->dateEdit(s("DDN"))->isAncestorOf(QApplication::focusWidget()));
    nom->setFocus();
    nom->setText(s("DUPONT"));
    QTest::keyClicks(nom, s(" jean"));
    // The typed letters are added after DUPONT and come out as capitals.
    QCOMPARE(nom->text(), s("DUPONT JEAN"));
    // The right button, the sizing cursor, the dates and the labels are not locked.
    QTest::mousePress(nom, Qt::RightButton, {}, QPoint(100, 12));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QTest::mouseRelease(nom, Qt::RightButton, {}, QPoint(100, 12));
    hover(nom, QPoint(566, 12), Qt::ShiftModifier);
    QCOMPARE(nom->cursor().shape(), Qt::SizeHorCursor);
    for (const char *name : {"DATE", "NOTE", "oriente"}) {
        QWidget *field = f.sheet()->field(s(name));
        const QPoint place = field->pos();
        drag(field, middle(field), QPoint(6, 4), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(field->pos(), place + QPoint(6, 4));
    }

    // Unlocked: the press reaches the field again.
    lock->trigger();
    QVERIFY(!lock->isChecked());
    drag(nom, QPoint(100, 12), QPoint(30, 15), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(nom->pos(), nomPlace.topLeft() + QPoint(30, 15));
    doubleClick(maternite);
    QCOMPARE(maternite->text(), s("X"));
    QTest::mouseClick(f.edit("ADRESSE"), Qt::LeftButton);
    QVERIFY(f.edit("ADRESSE")->hasFocus());
}

// Clicks as the window system gives them, to the window: a press or a double click on a
// locked field leaves the user typing where they were.
void TestPlacement::lockedClickLeavesTheFocusWhereItWas()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    f.command("mnu_VERROU")->trigger();
    QWindow *window = f.window()->windowHandle();
    // Keys go to the window and from there to whichever widget has the focus, so the text that
    // appears shows where the user is typing.
    auto type = [window](const char *keys) {
        for (const char *key = keys; *key; ++key)
            QTest::keyClick(window, *key);
    };
    SheetEdit *matricule = f.edit("MATRICULE");
    matricule->setFocus(Qt::MouseFocusReason);
    type("1 85");
    QCOMPARE(matricule->text(), s("1 85"));

    SheetEdit *nom = f.edit("NOM");
    const QRect nomPlace = nom->geometry();
    // Events sent to the window need window coordinates, hence mapTo() instead of the field's own
    // point.
    const QPoint onNom = nom->mapTo(f.window(), QPoint(100, 12));
    QTest::mousePress(window, Qt::LeftButton, Qt::ControlModifier, onNom);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    QTest::mouseMove(window, onNom + QPoint(30, 10));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::ControlModifier, onNom + QPoint(30, 10));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(nom->geometry(), nomPlace);
    QCOMPARE(QApplication::focusWidget(), matricule);
    type("2");
    // Checks more than the focus: the 2 lands at the end of "1 85". Had the click moved the caret
    // or selected the text, the result would differ even with the focus back in place.
    QCOMPARE(matricule->text(), s("1 852"));

    SheetEdit *maternite = f.edit("COCHE_MATERNITE");
    // Compared with whatever the box held before, so the check does not depend on its starting
    // value.
    const QString ticked = maternite->text();
    QTest::mouseDClick(window, Qt::LeftButton, {},
                       maternite->mapTo(f.window(), maternite->rect().center()));
    QCOMPARE(maternite->text(), ticked);
    QCOMPARE(QApplication::focusWidget(), matricule);
    type("3");
    QCOMPARE(matricule->text(), s("1 8523"));

    // Unlocked, the click gives the field the focus as ever.
    f.command("mnu_VERROU")->trigger();
    QTest::mouseClick(window, Qt::LeftButton, {}, onNom);
    QCOMPARE(QApplication::focusWidget(), nom);
}

void TestPlacement::lockStateComesFromAndGoesToSettings()
{
    ProgramFixture f;
    // Written before start(), so that the checked command and the locked fields below come from
    // the stored option and not from a click.
    Ini_WriteBool(s("OPTIONS"), s("VERROU"), true);
    f.start();
    QVERIFY(f.showAndActivate());
    QVERIFY(f.window()->commands()->isChecked(Command::mnu_VERROU));
    FieldLock *lock = placement(f)->fieldLock();
    for (SheetEdit *edit : f.sheet()->edits())
        QVERIFY2(lock->isLocked(edit), qPrintable(edit->objectName()));
    // The lock covers the sheet's edits only; a date editor stays free even while the option is
    // on.
    QVERIFY(!lock->isLocked(f.sheet()->dateEdit(s("DATE"))));

    f.command("mnu_VERROU")->trigger();
    QVERIFY(!lock->isLocked(f.edit("NOM")));
    QVERIFY(f.close());
    // Read as raw text: closing must write "0" for the unlocked state. A missing key would give an
    // empty string and fail.
    QCOMPARE(Ini_ReadString(s("OPTIONS"), s("VERROU"), QString()), s("0"));
}

// The number comes from the counter N in the layout file, raised by one for each field. The menu
// command, the image's pop-up entry and Ctrl+T share it, hence NOUVEAU_1, _2 and _3.
void TestPlacement::freeFieldsAreNumbered()
{
    ProgramFixture f;
    const QRect outer = f.window()->frameGeometry();
    // A quarter of the window's outer width and a third of its height, in whole pixels: a frame of
    // 1000 x 900 would give (250, 300). Both new fields land on this same spot.
    const QPoint place(outer.width() / 4, outer.height() / 3);
    f.command("mnu_Add_CompoEdit")->trigger();
    QCOMPARE(Ini_ReadInteger(s("NOUVEAUX"), s("N"), -1, layoutFile(f)), 1);
    // The image's pop-up entry does the same.
    f.window()->findChild<QAction *>(s("mnuPop_AddCompoEdit"))->trigger();
    QCOMPARE(Ini_ReadInteger(s("NOUVEAUX"), s("N"), -1, layoutFile(f)), 2);
    for (int n : {1, 2}) {
        SheetEdit *field = f.sheet()->edit(s("NOUVEAU_%1").arg(n));
        QVERIFY(field);
        QCOMPARE(field->text(), s("Nouveau_%1").arg(n));
        QCOMPARE(field->geometry().topLeft(), place);
        QCOMPARE(field->width(), 100);
        QCOMPARE(field->parentWidget(), static_cast<QWidget *>(f.window()->imagePanel()));
        // A field made at run time must be attached to the control as well, or it could not be
        // dragged.
        QVERIFY(placement(f)->mrControl()->isAttached(field));
    }
    QVERIFY(f.dialogs->messages().isEmpty());
    // Ctrl+T on the window.
    QVERIFY(f.showAndActivate());
    QTest::keyClick(f.window(), Qt::Key_T, Qt::ControlModifier);
    QVERIFY(f.sheet()->edit(s("NOUVEAU_3")));
}

void TestPlacement::freeFieldNumberIsUsedUpWhenTheNameIsTaken()
{
    ProgramFixture f;
    // The file forgot the field made earlier in this run.
    f.window()->Create_CompoEdit(1, s("NOUVEAU"), s("ancien"), 10, 10, 100);
    f.command("mnu_Add_CompoEdit")->trigger();
    QCOMPARE(f.dialogs->messages(),
             QStringList{s("ERR:Create_CompoEdit =>Un composant nommé NOUVEAU_1 existe déjà")});
    QCOMPARE(f.edit("NOUVEAU_1")->text(), s("ancien"));
    // N is raised although no field was made. Otherwise the next try would pick 1 again and fail
    // each time; as it is, it goes on to NOUVEAU_2.
    QCOMPARE(Ini_ReadInteger(s("NOUVEAUX"), s("N"), -1, layoutFile(f)), 1);
    // Clears the expected error, so that the check below sees only what the second command
    // reports.
    f.dialogs->clear();
    f.command("mnu_Add_CompoEdit")->trigger();
    QVERIFY(f.dialogs->messages().isEmpty());
    QCOMPARE(f.edit("NOUVEAU_2")->text(), s("Nouveau_2"));
}

// Locking acts on the fields present when it is switched on. One added later stays free until the
// lock is switched again, so it can be put in place at once.
void TestPlacement::freeFieldAddedWhileLockedMoves()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    f.command("mnu_VERROU")->trigger();
    f.command("mnu_Add_CompoEdit")->trigger();
    SheetEdit *field = f.edit("NOUVEAU_1");
    QVERIFY(field);
    const QPoint place = field->pos();
    drag(field, QPoint(50, 10), QPoint(12, 8), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(field->pos(), place + QPoint(12, 8));

    // Off and on again: now it is locked like the others.
    f.command("mnu_VERROU")->trigger();
    f.command("mnu_VERROU")->trigger();
    drag(field, QPoint(50, 10), QPoint(12, 8), Qt::LeftButton, Qt::ControlModifier);
    // Same expected place as before the lock was switched: a second drag that got through would
    // give (24, 16) from the start instead of (12, 8).
    QCOMPARE(field->pos(), place + QPoint(12, 8));
}

void TestPlacement::imageMenu()
{
    ProgramFixture f;
    QMenu *menu = placement(f)->imageMenu();
    QCOMPARE(menu->objectName(), s("PopupMenu_IMAGE"));
    const QList<QAction *> entries = menu->actions();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0]->objectName(), s("mnuPop_AddCompoEdit"));
    QCOMPARE(entries[0]->text(), s("Ajouter une zone de &Texte"));
    QCOMPARE(entries[0]->shortcut(), QKeySequence(s("Ctrl+T")));
    QCOMPARE(menu->defaultAction(), entries[0]);
    QVERIFY(entries[0]->font().bold());
    QCOMPARE(entries[1]->objectName(), s("mnuPoP_ShowTampon"));
    QCOMPARE(entries[1]->text(), s("Montrer Tampon"));
    QVERIFY(entries[1]->isCheckable() && entries[1]->isChecked());
    // With this policy Qt shows no menu by itself but emits a signal, so the pop-up appears only
    // if the program answers it.
    QCOMPARE(f.window()->imagePanel()->image()->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(placement(f)->mrControl()->objectName(), s("MRControl1"));
}

void TestPlacement::helpTellsTheGestures()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    QTest::keyClick(f.window(), Qt::Key_F1);
    // The whole list is compared, so F1 must give exactly one message. The \r line breaks are part
    // of the expected text.
    QCOMPARE(f.dialogs->messages(),
             QStringList{s("POSITIONNEMENT DES CHAMPS\r\rDEPLACER ==> TOUCHE \"CTRL\" + BOUTON "
                           "GAUCHE\r\rREDIMENSIONNER ==> TOUCHE \"MAJ\" + BOUTON GAUCHE")});
}

// Makes the application object and runs the slots. The include below brings in the meta-object
// code, which a Q_OBJECT class defined in a .cpp file needs in order to link.
QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
