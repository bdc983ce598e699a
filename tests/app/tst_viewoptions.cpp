/*
 * Checks that a ticked menu command, the field it stands for in the document's ViewOptions, the
 * widgets on the sheet and the saved ini value agree. A change is sent in from one side, by
 * triggering an action, setting the options or undoing a step, and then read back from the other.
 * The tests compare straight after the call without running the event loop, so an update that
 * waited for a later event would fail them. Each test or data row builds its own ProgramFixture,
 * so no row depends on what another one changed.
 */
#include "app/mainwindow.h"
#include "app/partcontext.h"
#include "app/placement/placementundo.h"
#include "core/ini.h"
#include "document/sheetdocument.h"
#include "programfixture.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QAction>
#include <QTest>
#include <QUndoStack>

// The menus' view ticks and the document's view options are one state.

namespace {

// A name other than the first two reads threeD, so a data row for a new command needs its own
// branch here and in setOption.
bool option(const ViewOptions &view, const QString &command)
{
    if (command == QLatin1String("mnu_VERROU"))
        return view.locked;
    if (command == QLatin1String("mnu_Border"))
        return view.framed;
    return view.threeD;
}

// Keeps the same name-to-field mapping as option(); oneState writes with one and reads with the
// other.
void setOption(ViewOptions &view, const QString &command, bool on)
{
    if (command == QLatin1String("mnu_VERROU"))
        view.locked = on;
    else if (command == QLatin1String("mnu_Border"))
        view.framed = on;
    else
        view.threeD = on;
}

} // namespace

class TestViewOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneState_data();
    void oneState();
    void partsFollowTheLockAtOnce();
    void neverShownSheetFollowsAtOnce_data();
    void neverShownSheetFollowsAtOnce();
};

void TestViewOptions::oneState_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("layoutFile");
    // With layoutFile false the key is looked up in OPTIONS with an empty file name, with true in
    // TEXTES of the FORM_INI path.
    QTest::newRow("lock") << QStringLiteral("mnu_VERROU") << QStringLiteral("VERROU") << false;
    QTest::newRow("frame") << QStringLiteral("mnu_Border") << QStringLiteral("ENCADRE") << true;
    QTest::newRow("3D") << QStringLiteral("mnu_3D") << QStringLiteral("3D") << true;
}

void TestViewOptions::oneState()
{
    QFETCH(QString, command);
    QFETCH(QString, key);
    QFETCH(bool, layoutFile);
    ProgramFixture f;
    SheetDocument *doc = f.sheet()->document();
    QAction *action = f.command(command.toLatin1().constData());
    QVERIFY(action);
    // The starting value is read, not assumed, so the test holds whether the option begins on or
    // off.
    const bool before = action->isChecked();
    QCOMPARE(option(doc->viewOptions(), command), before);

    action->trigger();
    QCOMPARE(action->isChecked(), !before);
    QCOMPARE(option(doc->viewOptions(), command), !before);

    // Now the other direction, from document to menu. The whole set is copied and one field
    // changed, so the other options go back as they were.
    ViewOptions view = doc->viewOptions();
    setOption(view, command, before);
    doc->setViewOptions(view);
    QCOMPARE(action->isChecked(), before);

    // The save writes the document's, whichever way it changed.
    setOption(view, command, !before);
    doc->setViewOptions(view);
    f.window()->INI_SAVEExecute();
    const QString file = layoutFile ? f.window()->paths().FORM_INI : QString();
    const QString section = layoutFile ? QStringLiteral("TEXTES") : QStringLiteral("OPTIONS");
    // The expected value is the opposite of the third argument, so a read that merely handed that
    // argument back would fail.
    QCOMPARE(Ini_ReadBool(section, key, before, file), !before);
}

// The window is never shown: no widget tells a move, yet the document follows at once.
void TestViewOptions::neverShownSheetFollowsAtOnce_data()
{
    QTest::addColumn<QString>("command"); // empty: a placing step, undone then redone
    QTest::newRow("frame") << QStringLiteral("mnu_Border");
    QTest::newRow("3D") << QStringLiteral("mnu_3D");
    QTest::newRow("placing step") << QString();
}

void TestViewOptions::neverShownSheetFollowsAtOnce()
{
    QFETCH(QString, command);
    ProgramFixture f;
    QVERIFY(!f.window()->isVisible());
    const SheetDocument *doc = f.sheet()->document();
    SheetEdit *nom = f.sheet()->edit(QStringLiteral("NOM"));
    // A copy, since the document's own state changes below and the old rectangle is still needed
    // for the undo check.
    const FieldState was = *doc->field(QStringLiteral("NOM"));
    // Looks the field up again at each call, so it compares the document's present state with the
    // widget's and not an earlier one.
    const auto sameAsWidget = [&] {
        const FieldState &state = *doc->field(QStringLiteral("NOM"));
        return state.rect == nom->geometry() && state.border == nom->hasBorder() &&
               state.threeD == nom->threeD();
    };
    if (!command.isEmpty()) {
        f.command(command.toLatin1().constData())->trigger();
        // At least one of the two must have changed, otherwise the comparison that follows would
        // pass on a command that did nothing.
        QVERIFY(was.border != nom->hasBorder() || was.threeD != nom->threeD());
        QVERIFY(sameAsWidget());
        return;
    }
    // Changes both position and size: a field at 10,10 of 100 x 20 would become 19,16 of 120 x 20.
    const QRect after = was.rect.translated(9, 6).adjusted(0, 0, 20, 0);
    PlacementUndo *undo = f.window()->partContext().placementUndo;
    undo->apply(QStringLiteral("Déplacer"), {{QStringLiteral("NOM"), was.rect, after}}, QString(),
                false);
    QCOMPARE(nom->geometry(), after);
    QVERIFY(sameAsWidget());
    // Undo and redo are checked against fixed rectangles as well as against the document, so both
    // sides staying put together cannot pass.
    undo->stack()->undo();
    QCOMPARE(nom->geometry(), was.rect);
    QVERIFY(sameAsWidget());
    undo->stack()->redo();
    QCOMPARE(nom->geometry(), after);
    QVERIFY(sameAsWidget());
}

// Made before the layout's part or after, every part that follows the lock finds the
// document already changed.
void TestViewOptions::partsFollowTheLockAtOnce()
{
    ProgramFixture f;
    QAction *lock = f.command("mnu_VERROU");
    f.command("mnu_Add_CompoEdit")->trigger(); // a step to undo
    const QList<QAction *> placing{f.command("PLACER_CLAVIER"), f.command("PLACER_CADRES"),
                                   f.command("ANNULER_PLACEMENT")};
    // They must be enabled first, or finding them disabled under the lock would prove nothing.
    for (QAction *entry : placing)
        QVERIFY(entry && entry->isEnabled());
    lock->trigger();
    QVERIFY(f.sheet()->document()->viewOptions().locked);
    for (QAction *entry : placing)
        QVERIFY2(!entry->isEnabled(), qPrintable(entry->objectName()));
    // Unlocking has to bring back all three, the undo entry included, so the step made above must
    // survive the lock.
    lock->trigger();
    for (QAction *entry : placing)
        QVERIFY2(entry->isEnabled(), qPrintable(entry->objectName()));
}

// The fixture has a window and actions, which need a full widget application. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestViewOptions)
#include "tst_viewoptions.moc"
