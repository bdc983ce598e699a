// Undo and redo of placing through real events: drags, free text fields added, the image
// panel's calibration from the presentation window; typing keeps the line edit's own undo.
#include "app/commands.h"
#include "app/mainwindow.h"
#include "app/placement/placementundo.h"
#include "app/toolwindows/optionswindow.h"
#include "core/clock.h"
#include "core/ini.h"
#include "programfixture.h"
#include "sheet/imagepanel.h"
#include "sheet/mrcontrol.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>
#include <QWindow>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

void send(QWidget *target, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button,
                      buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

// Press with `keys` at `local`, move by `delta` with Alt held (no snapping), release.
void drag(QWidget *field, const QPoint &local, const QPoint &delta, Qt::KeyboardModifiers keys)
{
    const QPoint start = field->mapToGlobal(local);
    send(field, QEvent::MouseButtonPress, start, Qt::LeftButton, keys);
    send(field, QEvent::MouseMove, start + delta, Qt::LeftButton, Qt::AltModifier);
    send(field, QEvent::MouseButtonRelease, start + delta, Qt::NoButton, Qt::NoModifier);
}

void press(const ProgramFixture &f, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(f.window()->windowHandle(), key, modifiers);
}

const Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

void undoKey(const ProgramFixture &f)
{
    press(f, Qt::Key_Z, kCtrlAlt);
}

void redoKey(const ProgramFixture &f)
{
    press(f, Qt::Key_Y, kCtrlAlt);
}

QUndoStack *stackOf(const ProgramFixture &f)
{
    return f.window()->partContext().placementUndo->stack();
}

} // namespace

class TestPlacementUndo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { SetTodayForTests(QDate(2026, 3, 12)); }
    void cleanup() { SetTodayForTests(QDate()); }

    void drags();
    void interruptedDragIsOneStep_data();
    void interruptedDragIsOneStep();
    void freeTextFieldAdded();
    void freeTextFieldWithTypedText();
    void calibrationOffsets();
    void typingKeepsTheFieldsUndo();
};

void TestPlacementUndo::drags()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    QVERIFY(!f.command("Annulerleplacement1")->isEnabled());
    SheetEdit *nom = f.edit("NOM");
    StampLabel *note = f.sheet()->note();
    note->show();
    const QRect nomStart = nom->geometry();
    const QRect noteStart = note->geometry();
    drag(nom, QPoint(100, 12), QPoint(30, 15), Qt::ControlModifier);
    drag(nom, QPoint(nom->width() - 3, 12), QPoint(-40, 0), Qt::ShiftModifier);
    drag(note, note->rect().center(), QPoint(-20, 25), Qt::ControlModifier);
    const QRect nomEnd = nomStart.translated(30, 15).adjusted(0, 0, -40, 0);
    QCOMPARE(nom->geometry(), nomEnd);
    QCOMPARE(stackOf(f)->count(), 3);
    QVERIFY(f.command("Annulerleplacement1")->isEnabled());

    undoKey(f);
    QCOMPARE(note->geometry(), noteStart);
    undoKey(f);
    QCOMPARE(nom->geometry(), nomStart.translated(30, 15));
    undoKey(f);
    QCOMPARE(nom->geometry(), nomStart);
    QVERIFY(!f.command("Annulerleplacement1")->isEnabled());
    QVERIFY(f.command("Rtablirleplacement1")->isEnabled());
    redoKey(f);
    redoKey(f);
    QCOMPARE(nom->geometry(), nomEnd);
    // A drag that ends where it started is no step.
    drag(nom, QPoint(100, 12), QPoint(0, 0), Qt::ControlModifier);
    QCOMPARE(stackOf(f)->count(), 3);
    QCOMPARE(stackOf(f)->index(), 2);
}

// The program has no command that removes a free text field: undoing its addition removes
// it, and the layout save no longer records it.
void TestPlacementUndo::interruptedDragIsOneStep_data()
{
    QTest::addColumn<bool>("withUndoKey"); // else Esc, whose question is answered Cancel
    QTest::newRow("Esc, Cancel") << false;
    QTest::newRow("Ctrl+Alt+Z") << true;
}

// A key during a drag ends it where it stands, as one step, before the key does its work;
// the rest of the gesture moves nothing, and the step before it stays.
void TestPlacementUndo::interruptedDragIsOneStep()
{
    QFETCH(bool, withUndoKey);
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    SheetEdit *nom = f.edit("NOM");
    SheetEdit *assure = f.edit("ASSURE");
    const QRect nomStart = nom->geometry();
    const QRect assureStart = assure->geometry();
    drag(assure, QPoint(60, 12), QPoint(20, 10), Qt::ControlModifier);
    QCOMPARE(stackOf(f)->count(), 1);

    const QPoint start = nom->mapToGlobal(QPoint(100, 12));
    send(nom, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::ControlModifier);
    send(nom, QEvent::MouseMove, start + QPoint(30, 15), Qt::LeftButton, Qt::AltModifier);
    const MRControl *mr = f.window()->findChild<MRControl *>(s("MRControl1"));
    bool draggingWhileAsked = true;
    f.dialogs->whileConfirming = [&] { draggingWhileAsked = mr->isDragging(); };
    f.dialogs->confirmAnswers = {false};
    if (withUndoKey)
        press(f, Qt::Key_Z, kCtrlAlt);
    else
        press(f, Qt::Key_Escape, Qt::ControlModifier);
    QVERIFY(!mr->isDragging());
    send(nom, QEvent::MouseMove, start + QPoint(70, 40), Qt::LeftButton, Qt::ControlModifier);
    send(nom, QEvent::MouseButtonRelease, start + QPoint(70, 40), Qt::NoButton, Qt::NoModifier);

    QCOMPARE(stackOf(f)->count(), 2);
    if (withUndoKey) {
        QCOMPARE(nom->geometry(), nomStart);
        redoKey(f);
    } else {
        QCOMPARE(f.dialogs->messages(), QStringList{s("Initialiser les champs ?")});
        QVERIFY(!draggingWhileAsked);
        QCOMPARE(nom->text(), s("TARTAMPION HUGUETTE"));
    }
    QCOMPARE(nom->geometry(), nomStart.translated(30, 15));
    undoKey(f);
    QCOMPARE(nom->geometry(), nomStart);
    undoKey(f);
    QCOMPARE(assure->geometry(), assureStart);
}

void TestPlacementUndo::freeTextFieldAdded()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    f.edit("NOM")->setFocus();
    press(f, Qt::Key_T, Qt::ControlModifier);
    press(f, Qt::Key_T, Qt::ControlModifier);
    SheetEdit *second = f.edit("NOUVEAU_2");
    QVERIFY(second);
    drag(second, QPoint(50, 10), QPoint(12, 8), Qt::ControlModifier);
    const QRect placed = second->geometry();

    undoKey(f); // the drag
    undoKey(f); // the second field
    QVERIFY(!f.sheet()->edit(s("NOUVEAU_2")));
    QVERIFY(!f.window()->findChild<QWidget *>(s("NOUVEAU_2")));
    QVERIFY(f.edit("NOUVEAU_1"));
    f.edit("NOUVEAU_1")->setText(s("RAPPEL"));
    f.window()->INI_SAVEExecute();
    const QString layout = f.window()->paths().FORM_INI;
    QCOMPARE(Ini_ReadInteger(s("NOUVEAUX"), s("N"), -1, layout), 1);
    QCOMPARE(Ini_ReadString(s("NOUVEAUX"), s("1"), QString(), layout), s("NOUVEAU_1"));

    redoKey(f);
    redoKey(f);
    SheetEdit *back = f.edit("NOUVEAU_2");
    QVERIFY(back);
    QCOMPARE(back->text(), s("Nouveau_2"));
    QCOMPARE(back->geometry(), placed);
    // It moves like any field.
    const QRect before = back->geometry();
    drag(back, QPoint(50, 10), QPoint(-5, 6), Qt::ControlModifier);
    QCOMPARE(back->geometry(), before.translated(-5, 6));
    QCOMPARE(f.dialogs->messages(), QStringList());
}

// Taking off a field that holds a typed text asks first; its text comes back with it.
void TestPlacementUndo::freeTextFieldWithTypedText()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    f.command("mnu_Add_CompoEdit")->trigger();
    SheetEdit *field = f.edit("NOUVEAU_1");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, s("ALLERGIE"));
    const QString typed = field->text();

    f.dialogs->confirmAnswers = {false};
    undoKey(f);
    QCOMPARE(f.dialogs->messages().size(), 1);
    QVERIFY(f.dialogs->messages().constFirst().contains(typed));
    QVERIFY(f.edit("NOUVEAU_1"));
    QCOMPARE(stackOf(f)->index(), 1);

    f.dialogs->clear();
    f.dialogs->confirmAnswers = {true};
    undoKey(f);
    QVERIFY(!f.edit("NOUVEAU_1"));
    redoKey(f);
    QVERIFY(f.edit("NOUVEAU_1"));
    QCOMPARE(f.edit("NOUVEAU_1")->text(), typed);
}

// The offsets and size of the image panel typed or stepped in the presentation window's
// boxes are undone from the main window, and the boxes show the panel again.
void TestPlacementUndo::calibrationOffsets()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    OptionsWindow *options = f.window()->options();
    options->show();
    auto *left = options->findChild<QSpinBox *>(s("SpinEditLeft"));
    auto *width = options->findChild<QSpinBox *>(s("SpinEdit_W"));
    ImagePanel *panel = f.window()->imagePanel();
    const QRect start = panel->geometry();

    left->setFocus();
    QTest::keyClick(left, Qt::Key_Up);
    QTest::keyClick(left, Qt::Key_Up);
    QTest::keyClick(left, Qt::Key_Up);
    QCOMPARE(panel->x(), start.x() + 3);
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, s("800"));
    QCOMPARE(panel->width(), 800);
    // Arrows held or clicked in a row, digits typed: one step each box.
    QCOMPARE(stackOf(f)->count(), 2);

    f.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    undoKey(f);
    QCOMPARE(panel->geometry(), start.translated(3, 0));
    QCOMPARE(width->value(), start.width());
    undoKey(f);
    QCOMPARE(panel->geometry(), start);
    QCOMPARE(left->value(), start.x());
    redoKey(f);
    QCOMPARE(panel->x(), start.x() + 3);
    QCOMPARE(left->value(), start.x() + 3);

    // Changes far apart in time are steps of their own.
    QTest::qWait(1100);
    left->setValue(left->value() + 1);
    QCOMPARE(stackOf(f)->count(), 2);
    QCOMPARE(stackOf(f)->index(), 2);
    undoKey(f);
    QCOMPARE(panel->x(), start.x() + 3);
}

// Out of the keyboard placement, Ctrl+Z is the field's own undo of typing.
void TestPlacementUndo::typingKeepsTheFieldsUndo()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    SheetEdit *ville = f.edit("VILLE");
    ville->clear();
    const QRect start = ville->geometry();
    drag(ville, QPoint(100, 12), QPoint(10, 10), Qt::ControlModifier);
    ville->setFocus();
    for (Qt::Key key : {Qt::Key_M, Qt::Key_E, Qt::Key_T, Qt::Key_Z})
        press(f, key);
    QCOMPARE(ville->text(), s("metz"));
    press(f, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ville->text(), QString());
    QCOMPARE(ville->geometry(), start.translated(10, 10));
    undoKey(f);
    QCOMPARE(ville->geometry(), start);
    QCOMPARE(ville->text(), QString());
}

QTEST_MAIN(TestPlacementUndo)
#include "tst_placementundo.moc"
