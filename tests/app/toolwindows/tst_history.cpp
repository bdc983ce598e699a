/*
 * Runs the program against the fixture's home folder and checks the window of act shortcuts: what
 * a double click reopens, how its list file is read and written back, and when its place and
 * visibility are stored. Tests that need prepared settings or list files write them first and then
 * start the program again, or show it for the first time, because that is when they are read. They
 * then act through the real widgets and commands, and compare fields, caption, recorded dialogs
 * and file contents. The two program-end tests run an event loop, since what they check happens as
 * the loop ends.
 */
#include "app/commands.h"
#include "app/mainwindow.h"
#include "app/toolwindows/historywindow.h"
#include "app/toolwindows/optionswindow.h"
#include "core/appinfo.h"
#include "core/ini.h"
#include "programfixture.h"
#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"
#include "testfiles.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QLocale>
#include <QTest>
#include <QTimer>

namespace {

// Decodes as UTF-8 whatever the machine's locale, so that accented literals compare equal to the
// program's texts.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Compared character for character with the message shown: the double space before "la base" and
// the CR LF count.
const char kNotDefined[] = "Cet acte n'est plus correctement défini dans  la base\r\n"
                           "Veuillez le resélectionner par le menu général \"ACTE/Choisir\" "
                           "(CTRL+O)";

// Looked up at each call, so that no list pointer is kept across a stop() and start().
QListWidget *shortcuts(const ProgramFixture &f)
{
    return f.program->history()->list();
}

QStringList items(const ProgramFixture &f)
{
    QStringList texts;
    for (int i = 0; i < shortcuts(f)->count(); ++i)
        texts.append(shortcuts(f)->item(i)->text());
    return texts;
}

// Double-clicks the item with that text, as the user does.
void doubleClickItem(const ProgramFixture &f, const QString &text)
{
    QListWidget *list = shortcuts(f);
    // If several entries have this text, the first is the one clicked.
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    // A failure here returns from this helper only: the test is marked as failed, but its
    // remaining lines still run.
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    const QPoint at = list->visualItemRect(found.constFirst()).center();
    // visualItemRect() gives viewport coordinates, so the events go to the viewport and not to the
    // list itself. The single click comes first, as in a real double click, and selects the item.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests, so that code asking for the default locale gets French on
    // whichever machine they run.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void reopen_data();
    void reopen();
    void doubleClickOnNoItem();
    void handEditedHistoryFile();
    void shownAtStart_data();
    void shownAtStart();
    void positionRestoredAndSavedAtClose();
    void programEndDoesNotSaveThePosition();
    void programEndWiredBeforeTheToolWindowsSavesNothingOfThem();
    void menuShowsTheWindow();
};

void TestHistory::reopen_data()
{
    QTest::addColumn<QString>("item");      // the line of HISTORIQUE.TXT
    QTest::addColumn<QString>("tableKey");  // its key in the act table; empty: none
    QTest::addColumn<QString>("modelFile"); // the path recorded, in the models folder
    QTest::addColumn<QString>("chosenInDialog");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("acte1");
    QTest::addColumn<QString>("maladie");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("recorded") << s("CV") << s("CV") << s("CV.TXT") << QString() << s("CV.TXT@CV")
                              << s("VISITE") << QString() << QStringList();
    // The act is found in the table without regard to case. In the caption the file part is
    // upper-cased, while the act keeps the list's spelling: cv.txt and cv give CV.TXT@cv.
    QTest::newRow("table key in another case")
        << s("cv") << s("CV") << s("cv.txt") << QString() << s("CV.TXT@cv") << s("VISITE")
        << QString() << QStringList();
    // This file is not created. The reopen still counts: the caption names it, ACTE_1 is emptied,
    // and COCHE_MALADIE gets its X because no model ticks COCHE_MATERNITE instead.
    QTest::newRow("deleted model file") << s("CV") << s("CV") << s("GONE.TXT") << QString()
                                        << s("GONE.TXT@CV") << QString() << s("X") << QStringList();
    // Cancelling leaves the sheet and the caption as they were, so ACTE_1 keeps the AVANT typed by
    // the test.
    QTest::newRow("not in the act table, dialog cancelled")
        << s("CV") << QString() << QString() << QString() << s("FEUILLE_DE_SOIN_MEDECIN@CS")
        << s("AVANT") << s("X") << QStringList{s(kNotDefined)};
    // A model chosen in the dialog fills the sheet and changes the act part of the caption to CV;
    // the part before the @ stays.
    QTest::newRow("not in the act table, model chosen")
        << s("CV") << QString() << QString() << s("CV.TXT") << s("FEUILLE_DE_SOIN_MEDECIN@CV")
        << s("VISITE") << QString() << QStringList{s(kNotDefined)};
}

void TestHistory::reopen()
{
    QFETCH(QString, item);
    QFETCH(QString, tableKey);
    QFETCH(QString, modelFile);
    QFETCH(QString, chosenInDialog);
    QFETCH(QString, caption);
    QFETCH(QString, acte1);
    QFETCH(QString, maladie);
    QFETCH(QStringList, messages);

    ProgramFixture f;
    const QString models = f.home.file(s("feuille_de_soin_medecin/"));
    // TARIF_2 is missing from the model on purpose: the 9 typed there later must be cleared by a
    // load, not replaced.
    WriteBytes(models + s("CV.TXT"), "[ACTES]\r\nACTE_1=VISITE\r\n[TARIFS]\r\nTARIF_1=30\r\n"
                                     "[COCHES]\r\nCOCHE_MATERNITE=X\r\n[NOTE]\r\nVISIBLE=1\r\n");
    // The name differs from the first only by case, so the row that records cv.txt finds a file
    // even where the file system tells case apart.
    WriteBytes(models + s("cv.txt"),
               "[ACTES]\r\nACTE_1=VISITE\r\n[COCHES]\r\nCOCHE_MATERNITE=X\r\n");
    if (!tableKey.isEmpty())
        Ini_WriteString(s("ACTES"), tableKey, models + modelFile);
    WriteBytes(f.home.file(s("HISTORIQUE.TXT")), item.toUtf8() + "\r\n");
    f.stop();
    f.start();
    QVERIFY(f.showAndActivate());
    QCOMPARE(items(f), QStringList{item});

    // ACTE_1 and TARIF_2 belong to the act and are replaced by a reopen. NOM and DDN belong to the
    // patient and must come through unchanged in each row.
    f.edit("ACTE_1")->setText(s("AVANT"));
    f.edit("TARIF_2")->setText(s("9"));
    f.edit("NOM")->setText(s("DUPONT"));
    f.sheet()->dateEdit(s("DDN"))->setText(s("03/04/1985"));
    // Taken after the typing and just before the double click, so that a difference later can come
    // only from the reopen.
    const QByteArray settings = ReadBytes(f.home.settingsFile());
    if (!chosenInDialog.isEmpty())
        f.dialogs->fileAnswers = {models + chosenInDialog};

    doubleClickItem(f, item);
    QCOMPARE(f.dialogs->messages(), messages);
    QCOMPARE(f.window()->windowTitle(), caption);
    // Holds in each row: the current act becomes the item even when the dialog is cancelled and
    // the caption still ends in CS.
    QCOMPARE(f.window()->paths().ACTE_COURANT, item);
    QCOMPARE(f.edit("ACTE_1")->text(), acte1);
    QCOMPARE(f.edit("COCHE_MALADIE")->text(), maladie);
    QCOMPARE(f.edit("COCHE_ACCES")->text(), s("X"));
    QCOMPARE(f.edit("NOM")->text(), s("DUPONT"));
    QCOMPARE(f.sheet()->dateEdit(s("DDN"))->text(), s("03/04/1985"));
    QCOMPARE(items(f), QStringList{item});
    if (!messages.isEmpty()) {
        // The message, then the load dialog, as Ctrl+O opens it.
        QCOMPARE(f.dialogs->shown.size(), 2);
        QCOMPARE(f.dialogs->shown[1].kind, s("open"));
    }
    if (chosenInDialog.isEmpty()) {
        QCOMPARE(ReadBytes(f.home.settingsFile()), settings); // a reopen writes nothing
        // The 9 survives only the cancelled dialog. A recorded act clears it, even when its model
        // file is gone.
        if (!messages.isEmpty())
            QCOMPARE(f.edit("TARIF_2")->text(), s("9"));
        else
            QCOMPARE(f.edit("TARIF_2")->text(), QString());
    } else {
        // Choosing a model records its path under the act's key, so the next double click would
        // find it without asking.
        QCOMPARE(Ini_ReadString(s("ACTES"), s("CV"), QString()),
                 QDir::toNativeSeparators(models + chosenInDialog));
    }
}

void TestHistory::doubleClickOnNoItem()
{
    ProgramFixture f;
    // CV is in the act table, so an unwanted reopen would show no message but would empty ACTE_1,
    // as for a deleted model file. AVANT still standing at the end rules that out.
    Ini_WriteString(s("ACTES"), s("CV"), f.home.file(s("CV.TXT")));
    QVERIFY(f.showAndActivate());
    QListWidget *list = shortcuts(f);
    list->addItem(s("CV"));
    f.edit("ACTE_1")->setText(s("AVANT"));
    QAction *open = f.program->history()->findChild<QAction *>(s("Acte_Ouvre"));
    QVERIFY(open);
    open->trigger(); // no selection yet
    // A point 30 pixels under the only item, on the empty part of the viewport.
    const QPoint below(10, list->visualItemRect(list->item(0)).bottom() + 30);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    list->clear();
    open->trigger();
    QVERIFY(f.dialogs->shown.isEmpty());
    QCOMPARE(f.edit("ACTE_1")->text(), s("AVANT"));
    QCOMPARE(f.window()->windowTitle(), s("FEUILLE_DE_SOIN_MEDECIN@CS"));
}

void TestHistory::handEditedHistoryFile()
{
    ProgramFixture f;
    const QString file = f.home.file(s("HISTORIQUE.TXT"));
    // Mixes CR LF, LF alone and CR alone, with a UTF-8 mark, a blank line and two spellings of
    // alpha. That makes seven entries: the blank line counts as one, the final line end does not.
    WriteBytes(file, "\xEF\xBB\xBFzona\r\nAlpha\r\n\r\nbeta\nalpha\rÉvry\r\nCS\r\n");
    f.stop();
    f.start();
    QVERIFY(items(f).isEmpty()); // read at the first showing
    QVERIFY(f.showAndActivate());
    QCOMPARE(items(f), (QStringList{QString(), s("Alpha"), s("alpha"), s("beta"), s("CS"),
                                    s("Évry"), s("zona")}));
    // The add-if-absent of a load finds the duplicate without case.
    WriteBytes(f.home.file(s("feuille_de_soin_medecin/ALPHA.TXT")), "");
    WriteBytes(f.home.file(s("feuille_de_soin_medecin/Delta.TXT")), "");
    // One answer for each run of the command below. ALPHA matches the listed Alpha and passes
    // silently; Delta is new and gives the one message.
    f.dialogs->fileAnswers = {f.home.file(s("feuille_de_soin_medecin/ALPHA.TXT")),
                              f.home.file(s("feuille_de_soin_medecin/Delta.TXT"))};
    f.window()->commands()->run(Command::OPEN_Modele);
    f.window()->commands()->run(Command::OPEN_Modele);
    QCOMPARE(f.dialogs->messages(), QStringList{s("\"Delta\" ajouté à la liste")});
    QCOMPARE(items(f), (QStringList{QString(), s("Alpha"), s("alpha"), s("beta"), s("CS"),
                                    s("Delta"), s("Évry"), s("zona")}));

    // Written back by the layout save, in the list's order and the file's encoding.
    f.window()->commands()->run(Command::INI_SAVE);
    // The mark is kept and each line end becomes CR LF. The empty entry sorts first, hence the CR
    // LF right after the mark.
    QCOMPARE(
        ReadBytes(file),
        QByteArray("\xEF\xBB\xBF\r\nAlpha\r\nalpha\r\nbeta\r\nCS\r\nDelta\r\nÉvry\r\nzona\r\n"));
}

void TestHistory::shownAtStart_data()
{
    QTest::addColumn<QString>("affiche"); // empty: absent
    QTest::addColumn<bool>("shown");
    // With no stored value the window is shown, the same as for 1.
    QTest::newRow("absent") << QString() << true;
    QTest::newRow("on") << s("1") << true;
    QTest::newRow("off") << s("0") << false;
}

void TestHistory::shownAtStart()
{
    QFETCH(QString, affiche);
    QFETCH(bool, shown);
    ProgramFixture f;
    if (!affiche.isEmpty())
        Ini_WriteString(s("HISTORIQUE"), s("AFFICHE"), affiche);
    f.stop();
    f.start();
    QVERIFY(f.program->history()->isHidden()); // created hidden
    QVERIFY(f.showAndActivate());
    QCOMPARE(f.program->history()->isVisible(), shown);
}

void TestHistory::positionRestoredAndSavedAtClose()
{
    ProgramFixture f;
    QCOMPARE(f.program->history()->size(), QSize(157, 316));
    // The stored form is x:y:width:height, here place 300, 200 and size 170 by 330.
    Ini_WriteString(Exe_Name(false), s("form_historique"), s("300:200:170:330"));
    f.stop();
    f.start();
    HistoryWindow *history = f.program->history();
    QCOMPARE(history->pos(), QPoint(300, 200));
    QCOMPARE(history->size(), QSize(170, 330));

    history->show();
    QVERIFY(QTest::qWaitForWindowExposed(history));
    history->move(40, 50);
    QVERIFY(history->close());
    QVERIFY(history->isHidden());
    // The frame's place and size, as they were restored: the window system's decorations
    // are inside them.
    QCOMPARE(history->frameGeometry().size(), QSize(170, 330));
    QCOMPARE(Ini_ReadString(Exe_Name(false), s("form_historique"), QString()), s("40:50:170:330"));
}

void TestHistory::programEndDoesNotSaveThePosition()
{
    // The program ends as the real one does: the main window's close, then Qt's closing of
    // every window still open.
    ProgramFixture f;
    Ini_WriteString(Exe_Name(false), s("form_historique"), s("300:200:170:330"));
    f.start();
    QVERIFY(f.showAndActivate());
    HistoryWindow *history = f.program->history();
    QVERIFY(history->isVisible());
    // Moved away from the stored place, so that a save at the program's end would show as 40:50 in
    // the settings.
    history->move(40, 50);
    // As the program's entry wires it: the main window's close ends the event loop.
    QObject::connect(f.window(), &MainWindow::closed, qApp, &QCoreApplication::quit);
    QApplication::setQuitOnLastWindowClosed(false);
    // Fires once exec() is running; a quit asked for before the loop starts would have no effect.
    QTimer::singleShot(0, f.window(), [&f] { f.close(); });
    // Ends the loop after five seconds if the close has not, so that the test cannot hang.
    QTimer::singleShot(5000, qApp, &QCoreApplication::quit);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(history->isHidden());
    QCOMPARE(Ini_ReadString(Exe_Name(false), s("form_historique"), QString()),
             s("300:200:170:330"));
}

void TestHistory::programEndWiredBeforeTheToolWindowsSavesNothingOfThem()
{
    // As at a real start: the run's end is wired first, the tool windows are made once the
    // form shows.
    ProgramFixture f;
    Ini_WriteString(Exe_Name(false), s("form_historique"), s("300:200:170:330"));
    f.start();
    // Must come before the window is shown: the order of the two is what this test is about.
    f.program->endRunWithMainWindow();
    QVERIFY(f.showAndActivate());
    HistoryWindow *history = f.program->history();
    QVERIFY(history->isVisible());
    QVERIFY(f.program->options()->isVisible());
    // Moved once the loop runs, as a user does, after the window system's own placement.
    QPoint moved;
    // The place is noted inside the loop, before the close. If the close does not end the run, the
    // inner timer makes exec() return 1 and the check on 0 fails.
    QTimer::singleShot(0, f.window(), [&f, history, &moved] {
        history->move(40, 50);
        moved = history->pos();
        f.close();
        // Reached only when the close did not end the run.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
    });
    QCOMPARE(QApplication::exec(), 0);
    // Proves that the move took effect; without it, an unchanged setting would say nothing about
    // saving.
    QCOMPARE(moved, QPoint(40, 50));
    QCOMPARE(Ini_ReadString(Exe_Name(false), s("form_historique"), QString()),
             s("300:200:170:330"));
    // Closing the presentation window by itself writes AUTO, so getting the default back shows
    // that it saved nothing either.
    QCOMPARE(Ini_ReadString(s("OPTIONS"), s("AUTO"), s("absent")), s("absent"));
    QVERIFY(f.dialogs->messages().isEmpty());
}

void TestHistory::menuShowsTheWindow()
{
    ProgramFixture f;
    // No restart is needed: the setting is read when the main window is first shown.
    Ini_WriteBool(s("HISTORIQUE"), s("AFFICHE"), false);
    QVERIFY(f.showAndActivate());
    QVERIFY(f.program->history()->isHidden());
    QVERIFY(f.command("Historique1")->isEnabled());
    f.command("Historique1")->trigger();
    QVERIFY(f.program->history()->isVisible());
    QVERIFY(f.dialogs->shown.isEmpty());
}

// The Q_OBJECT class is declared in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(TestHistory)
#include "tst_history.moc"
