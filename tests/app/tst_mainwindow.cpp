/*
 * Runs the whole program behind its main window and checks what a user would see: fields, menus,
 * window places, questions asked and files left on disk. A test builds a ProgramFixture, sets
 * fields or writes settings, sends keys or triggers commands, then reads the results back.
 * Settings meant for a start must be written before f.start(), since they are read there.
 * f.dialogs answers each question from confirmAnswers and records its text, so answers are set
 * before the action that asks. The current day, the environment variables and the application
 * folder belong to the process, not to one test, and have to be put back after use.
 */
#include "app/commands.h"
#include "app/lists/entrylist.h"
#include "app/lists/listbox.h"
#include "app/mainwindow.h"
#include "app/practice/practiceimport.h"
#include "app/program.h"
#include "app/toolwindows/historywindow.h"
#include "app/toolwindows/optionswindow.h"
#include "core/appinfo.h"
#include "core/clock.h"
#include "core/formpaths.h"
#include "core/ini.h"
#include "fulldisk.h"
#include "programfixture.h"
#include "readonlyfolder.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "testfiles.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDirIterator>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <cerrno>

namespace {

// The expected captions and messages hold accents, so literals are decoded as UTF-8, whatever the
// locale of the machine.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// After the failure's own text, in the same question.
const QString kQuitUnsaved =
    QStringLiteral("\n\nLa configuration n'a pas pu être enregistrée, ni là ni ailleurs : les "
                   "fichiers gardent ce qu'ils contenaient avant.\n\nQuitter sans enregistrer ?");

// Every file under `folder`, by its path there, with its bytes.
QMap<QString, QByteArray> filesIn(const QString &folder)
{
    // A map sorted by path makes two snapshots comparable with ==: a file added, removed or
    // changed by one byte makes them differ. Folders are not entries, so an empty folder leaves no
    // trace here.
    QMap<QString, QByteArray> files;
    // Hidden files count too, otherwise a temporary file left behind under a dotted name would go
    // unnoticed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened keeps its entry with a marker for content, so it still
        // differs from a missing file and from an empty one.
        files.insert(QDir(folder).relativeFilePath(path),
                     file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

// The menu bar and the tool bar of the main window, on the screen.
QList<QRect> barsOnScreen(const MainWindow *window)
{
    QList<QRect> bars;
    // The loop's braced list needs one element type, hence the casts to QWidget. Bars are children
    // of the window, so their place has to be mapped to the screen before it is compared with
    // another window's frame.
    for (const QWidget *bar : {static_cast<const QWidget *>(window->menuBar()),
                               static_cast<const QWidget *>(window->commands()->toolBar())})
        bars.append(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()));
    return bars;
}

// Compares the tool window's frame, title bar included, with each bar. One shared pixel is enough;
// a frame that merely starts on the row after a bar's last one does not cover it.
bool coversBars(const QWidget *tool, const MainWindow *window)
{
    for (const QRect &bar : barsOnScreen(window))
        if (tool->frameGeometry().intersects(bar))
            return true;
    return false;
}

} // namespace

// Qt Test runs these private slots in the order declared. A slot ending in _data runs first and
// its partner is then run once for each row added, with init() and cleanup() around every such
// run.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The day is fixed so that date fields filled at the start can be compared with a constant,
    // 12/03/2026.
    void init() { SetTodayForTests(QDate(2026, 3, 12)); }
    // Runs after a failed check too, since a failed QVERIFY or QCOMPARE only returns from the test
    // function.
    void cleanup() { SetTodayForTests(QDate()); }

    void createsTheFourObjectsHidden();
    void toolWindowsComeAfterTheFirstPaint();
    void clientAreaAndImagePanel();
    void firstStartValues();
    void designPlaces_data();
    void designPlaces();
    void typedCase_data();
    void typedCase();
    void tabOrder();
    void escapeAsksThenEmptiesIdentity();
    void escapeAsksOnceWhileTheBoxHasTheFocus_data();
    void escapeAsksOnceWhileTheBoxHasTheFocus();
    void shortcutsWinInAField_data();
    void shortcutsWinInAField();
    void clearEverythingKeepsDates();
    void startupOptionsWrittenAtOnce();
    void windowPositionSurvivesRestart();
    void windowFrameKeptOnTheScreen_data();
    void windowFrameKeptOnTheScreen();
    void closeStopsWhenSettingsCannotBeWritten();
    void fullDiskAtCloseKeepsEveryFile();
    void closeTellsAPartlySavedConfiguration();
    void appFolderTurnedReadOnlyAtClose_data();
    void appFolderTurnedReadOnlyAtClose();
    void layoutFolderRemovedAtClose_data();
    void layoutFolderRemovedAtClose();
    void fitToScreenAndMaxi();
    void configurationShowsPresentationAtCorner();
    void toolWindowsOnTheScreenOffTheBars_data();
    void toolWindowsOnTheScreenOffTheBars();
    void configurationKeepsPresentationOffTheBars();
    void freeTextField();
    void duplicateFreeTextFieldIsNotCreated();
    void commandTable();
    void pasteGoesToTheFocusedField();
    void f10OpensTheMenuBar();
    void fieldsAreNamedForScreenReaders();
};

// The tool windows depend on the first paint of the form, not on its creation or on show(). The
// order of the checks is the test: before show, after show, then once the window is really exposed
// and active.
void TestMainWindow::toolWindowsComeAfterTheFirstPaint()
{
    {
        // The inner block ends this program before the second one is built, so the two do not run
        // side by side.
        ProgramFixture f;
        // findChild() only looks for what exists, so asking the question cannot itself bring a
        // tool window into being.
        const auto made = [&f] {
            return f.window()->findChild<HistoryWindow *>() ||
                   f.window()->findChild<OptionsWindow *>();
        };
        QVERIFY(!made());
        f.window()->show();
        QVERIFY(!made()); // the show alone paints nothing yet
        QVERIFY(f.showAndActivate());
        QVERIFY(made());
        QVERIFY(f.window()->findChild<OptionsWindow *>()->isVisible());
        QVERIFY(f.window()->findChild<HistoryWindow *>()->isVisible());
        // Two windows have just appeared, yet the form has to stay the active one, or the user's
        // first keys would go elsewhere.
        QVERIFY(f.window()->isActiveWindow());
    }
    // A command that needs them before the form is on the screen makes them at once.
    ProgramFixture early;
    early.window()->commands()->run(Command::OPEN_CONFIG);
    QVERIFY(early.window()->findChild<OptionsWindow *>());
    QVERIFY(early.window()->findChild<OptionsWindow *>()->isVisible());
}

// Checks the names too, because they serve as keys: the settings hold the places of the windows
// under names such as Form1 and form_historique.
void TestMainWindow::createsTheFourObjectsHidden()
{
    ProgramFixture f;
    QCOMPARE(f.window()->objectName(), s("Form1"));
    QCOMPARE(f.program->database()->objectName(), s("DATA_KORVANE"));
    QCOMPARE(f.program->history()->objectName(), s("form_historique"));
    QCOMPARE(f.program->history()->windowTitle(), s("Raccourcis"));
    QCOMPARE(f.program->options()->objectName(), s("Form_OPTIONS"));
    QCOMPARE(f.program->options()->windowTitle(), s("Présentation"));
    QVERIFY(f.program->history()->isHidden());
    QVERIFY(f.program->options()->isHidden());
    // Created after the window, so the layout load of the window could not touch them.
    QCOMPARE(f.window()->findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly).last(),
             static_cast<QObject *>(f.program->options()));
}

void TestMainWindow::clientAreaAndImagePanel()
{
    ProgramFixture f;
    QScrollArea *client = f.window()->clientArea();
    QVERIFY(f.showAndActivate());
    QCOMPARE(client->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The scrolled content is higher than the 956 pixels of the view. The panel starts at -10 and
    // is 1110 high, so it ends at 1100, inside the 1110 of the content.
    QCOMPARE(client->widget()->height(), 1110);
    QCOMPARE(client->size(), QSize(820, 956));
    ImagePanel *panel = f.window()->imagePanel();
    QCOMPARE(panel->objectName(), s("Panel_IMAGE"));
    QCOMPARE(panel->geometry(), QRect(0, -10, 772, 1110));
    FormImage *image = panel->image();
    QCOMPARE(image->objectName(), s("Image1"));
    // The image is laid out in the panel's own coordinates, so it has to equal rect(), which
    // starts at 0, 0, and not geometry(), which starts at 0, -10. Its size is not that of the
    // picture: 772 x 1110 against 746 x 1096 pixels.
    QCOMPARE(image->geometry(), panel->rect());
    QCOMPARE(image->picture().size(), QSize(746, 1096));
    QVERIFY(!image->isHidden());
}

// A start with no settings file shows the built-in sample: one name, three ticks, today's date in
// two fields and nothing anywhere else. Several other tests lean on these values.
void TestMainWindow::firstStartValues()
{
    ProgramFixture f;
    QCOMPARE(f.window()->windowTitle(), s("FEUILLE_DE_SOIN_MEDECIN@CS"));
    // The messages are joined into one text, so an extra one fails the comparison and shows its
    // wording in the report. The folder named is that of the form image without its extension.
    QCOMPARE(
        f.startMessages.join(QLatin1Char('|')),
        QString{QStringLiteral("Création du Dossier des Modèles SORELANE en \"%1\"")
                    .arg(QDir::toNativeSeparators(f.home.file(s("feuille_de_soin_medecin/"))))});
    const QStringList ticked = {s("COCHE_MALADIE"), s("COCHE_ACCES"), s("COCHE_ALD_0")};
    // Walks over all the edits instead of a chosen few, so a field that gains a default value by
    // mistake is caught, and QVERIFY2 gives its name.
    for (SheetEdit *edit : f.sheet()->edits()) {
        const QString name = edit->objectName();
        if (name == QLatin1String("NOM"))
            QCOMPARE(edit->text(), s("TARTAMPION HUGUETTE"));
        else if (ticked.contains(name))
            QCOMPARE(edit->text(), s("X"));
        else
            QVERIFY2(edit->text().isEmpty(), qPrintable(name));
    }
    QCOMPARE(f.sheet()->dateEdit(s("DATE"))->text(), s("12/03/2026"));
    QCOMPARE(f.sheet()->dateEdit(s("DATE_ACTE"))->text(), s("12/03/2026"));
    QVERIFY(f.sheet()->dateEdit(s("DDN"))->text().isEmpty());
    // isHidden() asks for the field's own state. isVisible() would also be false for a field that
    // merely sits in a window not yet shown, and would prove nothing.
    QVERIFY(f.sheet()->edit(s("MEDECIN"))->isHidden());
    QVERIFY(f.sheet()->list(s("LISTE_VILLES"))->isHidden());
    QVERIFY(f.sheet()->list(s("Liste_CPAMS"))->isHidden());
    // The built-in picture is written out beside the program.
    QVERIFY(QFileInfo(f.home.file(s("feuille_de_soin_medecin.jpg"))).size() > 10000);
}

// A sample of fields of each kind, with the place, hint and font expected after the built-in
// layout is loaded. Places are relative to the image panel, not to the window.
void TestMainWindow::designPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bold");

    // A QFont reports the family it was asked for, not the one the system puts in its place, so
    // these rows hold on machines without the font.
    const QString sans = s("MS Sans Serif");
    const QString tickHint = s("Appuyer sur BARRE ESPACE");
    QTest::newRow("NOM") << s("NOM") << QRect(184, 78, 569, 26)
                         << s("Entrez le nom et le prénom du patient") << sans << 12 << true;
    QTest::newRow("VILLE") << s("VILLE") << QRect(462, 229, 225, 25) << s("VILLE") << sans << 12
                           << true;
    QTest::newRow("TARIF_3") << s("TARIF_3") << QRect(462, 856, 97, 22) << s("Tarif") << sans << 12
                             << true;
    QTest::newRow("COCHE_ALD_TYPE")
        << s("COCHE_ALD_TYPE") << QRect(194, 491, 17, 26) << tickHint << sans << 12 << true;
    QTest::newRow("COCHE_NP_COMP")
        << s("COCHE_NP_COMP") << QRect(711, 956, 17, 26) << tickHint << sans << 12 << true;
    // A null QString compares equal to an empty one, so here it stands for a field without a tool
    // tip.
    QTest::newRow("DDG") << s("DDG") << QRect(612, 553, 137, 24) << QString() << s("Verdana") << 12
                         << true;
    QTest::newRow("Liste_CPAMS") << s("Liste_CPAMS") << QRect(592, 136, 113, 81) << QString()
                                 << s("Arial") << 10 << false;
    QTest::newRow("oriente") << s("oriente") << QRect(91, 638, 39, 14) << QString() << s("Arial")
                             << 8 << true;
}

void TestMainWindow::designPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, hint);
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(bool, bold);
    ProgramFixture f;
    // field() is used rather than edit(), because the rows mix text fields, date fields and a
    // list.
    QWidget *field = f.sheet()->field(name);
    QVERIFY(field);
    // The parent is checked before the geometry, since the same numbers under another parent would
    // mean another place on the form.
    QCOMPARE(field->parentWidget(), static_cast<QWidget *>(f.window()->imagePanel()));
    QCOMPARE(field->geometry(), place);
    QCOMPARE(field->toolTip(), hint);
    // The layout load gives every text and tick field the shared font of NOM.
    QCOMPARE(field->font().family(), family);
    QCOMPARE(field->font().pointSize(), points);
    QCOMPARE(field->font().bold(), bold);
}

// Tells which fields turn typing into capitals and which keep it as typed. The rule belongs to the
// field, not to its kind: of the two tick fields here, COCHE_ACCES has it and COCHE_NP_OBLIGAT has
// not.
void TestMainWindow::typedCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // The one text covers lower case, an accented capital, a blank and a digit: under the capitals
    // rule only the lower case letters may change.
    const QString typed = s("durand Élise 2");
    QTest::newRow("NOM") << s("NOM") << typed << s("DURAND ÉLISE 2");
    QTest::newRow("MATRICULE") << s("MATRICULE") << typed << s("DURAND ÉLISE 2");
    QTest::newRow("VILLE") << s("VILLE") << typed << typed;
    QTest::newRow("MEDECIN") << s("MEDECIN") << typed << typed;
    QTest::newRow("MONTANT_TOTAL") << s("MONTANT_TOTAL") << typed << typed;
    // A blank on a tick field ticks it: type without blanks there.
    QTest::newRow("COCHE_ACCES") << s("COCHE_ACCES") << s("xy") << s("XY");
    QTest::newRow("COCHE_NP_OBLIGAT") << s("COCHE_NP_OBLIGAT") << s("xy") << s("xy");
    QTest::newRow("free text field") << s("NOUVEAU_1") << typed << typed;
}

void TestMainWindow::typedCase()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    ProgramFixture f;
    // Made in each run so that the last row finds its field: number 1 after the prefix NOUVEAU
    // gives the name NOUVEAU_1.
    f.window()->Create_CompoEdit(1, s("NOUVEAU"), QString(), 10, 10, 300);
    SheetEdit *edit = f.sheet()->edit(name);
    QVERIFY(edit);
    // MEDECIN is hidden at the start, so the field is shown whichever row is running.
    edit->show();
    edit->clear();
    edit->resize(400, edit->height());
    // The keys are sent straight to this edit, one event for each character, so the run needs
    // neither a shown window nor the focus. setText() would not show what typing does.
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), expected);
}

// Walks the form with the Tab key and compares the whole path. The order is that of the paper form
// as the user fills it, and a field inserted at the wrong place shifts every name after it.
void TestMainWindow::tabOrder()
{
    ProgramFixture f;
    // Tab passes over hidden widgets, and MEDECIN is hidden at the start; without this line it
    // would be absent from the path.
    f.sheet()->edit(s("MEDECIN"))->show();
    f.edit("COCHE_MATERNITE")->setText(s("X"));
    QVERIFY(f.showAndActivate());
    const QStringList expected = {
        s("NOM"),
        s("MATRICULE"),
        s("DDN"),
        s("ASSURE"),
        s("ASSURE_MATRICULE"),
        s("ADRESSE"),
        s("VILLE"),
        s("CPAM"),
        s("COCHE_MALADIE"),
        s("COCHE_MATERNITE"),
        s("COCHE_ALD_0"),
        s("COCHE_ALD_1"),
        s("COCHE_ALD_TYPE"),
        s("DDG"),
        s("COCHE_ACCES"),
        s("MEDECIN"),
        s("DATE_ACTE"),
        s("CCAM_1"),
        s("CCAM_2"),
        s("ACTE_1"),
        s("ACTE_2"),
        s("ACTE_3"),
        s("TARIF_1"),
        s("TARIF_2"),
        s("TARIF_3"),
        s("TARIF_4"),
        s("MONTANT_TOTAL"),
        s("COCHE_NP_OBLIGAT"),
        s("COCHE_NP_COMP"),
    };
    // ACTE_4 is not in the expected list. The walk starts on it so that the very first Tab has to
    // land on NOM.
    f.sheet()->edit(s("ACTE_4"))->setFocus();
    QStringList visited;
    // The widget with the focus may lie inside a field, such as the line edit of a date. Climbing
    // to the direct child of the image panel gives the field's name; a focus outside the panel
    // gives an empty one, which fails the comparison.
    auto fieldOf = [&](QWidget *w) {
        while (w && w->parentWidget() != f.window()->imagePanel())
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    };
    for (int i = 0; i < expected.size(); ++i) {
        // Each Tab goes to whichever widget has the focus now, so a field that keeps the key for
        // itself would show up as a repeated name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(fieldOf(QApplication::focusWidget()));
    }
    QCOMPARE(visited, expected);
}

// Escape empties the patient's identity only after a yes. The first half refuses and checks that
// nothing moved, the second accepts and checks both what is emptied and what stays: acts, prices
// and ticks.
void TestMainWindow::escapeAsksThenEmptiesIdentity()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    const QStringList identity = {s("NOM"),     s("MATRICULE"), s("ASSURE"), s("ASSURE_MATRICULE"),
                                  s("ADRESSE"), s("VILLE")};
    for (const QString &name : identity)
        f.sheet()->edit(name)->setText(s("VALEUR"));
    f.sheet()->dateEdit(s("DDN"))->setText(s("01/02/1990"));
    f.edit("ACTE_1")->setText(s("CS"));
    f.edit("TARIF_1")->setText(s("25,00"));
    // The focus starts away from NOM, so finding it there at the end proves that the command moved
    // it.
    f.edit("ACTE_2")->setFocus();

    f.dialogs->confirmAnswers = {false};
    // Sent to the window and not to a field, the key takes the route of a real one: shortcuts are
    // tried first, then the widget with the focus.
    QTest::keyClick(f.window()->windowHandle(), Qt::Key_Escape);
    QCOMPARE(f.dialogs->messages(), QStringList{s("Initialiser les champs ?")});
    QCOMPARE(f.edit("NOM")->text(), s("VALEUR"));
    QCOMPARE(f.sheet()->dateEdit(s("DDN"))->text(), s("01/02/1990"));

    // The recorded messages are emptied so that the second question is counted alone.
    f.dialogs->clear();
    f.dialogs->confirmAnswers = {true};
    QTest::keyClick(f.window()->windowHandle(), Qt::Key_Escape);
    QCOMPARE(f.dialogs->messages(), QStringList{s("Initialiser les champs ?")});
    for (const QString &name : identity)
        QVERIFY2(f.sheet()->edit(name)->text().isEmpty(), qPrintable(name));
    QVERIFY(f.sheet()->dateEdit(s("DDN"))->text().isEmpty());
    QCOMPARE(f.edit("ACTE_1")->text(), s("CS"));
    QCOMPARE(f.edit("TARIF_1")->text(), s("25,00"));
    QCOMPARE(f.edit("COCHE_MALADIE")->text(), s("X"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.edit("NOM")));
}

void TestMainWindow::escapeAsksOnceWhileTheBoxHasTheFocus_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestMainWindow::escapeAsksOnceWhileTheBoxHasTheFocus()
{
    // A real box takes the focus from the field, and the window has none once it closes.
    QFETCH(bool, answer);
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    f.edit("NOM")->setFocus();
    // Two answers are ready although one question is expected: a second question would then be
    // answered and show up in the recorded list.
    f.dialogs->confirmAnswers = {answer, answer};
    // Does what a real box would do to the focus, at the moment the question is open.
    f.dialogs->whileConfirming = [] {
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
    };
    QTest::keyClick(f.window()->windowHandle(), Qt::Key_Escape);
    QCOMPARE(f.dialogs->messages(), QStringList{s("Initialiser les champs ?")});
    QCOMPARE(f.edit("NOM")->text(), answer ? QString() : s("TARTAMPION HUGUETTE"));
    // What is typed next goes to the field, not to a second question.
    if (answer) {
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.edit("NOM")));
        // The characters go to the window, so they reach the field only if the focus really came
        // back. The text holds a blank and a digit besides letters, and is already in capitals, so
        // the field's capitals rule does not alter it.
        for (const char c : QByteArray("PATIENT1 DUPONT"))
            QTest::keyClick(f.window()->windowHandle(), c);
        QCOMPARE(f.edit("NOM")->text(), s("PATIENT1 DUPONT"));
        QCOMPARE(f.dialogs->messages().size(), 1);
    }
}

// Each of the 12 shortcuts is tried in three kinds of field: text, tick and date, which makes 36
// rows. A widget with the focus may claim a key before the menu sees it, and each kind may claim
// different ones.
void TestMainWindow::shortcutsWinInAField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("entry");
    // A line edit takes Ctrl+E for "end of line"; the other keys of the table too, in case.
    const struct
    {
        // The shortcut as shown in the menu, and the object name of the command it has to trigger.
        const char *keys;
        const char *entry;
    } shortcuts[] = {
        {"Ctrl+E", "Editerlimage1"},
        {"Ctrl+I", "Configurer1"},
        {"Ctrl+W", "Enregistrerlaconfiguration1"},
        {"Ctrl+Y", "mnu_ToutEffacer"},
        {"Ctrl+P", "Imprimer1"},
        {"Ctrl+O", "ChoisirunmodledActe1"},
        {"Ctrl+S", "Enregistrerlemodle1"},
        {"Ctrl+T", "mnu_Add_CompoEdit"},
        {"Ctrl+F1", "mnu_AideEnLigne"},
        {"F1", "Dplacerleschamps1"},
        {"Ctrl+V", "EditPaste1"},
        {"Ctrl+Q", "Quitter1"},
    };
    for (const char *field : {"NOM", "COCHE_MALADIE", "DATE"}) {
        for (const auto &shortcut : shortcuts) {
            // addRow() builds the row's name from the pair, such as "Ctrl+E in NOM", so a failure
            // tells both the key and the field.
            QTest::addRow("%s in %s", shortcut.keys, field)
                << s(field) << s(shortcut.keys) << s(shortcut.entry);
        }
    }
}

void TestMainWindow::shortcutsWinInAField()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, entry);
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    QWidget *target = f.sheet()->field(field);
    // A date field is a frame around a line edit, and it is the line edit that holds the focus
    // while the user types.
    if (DateEdit *date = qobject_cast<DateEdit *>(target))
        target = date->lineEdit();
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    // The spy must be in place before the key is sent. Exactly one signal is expected: none means
    // that the field kept the key, two that the command ran twice.
    QSignalSpy triggered(f.command(qPrintable(entry)), &QAction::triggered);
    const QKeySequence sequence(keys);
    QTest::keySequence(f.window()->windowHandle(), sequence);
    QCOMPARE(triggered.count(), 1);
}

// Ctrl+Y empties the text and tick fields without asking, unlike Escape. Dates and the entries of
// the lists are not touched.
void TestMainWindow::clearEverythingKeepsDates()
{
    ProgramFixture f;
    // A free text field joins the built-in ones, so the loop below checks that fields made by the
    // user are emptied too.
    f.window()->Create_CompoEdit(1, s("NOUVEAU"), s("Nouveau_1"), 10, 10, 100);
    f.sheet()->dateEdit(s("DDN"))->setText(s("01/02/1990"));
    f.edit("TARIF_2")->setText(s("3,5"));
    ListBox_Entries(f.sheet()->list(s("LISTE_VILLES")))->addIfAbsent(s("PARIS"));
    QVERIFY(f.showAndActivate());
    QTest::keyClick(f.window(), Qt::Key_Y, Qt::ControlModifier);
    // Emptying a tick field runs its rules: the last of each complementary pair emptied
    // ticks the other one again.
    const QStringList ticked = {s("COCHE_MALADIE"), s("COCHE_ALD_0")};
    for (SheetEdit *edit : f.sheet()->edits()) {
        const QString name = edit->objectName();
        QCOMPARE(edit->text(), ticked.contains(name) ? s("X") : QString());
    }
    QCOMPARE(f.sheet()->dateEdit(s("DDN"))->text(), s("01/02/1990"));
    QCOMPARE(f.sheet()->dateEdit(s("DATE"))->text(), s("12/03/2026"));
    QCOMPARE(f.sheet()->list(s("LISTE_VILLES"))->model()->rowCount(), 1);
    QVERIFY(f.dialogs->messages().isEmpty());
}

// A startup option goes to the settings as soon as it is switched, not at the close. Each trigger
// flips it, so chk_OpenActe goes to 1 and then back to 0, while chk_AutoKorvane stays at 1.
void TestMainWindow::startupOptionsWrittenAtOnce()
{
    ProgramFixture f;
    const QString options = s("OPTIONS");
    f.command("chk_OpenActe")->trigger();
    // The fallback text "absent" tells a key that was not written from one written as 0.
    QCOMPARE(Ini_ReadString(options, s("AUTO_ACTE"), s("absent")), s("1"));
    f.command("chk_AutoKorvane")->trigger();
    QCOMPARE(Ini_ReadString(options, s("AUTO_KORVANE"), s("absent")), s("1"));
    f.command("chk_OpenActe")->trigger();
    QCOMPARE(Ini_ReadString(options, s("AUTO_ACTE"), s("absent")), s("0"));

    // Read back at the next start.
    f.start();
    QVERIFY(f.showAndActivate());
    // An explicit 0 has to be read as off, the same as the key's absence would be at a first
    // start.
    QVERIFY(!f.window()->commands()->isChecked(Command::chk_OpenActe));
    QVERIFY(f.window()->commands()->isChecked(Command::chk_AutoKorvane));
}

void TestMainWindow::windowPositionSurvivesRestart()
{
    // The place kept is the frame's, decorations included, as the Windows program kept it.
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame(40, 30, work.width() / 2, work.height() / 2);
    f.window()->move(frame.topLeft());
    // resize() sets the size without decorations, so what the frame adds is taken off first. With
    // a frame 16 wider and 39 higher than the window, 960 x 540 would ask for 944 x 501.
    f.window()->resize(frame.size() - (f.window()->frameGeometry().size() - f.window()->size()));
    QCOMPARE(f.window()->frameGeometry(), frame);
    QVERIFY(f.window()->close());
    // The place is stored as left:top:width:height in a section named after the program. On a work
    // area of 1920 x 1080 the text is 40:30:960:540.
    const QString stored = Ini_ReadString(Exe_Name(false), s("Form1"), QString());
    QCOMPARE(stored, QStringLiteral("40:30:%1:%2").arg(frame.width()).arg(frame.height()));

    f.start();
    QVERIFY(f.showAndActivate());
    // The window system may apply the place after the window is shown, so the check is tried again
    // until it holds or times out.
    QTRY_COMPARE(f.window()->frameGeometry(), frame);

    // A damaged position is reported and the window keeps its place.
    Ini_WriteString(Exe_Name(false), s("Form1"), s("10:abc:300:200"));
    f.start();
    // The second part is not a number, so none of the four is used: the window stays at its design
    // place instead of going to 10.
    QCOMPARE(f.window()->pos(), QPoint(559, 0));
    // value(0) gives an empty text when there is no message, so the check fails with a report
    // instead of stopping on a bad index.
    QVERIFY2(f.startMessages.value(0).startsWith(s("ERR:INI_GETExecute => ")),
             qPrintable(f.startMessages.join(QLatin1Char('|'))));
}

// A stored frame is first cut to the screen if it is larger, then pushed back inside with its size
// kept. For 836 x 1020 on this screen the furthest left edge is 1920 - 836 = 1084 and the lowest
// top is 1080 - 1020 = 60; negative values become 0.
void TestMainWindow::windowFrameKeptOnTheScreen_data()
{
    // The screen is 1920 x 1080.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QRect>("frame");
    // A null rectangle marks the row in which the design place is expected.
    QTest::newRow("nothing stored: the design place") << QString() << QRect();
    // Both coordinates are too large: 4000 becomes 1084 and 3000 becomes 60.
    QTest::newRow("far off") << s("4000:3000:836:1020") << QRect(1084, 60, 836, 1020);
    QTest::newRow("left of the screen") << s("-500:10:836:1020") << QRect(0, 10, 836, 1020);
    // 1500 + 836 is 2336, past the right edge, so only the left side moves; the top already fits.
    QTest::newRow("beyond the right edge") << s("1500:0:836:1020") << QRect(1084, 0, 836, 1020);
    QTest::newRow("below the bottom") << s("10:500:836:1020") << QRect(10, 60, 836, 1020);
    QTest::newRow("larger than the screen") << s("100:100:3000:2000") << QRect(0, 0, 1920, 1080);
    QTest::newRow("above the top") << s("10:-40:836:1020") << QRect(10, 0, 836, 1020);
}

void TestMainWindow::windowFrameKeptOnTheScreen()
{
    QFETCH(QString, stored);
    QFETCH(QRect, frame);
    ProgramFixture f;
    // With nothing stored the key is left out altogether, which is not the same as an empty value.
    if (!stored.isEmpty())
        Ini_WriteString(Exe_Name(false), s("Form1"), stored);
    f.start();
    QVERIFY(f.showAndActivate());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (frame.isNull()) {
        // The design inside, 820 x 956 under the bars, its frame at 559, 0.
        QTRY_COMPARE(f.window()->frameGeometry().topLeft(), QPoint(559, 0));
        QCOMPARE(f.window()->clientArea()->size(), QSize(820, 956));
    } else {
        QTRY_COMPARE(f.window()->frameGeometry(), frame);
    }
    // Holds for each row, whatever place it expects: no part of the frame, title bar included,
    // lies off the screen.
    QVERIFY(screen.contains(f.window()->frameGeometry()));
}

// A close that cannot save must not lose the user's work: with "no" the window stays open and the
// closed signal is not sent; a later close can still end the program.
void TestMainWindow::closeStopsWhenSettingsCannotBeWritten()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    // Replace the settings file by a folder: it can be neither read nor replaced.
    QDir().mkpath(f.home.settingsFile());
    f.dialogs->clear();
    f.dialogs->confirmAnswers = {false};
    QSignalSpy closed(f.window(), &MainWindow::closed);
    // close() returns false when the window refuses the close event, so this checks the refusal
    // itself and not only that the window is still visible.
    QVERIFY(!f.window()->close());
    QCOMPARE(closed.count(), 0);
    QVERIFY(f.window()->isVisible());
    // The full text is compared: the file, the system's reason, then the statement that nothing
    // was saved. The list holds one element, so a second message would fail too.
    QCOMPARE(f.dialogs->messages(),
             QStringList{s("Impossible d'écrire dans ") +
                         QDir::toNativeSeparators(f.home.settingsFile()) +
                         WriteReason("c'est un dossier", EISDIR) + kQuitUnsaved});

    // Told once more, the user may quit all the same: the program ends.
    QVERIFY(f.window()->close());
    QCOMPARE(closed.count(), 1);
    QDir().rmdir(f.home.settingsFile());
}

// The application folder on a real file system without room: Ctrl+Q writes nothing over
// any file, tells why, and lets the user stay or quit without saving.
void TestMainWindow::fullDiskAtCloseKeepsEveryFile()
{
    SKIP_WITHOUT_FULL_DISK();
    FullDisk disk;
    QVERIFY(disk.isValid());
    ProgramFixture f;
    // The fixture has already started once in its own home. The variable is changed before the
    // next start, so that the program takes its folder from the small disk.
    qputenv("SORELANE_HOME", QFile::encodeName(disk.path()));
    f.start();
    QVERIFY(f.close()); // with room: every file written
    const QMap<QString, QByteArray> before = filesIn(disk.path());
    // Makes sure that the snapshot really holds these files. Without this, an empty folder would
    // pass the "nothing changed" checks below.
    for (const QString &name : {Exe_Name(false) + s(".INI"), s("VILLES.TXT"), s("CPAMS.TXT"),
                                s("HISTORIQUE.TXT"), s("feuille_de_soin_medecin.jpg")})
        QVERIFY2(before.contains(name), qPrintable(name));

    f.start();
    QVERIFY(f.showAndActivate());
    // Gives the close something new to save; the new name must not appear in any file afterwards.
    f.edit("NOM")->setText(s("MARTIN PAUL"));
    f.dialogs->clear();
    f.dialogs->confirmAnswers = {false};
    QSignalSpy closed(f.window(), &MainWindow::closed);
    // The disk is filled only once the program is up, so it is the save at the exit that runs out
    // of room, not the start.
    disk.fill();
    f.command("FileExit1")->trigger();
    QCOMPARE(f.dialogs->messages(),
             QStringList{s("Impossible d'écrire dans ") + QDir::toNativeSeparators(Ini_FileName()) +
                         disk.reason() + kQuitUnsaved});
    QVERIFY(f.window()->isVisible());
    QCOMPARE(closed.count(), 0);
    // Files are compared byte by byte: one emptied or cut short before the write failed would
    // differ.
    QVERIFY(filesIn(disk.path()) == before);

    f.command("FileExit1")->trigger(); // and this time, quit
    QCOMPARE(closed.count(), 1);
    // With room again, the files are compared once more: leaving without saving has to keep them
    // as they were.
    disk.release();
    QVERIFY(filesIn(disk.path()) == before);
}

// A list that cannot be written after the settings were: the question names it and says
// that only part of the configuration was saved.
void TestMainWindow::closeTellsAPartlySavedConfiguration()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    QVERIFY(QDir().mkpath(f.home.file(s("VILLES.TXT")))); // neither readable nor replaceable
    f.edit("NOM")->setText(s("MARTIN PAUL"));
    f.dialogs->clear();
    // Accepting lets the close go through even though one list was not written.
    f.dialogs->confirmAnswers = {true};
    QVERIFY(f.window()->close());
    const QStringList messages = f.dialogs->messages();
    QCOMPARE(messages.size(), 1);
    const QString named =
        s("Impossible d'écrire dans ") + QDir::toNativeSeparators(f.home.file(s("VILLES.TXT")));
    // The start and the end are checked apart, because the reason between them comes from the
    // system.
    QVERIFY2(messages.at(0).startsWith(named), qPrintable(messages.at(0)));
    QVERIFY2(messages.at(0).endsWith(
                 s("\n\nLa configuration n'a été enregistrée qu'en partie : ce fichier garde ce "
                   "qu'il contenait avant, et rien n'a été écrit ailleurs à sa place.\n\nQuitter "
                   "sans enregistrer ?")),
             qPrintable(messages.at(0)));
    // The settings are written before the lists, so the new name is already on disk when the list
    // fails. This is why the question must not claim that nothing was saved.
    QCOMPARE(Ini_ReadString(s("IDENTITE"), s("NOM"), QString()), s("MARTIN PAUL"));
}

// The application folder, the executable's own, turned read-only while the program runs:
// the close saves nothing, neither there nor in the per-user folder, and says so in one
// question, whether the form image lies in that folder or in a writable one below it.
void TestMainWindow::appFolderTurnedReadOnlyAtClose_data()
{
    QTest::addColumn<QString>("image"); // in the folder
    QTest::newRow("image in the folder") << s("feuille_de_soin_medecin.jpg");
    QTest::newRow("image in a writable subfolder") << s("formes/fiche.jpg");
}

void TestMainWindow::appFolderTurnedReadOnlyAtClose()
{
    SKIP_WITHOUT_READ_ONLY_FOLDER();
    QFETCH(QString, image);
    ProgramFixture f;
    const QString folder = f.home.file(s("portable"));
    const QString data = f.home.file(s("data"));
    // The folders of models are made beforehand, one for each row's image, named like it without
    // the extension. A start that had to create one would report it, and no start message is
    // expected below. The second also makes "formes", which the image needs.
    for (const QString &models : {s("/feuille_de_soin_medecin"), s("/formes/fiche")})
        QVERIFY(QDir().mkpath(folder + models));
    QVERIFY(QImage(s(":/feuille_de_soin_medecin.jpg")).save(folder + u'/' + image));
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    // Runs when the test function is left by any way, a failed check included, so later tests find
    // the environment and the application folder as before.
    const auto restore = qScopeGuard([savedData] {
        qputenv("XDG_DATA_HOME", savedData);
        App_ChooseFolderAgainForTests(QString());
    });
    // The per-user folder is moved to a place that does not exist yet, so its mere existence later
    // betrays a save that went there.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    // That variable names the application folder; it is removed so that the folder passed below
    // counts as the executable's own.
    qunsetenv("SORELANE_HOME");
    App_ChooseFolderAgainForTests(folder);
    // Written only after the folder is chosen, because the default settings file lies in it.
    Ini_WriteString(s("DEFAUT"), s("IMAGE"), folder + u'/' + image);
    Ini_WriteString(s("IDENTITE"), s("NOM"), s("ANCIEN PATIENT"));
    f.start();
    QCOMPARE(f.startMessages, QStringList());
    QCOMPARE(f.window()->paths().FORM_IMAGE, folder + u'/' + image);
    QVERIFY(f.showAndActivate());
    f.edit("NOM")->setText(s("NOUVEAU PATIENT"));
    // Taken before the folder turns read-only, and with the old patient's name in the settings:
    // the new name typed above must not reach any file.
    const QMap<QString, QByteArray> before = filesIn(folder);

    ReadOnlyFolder readOnly(folder);
    QVERIFY(readOnly.isValid());
    f.dialogs->clear();
    f.dialogs->confirmAnswers = {false};
    QSignalSpy closed(f.window(), &MainWindow::closed);
    QVERIFY(!f.window()->close());
    QCOMPARE(closed.count(), 0);
    const QStringList messages = f.dialogs->messages();
    QCOMPARE(messages.size(), 1);
    const QString named = s("Impossible d'écrire dans ") +
                          QDir::toNativeSeparators(folder + u'/' + Exe_Name(false) + s(".INI"));
    // Only the separator after the path is checked here; the reason that follows depends on the
    // system.
    QVERIFY2(messages.at(0).startsWith(named + s(" : ")), qPrintable(messages.at(0)));
    QVERIFY2(messages.at(0).endsWith(kQuitUnsaved), qPrintable(messages.at(0)));
    QVERIFY(filesIn(folder) == before);
    QVERIFY(!QFileInfo::exists(data));

    // The second close is accepted. It ends the program, and again no file is changed and nothing
    // appears in the per-user folder.
    f.dialogs->confirmAnswers = {true};
    QVERIFY(f.window()->close());
    QCOMPARE(closed.count(), 1);
    QVERIFY(filesIn(folder) == before);
    QVERIFY(!QFileInfo::exists(data));
}

// The folder of the layout file removed while the program runs: it is not made again. When
// the settings lay elsewhere, the window's place is saved there and the STOP message names
// the layout file; when the settings lay in it too, the close names the settings file. Nothing
// goes to the per-user folder, the stamp list written at the end neither.
void TestMainWindow::layoutFolderRemovedAtClose_data()
{
    QTest::addColumn<bool>("portable");   // the executable's folder, not SORELANE_HOME
    QTest::addColumn<QString>("image");   // in the application folder
    QTest::addColumn<QString>("removed"); // there; empty: the folder itself
    // The first image lies directly in the application folder, the second in a folder below it.
    // Only the second lets the layout disappear while the settings stay.
    const QString own = s("feuille_de_soin_medecin.jpg"), below = s("formes/fiche.jpg");
    QTest::newRow("folder named by SORELANE_HOME") << false << own << QString();
    QTest::newRow("portable folder") << true << own << QString();
    QTest::newRow("image's folder") << false << below << s("formes");
    QTest::newRow("image's folder, portable") << true << below << s("formes");
}

void TestMainWindow::layoutFolderRemovedAtClose()
{
    QFETCH(bool, portable);
    QFETCH(QString, image);
    QFETCH(QString, removed);
    ProgramFixture f;
    // Without the portable case, the fixture's home, already named by SORELANE_HOME, serves as the
    // application folder.
    const QString folder = portable ? f.home.file(s("portable")) : f.home.path();
    QTemporaryDir userHome; // out of the folder removed
    const QString user = userHome.path();
    const QString data = user + s("/.local/share");
    image = folder + u'/' + image;
    // An image path without its extension is the folder of its models. Making it also creates the
    // image's own folder, and avoids a message at the start.
    QVERIFY(QDir().mkpath(Path_ReplaceExtension(image, QString())));
    QVERIFY(QImage(s(":/feuille_de_soin_medecin.jpg")).save(image));
    const QByteArray savedHome = qgetenv("HOME"), savedData = qgetenv("XDG_DATA_HOME"),
                     savedSorelane = qgetenv("SORELANE_HOME");
    // Captures copies, so the saved values are still right when the guard runs at the end.
    const auto restore = qScopeGuard([=] {
        qputenv("HOME", savedHome);
        qputenv("XDG_DATA_HOME", savedData);
        qputenv("SORELANE_HOME", savedSorelane);
        App_ChooseFolderAgainForTests(QString());
    });
    // HOME points to an empty folder, so that a file written anywhere below it can be seen at the
    // end.
    qputenv("HOME", QFile::encodeName(user));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    if (portable)
        qunsetenv("SORELANE_HOME");
    App_ChooseFolderAgainForTests(folder);
    // The path is kept as text, so that the settings can be read below by their full path.
    const QString settings = folder + u'/' + Exe_Name(false) + s(".INI");
    Ini_WriteString(s("DEFAUT"), s("IMAGE"), image);
    Ini_WriteString(s("IDENTITE"), s("NOM"), s("ANCIEN PATIENT"));
    // As started from a menu: the current directory is not the folder; Windows
    // removes no folder that is a process's current directory.
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    f.start();
    QCOMPARE(f.startMessages, QStringList());
    QCOMPARE(f.window()->paths().FORM_IMAGE, image);
    QVERIFY(f.showAndActivate());
    f.edit("NOM")->setText(s("NOUVEAU PATIENT"));
    f.program->options()->findChild<QLineEdit *>(s("EditNote"))->setText(s("Bilan"));
    // Called directly in place of leaving the field, so that the note counts as entered before the
    // close.
    f.program->options()->EditNoteExit(); // written at the end

    // Either the whole application folder or just the image's folder goes, after the program has
    // loaded everything from it.
    const QString gone = removed.isEmpty() ? folder : folder + u'/' + removed;
    QVERIFY(QDir(gone).removeRecursively());
    f.dialogs->clear();
    f.dialogs->confirmAnswers = {true};
    QSignalSpy closed(f.window(), &MainWindow::closed);
    QVERIFY(f.window()->close());
    QCOMPARE(closed.count(), 1);
    const QStringList messages = f.dialogs->messages();
    // With the whole folder gone, settings included, the first message names the settings file.
    // Further messages may follow, so their number is not fixed.
    if (removed.isEmpty()) {
        QVERIFY2(messages.size() >= 1, qPrintable(messages.join(u'|')));
#ifdef Q_OS_WIN
        const Qt::CaseSensitivity pathCase = Qt::CaseInsensitive; // the folder is lower-cased
#else
        const Qt::CaseSensitivity pathCase = Qt::CaseSensitive;
#endif
        QVERIFY2(messages.at(0).startsWith(
                     s("Impossible d'écrire dans ") + QDir::toNativeSeparators(settings), pathCase),
                 qPrintable(messages.at(0)));
        QVERIFY2(messages.at(0).endsWith(kQuitUnsaved), qPrintable(messages.at(0)));
    } else {
        QCOMPARE(messages.value(0),
                 s("STOP: Fichier de sauvegarde \"%1\" Inacessible !!!")
                     .arg(QDir::toNativeSeparators(f.window()->paths().FORM_INI)));
        // The settings file is still there: the window's place is written to it, but the patient's
        // name stays the old one, and the history and city lists are not created. Of the lists
        // checked, only the stamps are written.
        QVERIFY(!Ini_ReadString(Exe_Name(false), s("Form1"), QString(), settings).isEmpty());
        QCOMPARE(Ini_ReadString(s("IDENTITE"), s("NOM"), QString(), settings), s("ANCIEN PATIENT"));
        QVERIFY(!QFileInfo::exists(folder + s("/HISTORIQUE.TXT")));
        QVERIFY(!QFileInfo::exists(folder + s("/VILLES.TXT")));
        QVERIFY(QFileInfo::exists(folder + s("/TAMPONS.TXT")));
    }
    // A save must not bring the removed folder back, as creating missing parents on the way would
    // do.
    QVERIFY2(!QFileInfo::exists(gone), qPrintable(gone));
    QVERIFY2(!QFileInfo::exists(data), qPrintable(filesIn(user).keys().join(u' ')));
    // Catches files put elsewhere in the home than in the data folder checked above.
    QVERIFY(QDir(user).isEmpty());
}

// Two commands on the window's height: one fits it to the work area, the other gives the frame
// 1110 pixels. Both put the top at 0, which is why the window is moved away before each.
void TestMainWindow::fitToScreenAndMaxi()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    f.window()->move(30, 40);
    f.command("Ajusterlahauteurdelcran1")->trigger();
    QCOMPARE(f.window()->y(), 0);
    QVERIFY(f.window()->frameGeometry().height() <= work.height());
    // The panel and its image shrink from 1110 to the height of the work area, while NOM keeps its
    // design geometry: the fields are not scaled with the picture.
    QCOMPARE(f.window()->imagePanel()->height(), work.height());
    QCOMPARE(f.window()->imagePanel()->image()->height(), work.height());
    QCOMPARE(f.edit("NOM")->geometry(), QRect(184, 78, 569, 26));

    f.window()->move(30, 40);
    f.command("MAxi1")->trigger();
    QCOMPARE(f.window()->y(), 0);
    QCOMPARE(f.window()->frameGeometry().height(), 1110);
}

void TestMainWindow::configurationShowsPresentationAtCorner()
{
    ProgramFixture f;
    // Moved away first, so that 0, 0 can only come from the command. With the main window at its
    // design place, which starts at 559, the corner is free of its bars.
    f.program->options()->move(200, 150);
    f.command("Co1")->trigger();
    QCOMPARE(f.program->options()->pos(), QPoint(0, 0));
    QVERIFY(f.program->options()->isVisible());
}

void TestMainWindow::toolWindowsOnTheScreenOffTheBars_data()
{
    // The screen is 1920 x 1080; an empty place stores nothing.
    QTest::addColumn<QString>("mainPlace");
    QTest::addColumn<QPoint>("optionsAt"); // [OPTIONS] X, Y
    QTest::addColumn<QString>("historyPlace");
    QTest::addColumn<bool>("optionsStays"); // at its stored place

    // The main window's design place starts at 559, so a presentation window at 0, 0 is clear of
    // the bars and keeps its place.
    QTest::newRow("first start") << QString() << QPoint(0, 0) << QString() << true;
    // The same 0, 0 is now right over the bars, so the window has to give way.
    QTest::newRow("main window at the corner")
        << s("0:0:836:1000") << QPoint(0, 0) << QString() << false;
    QTest::newRow("over the bars further right")
        << s("100:0:836:1000") << QPoint(150, 10) << QString() << false;
    // The main window spans 100 to 936 across, so 1200 is beside the bars even though the height
    // is the same as theirs.
    QTest::newRow("beside the bars")
        << s("100:0:836:1000") << QPoint(1200, 10) << QString() << true;
    // The shortcuts would reach 1800 + 157 = 1957 across and 1000 + 316 = 1316 down, past 1920 x
    // 1080. Neither window may keep such a place.
    QTest::newRow("saved on a bigger screen")
        << QString() << QPoint(1900, 1000) << s("1800:1000:157:316") << false;
    // The presentation window, moved under the bars, does not fall on the shortcuts.
    QTest::newRow("shortcuts under the presentation")
        << s("0:0:836:1000") << QPoint(0, 0) << s("0:380:157:316") << false;
}

void TestMainWindow::toolWindowsOnTheScreenOffTheBars()
{
    QFETCH(QString, mainPlace);
    QFETCH(QPoint, optionsAt);
    QFETCH(QString, historyPlace);
    QFETCH(bool, optionsStays);
    ProgramFixture f;
    if (!mainPlace.isEmpty())
        Ini_WriteString(Exe_Name(false), s("Form1"), mainPlace);
    if (!historyPlace.isEmpty())
        Ini_WriteString(Exe_Name(false), s("form_historique"), historyPlace);
    Ini_WriteInteger(s("OPTIONS"), s("X"), optionsAt.x());
    Ini_WriteInteger(s("OPTIONS"), s("Y"), optionsAt.y());
    f.start();
    QVERIFY(f.showAndActivate());
    OptionsWindow *options = f.program->options();
    HistoryWindow *history = f.program->history();
    // The tool windows come only after the form's first paint, so the test waits for both before
    // measuring them.
    QTRY_VERIFY(options->isVisible() && history->isVisible());

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // All the rules at once: both frames whole on the screen, neither over a bar, and neither over
    // the other. They are tested together because moving a window for one rule may break another.
    const auto placed = [&] {
        return screen.contains(options->frameGeometry()) &&
               screen.contains(history->frameGeometry()) && !coversBars(options, f.window()) &&
               !coversBars(history, f.window()) &&
               !options->frameGeometry().intersects(history->frameGeometry());
    };
    QTRY_VERIFY2(placed(), qPrintable(QStringLiteral("presentation %1, shortcuts %2")
                                          .arg(Geometry_ToText(options->frameGeometry()),
                                               Geometry_ToText(history->frameGeometry()))));
    // Keeps the program from moving a window that was well placed; rows in which it has to move do
    // not state where it goes.
    if (optionsStays)
        QCOMPARE(options->frameGeometry().topLeft(), optionsAt);
    // The place kept at the close is the place given.
    const QPoint at = options->pos();
    QVERIFY(f.close());
    // The fallback -1 cannot pass for a place inside the screen, so a key that was not written is
    // noticed.
    QCOMPARE(QPoint(Ini_ReadInteger(s("OPTIONS"), s("X"), -1),
                    Ini_ReadInteger(s("OPTIONS"), s("Y"), -1)),
             at);
}

// The command sends the presentation window to the left corner even when the main window is there.
// It then has to slide under the bars: the left side stays 0, only the top changes.
void TestMainWindow::configurationKeepsPresentationOffTheBars()
{
    ProgramFixture f;
    Ini_WriteString(Exe_Name(false), s("Form1"), s("0:0:836:1000"));
    f.start();
    QVERIFY(f.showAndActivate());
    OptionsWindow *options = f.program->options();
    options->move(600, 500);
    f.command("Co1")->trigger();
    QVERIFY(options->isVisible());
    QTRY_VERIFY(!coversBars(options, f.window()));
    QCOMPARE(options->frameGeometry().left(), 0);
    QVERIFY(
        QGuiApplication::primaryScreen()->availableGeometry().contains(options->frameGeometry()));
}

void TestMainWindow::freeTextField()
{
    ProgramFixture f;
    QFont font = f.edit("NOM")->font();
    // NOM's font is changed first, so the italic found on the new field shows that it takes NOM's
    // current font and not the design one.
    font.setItalic(true);
    f.edit("NOM")->setFont(font);
    // The arguments give the number, the prefix of the name, the text, then left, top and width.
    // The name is joined with an underscore, NOUVEAU_3, and the number is also kept in the "tag"
    // property.
    f.window()->Create_CompoEdit(3, s("NOUVEAU"), s("Nouveau_3"), 205, 318, 100);
    SheetEdit *field = f.sheet()->edit(s("NOUVEAU_3"));
    QVERIFY(field);
    QCOMPARE(field->parentWidget(), static_cast<QWidget *>(f.window()->imagePanel()));
    QCOMPARE(field->text(), s("Nouveau_3"));
    QCOMPARE(field->toolTip(), s("NOUVEAU_3"));
    QCOMPARE(field->property("tag").toInt(), 3);
    QCOMPARE(field->pos(), QPoint(205, 318));
    QCOMPARE(field->width(), 100);
    QVERIFY(field->font().italic());
    QCOMPARE(field->font().family(), font.family());
    // A free text field keeps the case as typed, unlike NOM, although it takes its font from
    // there.
    QVERIFY(!field->upperCase());
    QVERIFY(field->hasBorder());
    QVERIFY(!field->threeD());
    QCOMPARE(f.sheet()->edits().last(), field);

    // A copy: a later change of NOM's font does not reach it.
    font.setPointSize(20);
    f.edit("NOM")->setFont(font);
    // NOM had 12 points when the field was made, and the 20 set since must not show here.
    QCOMPARE(field->font().pointSize(), 12);
}

void TestMainWindow::duplicateFreeTextFieldIsNotCreated()
{
    ProgramFixture f;
    f.window()->Create_CompoEdit(3, s("NOUVEAU"), s("first"), 10, 20, 100);
    // The edits known to the sheet and the panel's children are counted apart: a refused field
    // must leave neither an entry nor a stray widget on the form.
    const int count = f.sheet()->edits().size();
    const int children = f.window()->imagePanel()->children().size();
    f.window()->Create_CompoEdit(3, s("NOUVEAU"), s("second"), 50, 60, 100);
    QCOMPARE(f.dialogs->messages(),
             QStringList{s("ERR:Create_CompoEdit =>Un composant nommé NOUVEAU_3 existe déjà")});
    QCOMPARE(f.sheet()->edits().size(), count);
    QCOMPARE(f.window()->imagePanel()->children().size(), children);
    // The first field keeps its text and its place; the refused call must not have changed them on
    // its way.
    QCOMPARE(f.sheet()->edit(s("NOUVEAU_3"))->text(), s("first"));
    QCOMPARE(f.sheet()->edit(s("NOUVEAU_3"))->pos(), QPoint(10, 20));
}

void TestMainWindow::commandTable()
{
    ProgramFixture f;
    QMenuBar *bar = f.window()->menuBar();
    QStringList menus;
    for (QAction *a : bar->actions())
        menus.append(a->text());
    // The captions of the menus, each with an Alt letter of its own.
    QCOMPARE(menus, (QStringList{s("&Fichier"), s("A&cte"), s("&Editer"), s("&Afficher"),
                                 s("&Outils"), s("&?"), s("&KORVANE_MAJ")}));
    QSet<QKeySequence> mnemonics;
    // mnemonic() turns "A&cte" into Alt+C and gives an empty sequence for a caption without a
    // marked letter. A set drops duplicates, so equal sizes mean that no two menus share a letter.
    for (const QString &menu : menus)
        mnemonics.insert(QKeySequence::mnemonic(menu));
    QVERIFY(!mnemonics.contains(QKeySequence()));
    QCOMPARE(mnemonics.size(), menus.size());

    // The "&Fichier" menu in order, separators as "-".
    QStringList file;
    for (QAction *a : bar->actions().first()->menu()->actions())
        file.append(a->isSeparator() ? s("-") : a->objectName());
    QCOMPARE(file, (QStringList{s("ChargeruneImage1"), s("Configurer1"), s("Editerlimage1"),
                                s("Enregistrerlaconfiguration1"), s("-"), s("mnu_ToutEffacer"),
                                s("-"), s("Imprimer1"), s("Apercuavantimpression1"),
                                s("Epreuvesurleformulaire1"), s("Imprimerlapagedecalibrage1"),
                                s("Reglagedelimprimante1"), s("-"), s("Quitter1")}));

    struct Row
    {
        const char *name, *caption, *shortcut;
        bool checkable, visible;
    };
    // A sample of commands that differ in kind: with and without shortcut, checkable, and hidden.
    // An empty shortcut text becomes an empty key sequence, so those rows check that no key is
    // attached.
    const Row rows[] = {
        {"Configurer1", "Cadrer l'image", "Ctrl+I", false, true},
        {"Enregistrerlaconfiguration1", "Enregistrer la configuration", "Ctrl+W", false, true},
        {"mnu_ToutEffacer", "Tout effacer", "Ctrl+Y", false, true},
        {"Enregistrerlemodle1", "&Enregistrer le modèle", "Ctrl+S", false, true},
        {"mnu_VERROU", "Verrouiller/déverrouiller les champs", "", true, true},
        {"mnu_Oriente_Show", "MT: Remplacer \"envoyé\" par \"orienté\"", "", true, true},
        {"MAxi1", "Maxi", "", false, false},
        {"VariablesProgramme1", "Trace Variables", "", false, false},
        {"mnu_AideEnLigne", "&Manuel en ligne", "Ctrl+F1", false, true},
        {"Dplacerleschamps1", "Déplacer les champs", "F1", false, true},
        {"rouverunacte1", "Trouver un acte sur le site AMELI", "", false, true},
    };
    for (const Row &row : rows) {
        QAction *a = f.command(row.name);
        QVERIFY2(a, row.name);
        QCOMPARE(a->text(), s(row.caption));
        QCOMPARE(a->shortcut(), QKeySequence(s(row.shortcut)));
        QCOMPARE(a->isCheckable(), row.checkable);
        QCOMPARE(a->isVisible(), row.visible);
    }
    QVERIFY(f.command("mnu_POLICE")->font().bold());
    QCOMPARE(f.window()->commands()->submenu(Command::AMELI1)->actions().size(), 2);

    QStringList hints;
    // The hints are listed in the order of the buttons. A separator would add an empty text, so
    // the comparison also shows that there is none.
    for (QAction *a : f.window()->commands()->toolBar()->actions())
        hints.append(a->toolTip());
    QCOMPARE(hints,
             (QStringList{s("Paramètres de présentation"), s("Lancer l'impression (CTRL+P)"),
                          s("Enregistrer le modèle (CTRL+S)"),
                          s("Ouvrir un modèle de formulaire (CTRL+O)"), s("Aide en ligne")}));
    QCOMPARE(f.command("FileExit1")->toolTip(), s("Quitter"));
    QCOMPARE(f.command("FileExit1")->statusTip(), s("Quitter l'application"));
    QVERIFY(f.command("mnu_ToutEffacer")->isEnabled());
    QVERIFY(f.command("Quitter1")->isEnabled());
}

void TestMainWindow::pasteGoesToTheFocusedField()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    QGuiApplication::clipboard()->setText(s("dupont"));
    f.edit("ADRESSE")->clear();
    // The command is given no target: the focus set here decides where the text lands.
    f.edit("ADRESSE")->setFocus();
    f.command("EditPaste1")->trigger();
    // Pasted text follows the field's capitals rule too.
    QCOMPARE(f.edit("ADRESSE")->text(), s("DUPONT"));
}

// F10 has to open the first menu, not just highlight its title, and leave the field's text alone.
void TestMainWindow::f10OpensTheMenuBar()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    f.edit("NOM")->setFocus();
    QMenuBar *bar = f.window()->menuBar();
    QTest::keyClick(f.window()->windowHandle(), Qt::Key_F10);
    QCOMPARE(bar->activeAction(), bar->actions().constFirst());
    QMenu *file = bar->actions().constFirst()->menu();
    // The menu pops up a moment after the key, so the test waits for it before asking for its
    // active entry.
    QTRY_VERIFY(file->isVisible());
    // On its first entry, which Return then runs.
    QCOMPARE(file->activeAction(), f.command("ChargeruneImage1"));
    QCOMPARE(f.edit("NOM")->text(), s("TARTAMPION HUGUETTE"));
}

// A screen reader has only the accessible name to tell fields apart, so each needs a name in plain
// words, a description, and no name used twice across edits, dates and their buttons.
void TestMainWindow::fieldsAreNamedForScreenReaders()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    f.window()->Create_CompoEdit(2, s("NOUVEAU"), s("Nouveau_2"), 10, 20, 100);
    QSet<QString> names;
    // The checks return from this lambda only, so after a failure the loops go on and report the
    // other fields as well.
    const auto check = [&names](QWidget *widget, const QString &field) {
        QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(widget);
        QVERIFY2(shown, qPrintable(field));
        const QString name = shown->text(QAccessible::Name);
        // The internal object name would be read out as a code, and the hint about the space bar
        // is the same for the tick fields: neither can serve as a name.
        QVERIFY2(!name.isEmpty() && name != field && !name.contains(s("BARRE ESPACE")),
                 qPrintable(field + s(": ") + name));
        QVERIFY2(!shown->text(QAccessible::Description).isEmpty(), qPrintable(field));
        QVERIFY2(!names.contains(name), qPrintable(field + s(": ") + name));
        names.insert(name);
    };
    for (SheetEdit *edit : f.sheet()->edits())
        check(edit, edit->objectName());
    QCOMPARE(f.edit("NOM")->accessibleName(), s("Nom et prénom du patient"));
    QCOMPARE(f.edit("NOUVEAU_2")->accessibleName(), s("Champ texte n° 2"));
    QCOMPARE(f.edit("COCHE_MALADIE")->accessibleName(), s("Case « maladie »"));
    for (DateEdit *date : f.sheet()->dateEdits()) {
        date->show();
        // The text and its calendar button, each named after the date.
        QCOMPARE(date->lineEdit()->accessibleName(), date->accessibleName());
        check(date->lineEdit(), date->objectName());
        QVERIFY(date->button());
        check(date->button(), date->objectName() + s(" button"));
        // The button's name holds that of its date, yet cannot equal it, since check() refuses a
        // name already seen.
        QVERIFY2(date->button()->accessibleName().contains(date->accessibleName()),
                 qPrintable(date->button()->accessibleName()));
    }
    QCOMPARE(f.sheet()->dateEdit(s("DDN"))->accessibleName(), s("Date de naissance"));
    QCOMPARE(f.sheet()->list(s("LISTE_VILLES"))->accessibleName(), s("Liste des villes"));
}

// Makes the application object the widgets need and runs the slots. The class is declared in a
// source file and not in a header, so the generated moc code has to be included after it.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
