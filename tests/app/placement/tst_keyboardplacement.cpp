// "Placer au clavier" through real key presses on the main window: the focused field moved
// and resized by the arrows, the mode shown and ended, Ctrl+Z and Ctrl+Y undoing placing.
#include "app/commands.h"
#include "app/mainwindow.h"
#include "app/placement/boxoutline.h"
#include "app/placement/formboxplacement.h"
#include "app/placement/keyboardplacement.h"
#include "app/placement/placementundo.h"
#include "core/clock.h"
#include "programfixture.h"
#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QUndoStack>
#include <QWindow>

namespace {

// The literals hold UTF-8 text such as the em dash of the caption, so they are decoded explicitly
// before being compared with what the widgets return.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The lookup goes from the window to its FormBoxPlacement child and is repeated at each call.
// findChild() gives null when there is no such child, and the result is dereferenced at once, so
// the window must already be built.
KeyboardPlacement *keyboard(const ProgramFixture &f)
{
    return f.window()->findChild<FormBoxPlacement *>()->keyboard();
}

// A key as the user presses it: to the window, which hands it to the focused field.
void press(const ProgramFixture &f, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // windowHandle() is null until the window has a native handle, so showAndActivate() has to
    // come before the first press.
    QTest::keyClick(f.window()->windowHandle(), key, modifiers);
}

// A date editor is a composite: the focus goes to its inner line edit, while keys() still expects
// the mode's target to be the whole DateEdit.
void focusField(QWidget *field)
{
    if (auto *date = qobject_cast<DateEdit *>(field))
        date->lineEdit()->setFocus();
    else
        field->setFocus();
}

} // namespace

// Each test builds its own ProgramFixture, so field positions, the undo stack and recorded dialogs
// do not carry over from one test or data row to the next.
class TestKeyboardPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init() before each data row as well as each plain test, so today's date is the
    // same fixed day for them all.
    void init() { SetTodayForTests(QDate(2026, 3, 12)); }
    void cleanup() { SetTodayForTests(QDate()); }

    void keys_data();
    void keys();
    void shownWhileItLastsAndEndedByEsc();
    void ctrlKEndsIt();
    void undoAndRedoKeys();
    void heldArrowIsOneStep();
    void typingGoesBackToTheFields();
    void startsOnAField();
};

void TestKeyboardPlacement::keys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // The QRect is only a container for four differences. QRect() equals QRect(0, 0, 0, 0), so it
    // stands for "nothing changes" and keys() also reads it as "no undo step".
    QTest::addColumn<QRect>("change"); // of left, top, width and height

    // Plain ints match the int columns, and keys() casts them back to Qt types. Streaming the enum
    // values directly would not match the column type.
    const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
              alt = Qt::AltModifier;
    QTest::newRow("right") << s("NOM") << int(Qt::Key_Right) << none << QRect(1, 0, 0, 0);
    QTest::newRow("left") << s("NOM") << int(Qt::Key_Left) << none << QRect(-1, 0, 0, 0);
    QTest::newRow("up") << s("NOM") << int(Qt::Key_Up) << none << QRect(0, -1, 0, 0);
    QTest::newRow("shift+down") << s("NOM") << int(Qt::Key_Down) << shift << QRect(0, 10, 0, 0);
    QTest::newRow("shift+left") << s("NOM") << int(Qt::Key_Left) << shift << QRect(-10, 0, 0, 0);
    QTest::newRow("ctrl+right: wider")
        << s("NOM") << int(Qt::Key_Right) << ctrl << QRect(0, 0, 1, 0);
    QTest::newRow("ctrl+shift+left: narrower by 10")
        << s("NOM") << int(Qt::Key_Left) << (ctrl | shift) << QRect(0, 0, -10, 0);
    QTest::newRow("ctrl+down: taller")
        << s("NOM") << int(Qt::Key_Down) << ctrl << QRect(0, 0, 0, 1);
    QTest::newRow("ctrl+shift+down: taller by 10")
        << s("ADRESSE") << int(Qt::Key_Down) << (ctrl | shift) << QRect(0, 0, 0, 10);
    // ADRESSE can lose one pixel here. The next row asks for 10 less but gets only 9, because 26 -
    // 9 = 17 is the floor.
    QTest::newRow("ctrl+up: lower")
        << s("ADRESSE") << int(Qt::Key_Up) << ctrl << QRect(0, 0, 0, -1);
    // A mouse must still be able to grab it.
    QTest::newRow("ctrl+shift+up: no lower than 17")
        << s("ADRESSE") << int(Qt::Key_Up) << (ctrl | shift) << QRect(0, 0, 0, -9);
    // NOUVEAU_1 exists only because keys() triggers mnu_Add_CompoEdit before looking the field up.
    QTest::newRow("free text field moves")
        << s("NOUVEAU_1") << int(Qt::Key_Down) << none << QRect(0, 1, 0, 0);
    QTest::newRow("tick field moves")
        << s("COCHE_MALADIE") << int(Qt::Key_Right) << shift << QRect(10, 0, 0, 0);
    QTest::newRow("tick field wider")
        << s("COCHE_MALADIE") << int(Qt::Key_Right) << ctrl << QRect(0, 0, 1, 0);
    QTest::newRow("tick field keeps its height")
        << s("COCHE_MALADIE") << int(Qt::Key_Down) << ctrl << QRect();
    // Asking for 10 pixels less changes nothing at all, and a press without effect must not leave
    // an empty step on the undo stack.
    QTest::newRow("tick field stays grabbable")
        << s("COCHE_MALADIE") << int(Qt::Key_Left) << (ctrl | shift) << QRect();
    QTest::newRow("date editor moves")
        << s("DDN") << int(Qt::Key_Up) << shift << QRect(0, -10, 0, 0);
    QTest::newRow("date editor narrower")
        << s("DDN") << int(Qt::Key_Left) << ctrl << QRect(0, 0, -1, 0);
    QTest::newRow("date editor keeps its height") << s("DDN") << int(Qt::Key_Up) << ctrl << QRect();
    // Desktops keep these for their workspaces.
    QTest::newRow("ctrl+alt+right: not taken")
        << s("NOM") << int(Qt::Key_Right) << (ctrl | alt) << QRect();
    QTest::newRow("shift+alt+down: not taken")
        << s("NOM") << int(Qt::Key_Down) << (shift | alt) << QRect();
}

// Each row starts the mode on one field, presses one key and checks three results: the geometry
// difference, the number of undo steps, and the outline following the field while the mode stays
// on.
void TestKeyboardPlacement::keys()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QRect, change);
    ProgramFixture f;
    f.command("mnu_Add_CompoEdit")->trigger();
    QVERIFY(f.showAndActivate());
    QWidget *field = f.sheet()->field(name);
    focusField(field);
    press(f, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(keyboard(f)->isActive());
    QCOMPARE(keyboard(f)->target(), field);
    const QRect before = field->geometry();
    // The count is taken after the mode has started and compared as a difference, so steps already
    // on the stack do not matter.
    const int steps = f.window()->partContext().placementUndo->stack()->count();
    press(f, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const QRect after = field->geometry();
    // The differences are packed in the order of the "change" column. Shift+Left on NOM gives
    // (-10, 0, 0, 0), and Ctrl+Right gives (0, 0, 1, 0).
    QCOMPARE(QRect(after.x() - before.x(), after.y() - before.y(), after.width() - before.width(),
                   after.height() - before.height()),
             change);
    QUndoStack *stack = f.window()->partContext().placementUndo->stack();
    // A press that changes the geometry adds exactly one step; a refused or limited-to-nothing
    // press adds none.
    QCOMPARE(stack->count(), steps + (change == QRect() ? 0 : 1));
    QVERIFY(keyboard(f)->isActive());
    QCOMPARE(keyboard(f)->outline()->surrounded(), after);
}

void TestKeyboardPlacement::shownWhileItLastsAndEndedByEsc()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    // The caption is read before the mode starts, since the mode appends its words to it.
    const QString caption = f.window()->windowTitle();
    f.edit("NOM")->setText(s("DUPONT"));
    f.edit("NOM")->setFocus();
    press(f, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(f.command("Placerauclavier1")->isChecked());
    QCOMPARE(f.window()->windowTitle(), caption + s(" — PLACEMENT AU CLAVIER"));
    BoxOutline *outline = keyboard(f)->outline();
    QVERIFY(outline->isVisible());
    QCOMPARE(outline->surrounded(), f.edit("NOM")->geometry());

    // Tab goes to the next field as usual, and the outline with it.
    press(f, Qt::Key_Tab);
    // The target is asked for again because Tab has changed it; the outline pointer stays the same
    // object and only surrounds another field.
    QWidget *next = keyboard(f)->target();
    QVERIFY(next);
    QVERIFY(next != f.edit("NOM"));
    QCOMPARE(outline->surrounded(), next->geometry());
    // Another part writing the caption keeps the word.
    f.window()->setWindowTitle(s("FEUILLE@V"));
    QCOMPARE(f.window()->windowTitle(), s("FEUILLE@V — PLACEMENT AU CLAVIER"));

    // Esc ends the mode and asks nothing.
    press(f, Qt::Key_Escape);
    QVERIFY(!keyboard(f)->isActive());
    QVERIFY(!f.command("Placerauclavier1")->isChecked());
    QCOMPARE(f.window()->windowTitle(), s("FEUILLE@V"));
    QVERIFY(!outline->isVisible());
    // Esc outside the mode asks whether to reset the fields. An empty list and the unchanged text
    // below show that the mode consumed this Esc.
    QCOMPARE(f.dialogs->messages(), QStringList());
    QCOMPARE(f.edit("NOM")->text(), s("DUPONT"));
    // Out of the mode, Esc asks again.
    f.dialogs->confirmAnswers = {false};
    press(f, Qt::Key_Escape);
    // The list was empty before this second Esc, so the single question must come from it. The
    // queued answer is false.
    QCOMPARE(f.dialogs->messages(), QStringList{s("Initialiser les champs ?")});
}

void TestKeyboardPlacement::ctrlKEndsIt()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    f.edit("ADRESSE")->setText(s("1 RUE DU PORT"));
    f.edit("ADRESSE")->setFocus();
    // With the cursor after two characters, a Ctrl+K handled by the line edit would cut the text
    // to "1 ", which the comparison below would catch.
    f.edit("ADRESSE")->setCursorPosition(2);
    press(f, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(keyboard(f)->isActive());
    press(f, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(!keyboard(f)->isActive());
    QVERIFY(!f.command("Placerauclavier1")->isChecked());
    // The field did not take the keys as its own (delete to the end of the line).
    QCOMPARE(f.edit("ADRESSE")->text(), s("1 RUE DU PORT"));
    // The menu entry does the same.
    f.command("Placerauclavier1")->trigger();
    QVERIFY(keyboard(f)->isActive());
    f.command("Placerauclavier1")->trigger();
    QVERIFY(!keyboard(f)->isActive());
}

// In the mode Ctrl+Z and Ctrl+Y undo and redo placing, not the field's typing and not
// "Tout effacer" (Ctrl+Y outside the mode).
void TestKeyboardPlacement::undoAndRedoKeys()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    SheetEdit *nom = f.edit("NOM");
    // This value is the witness for "Tout effacer": if Ctrl+Y reached that command, the number
    // would be gone when it is checked below.
    f.edit("MATRICULE")->setText(s("1234"));
    nom->setFocus();
    // Typing gives the field an undo history of its own, so a Ctrl+Z taken by the line edit would
    // change the text and differ from "typed".
    QTest::keyClicks(nom, s("X"));
    const QString typed = nom->text();
    const QPoint start = nom->pos();
    press(f, Qt::Key_K, Qt::ControlModifier);
    press(f, Qt::Key_Right);
    press(f, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(nom->pos(), start + QPoint(1, 10));
    press(f, Qt::Key_Z, Qt::ControlModifier);
    // Two separate presses are two steps, so the first undo takes back only the 10 pixels down and
    // leaves the 1 pixel right.
    QCOMPARE(nom->pos(), start + QPoint(1, 0));
    press(f, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(nom->pos(), start);
    press(f, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(nom->pos(), start + QPoint(1, 0));
    QVERIFY(keyboard(f)->isActive());
    QCOMPARE(nom->text(), typed);
    QCOMPARE(f.edit("MATRICULE")->text(), s("1234"));
    // The window's own entries do the same.
    press(f, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(nom->pos(), start);
    press(f, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(nom->pos(), start + QPoint(1, 0));
}

// A key held down moves the field step by step; letting it go, one undo takes it all back.
void TestKeyboardPlacement::heldArrowIsOneStep()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    SheetEdit *nom = f.edit("NOM");
    nom->setFocus();
    const QPoint start = nom->pos();
    f.command("Placerauclavier1")->trigger();
    // The first event is a fresh press and the next three are flagged as auto-repeat, with no
    // release between them, as when a key is held. They go straight to the field because
    // QTest::keyClick() would add releases.
    for (bool repeated : {false, true, true, true}) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), repeated);
        QApplication::sendEvent(nom, &key);
    }
    QCOMPARE(nom->pos(), start + QPoint(4, 0));
    press(f, Qt::Key_Right);
    QCOMPARE(nom->pos(), start + QPoint(5, 0));
    QUndoStack *stack = f.window()->partContext().placementUndo->stack();
    // Four held events count as one step and the separate click as another. The undos therefore go
    // from 5 pixels to 4, then to 0.
    QCOMPARE(stack->count(), 2);
    press(f, Qt::Key_Z, Qt::ControlModifier);
    press(f, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(nom->pos(), start);
}

void TestKeyboardPlacement::typingGoesBackToTheFields()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    SheetEdit *ville = f.edit("VILLE");
    // The field is emptied so that the text afterwards can come only from the key that ended the
    // mode.
    ville->clear();
    ville->setFocus();
    press(f, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(keyboard(f)->isActive());
    QTest::keyClick(f.window()->windowHandle(), Qt::Key_P);
    QVERIFY(!keyboard(f)->isActive());
    // The letter must both end the mode and reach the field, not be swallowed. Case is ignored by
    // the comparison.
    QCOMPARE(ville->text().toUpper(), s("P"));
    press(f, Qt::Key_Left);
    // After one letter the cursor stood at 1. Left now moves it to 0, which shows the arrow
    // belongs to the text again.
    QCOMPARE(ville->cursorPosition(), 0);
}

void TestKeyboardPlacement::startsOnAField()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    // With no focused widget, the mode has to choose a target itself; which field it picks is left
    // open here.
    f.command("Placerauclavier1")->trigger();
    QVERIFY(keyboard(f)->target());
    QVERIFY(keyboard(f)->outline()->isVisible());
}

// QTEST_MAIN supplies main() with a QApplication. The moc file is included because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestKeyboardPlacement)
#include "tst_keyboardplacement.moc"
