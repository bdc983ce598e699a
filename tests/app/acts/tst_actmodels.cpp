/*
 * Drives the whole program through saving and loading act models, then checks the model file, the
 * form fields, the stamp note, the window title, the history list and the settings file. Each test
 * builds its own ProgramFixture and fills the form or writes a model file. It queues the paths the
 * file dialogs will answer in `fileAnswers` before running the command, because the dialog opens
 * during that run. What the user would have seen is read back from `dialogs->shown` and
 * `dialogs->messages()`, so these are cleared between two steps of one test.
 */
#include "app/acts/actmodels.h"
#include "app/commands.h"
#include "app/mainwindow.h"
#include "app/toolwindows/historywindow.h"
#include "core/ini.h"
#include "programfixture.h"
#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"
#include "testfiles.h"

#include <QDir>
#include <QListWidget>
#include <QTest>
#include <cerrno>

namespace {

// The literals hold accented letters, so they are decoded as UTF-8 before they are compared with
// the program's texts.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

const QString kFilter = QStringLiteral("texte (*.txt);;ini (*.ini);;Tous (*.*)");

// Ends with a slash: the tests append a file name directly, and a load before any model was chosen
// must offer exactly this text.
QString modelsFolder(const ProgramFixture &f)
{
    return f.home.file(s("feuille_de_soin_medecin/"));
}

QStringList historyItems(const ProgramFixture &f)
{
    QStringList items;
    QListWidget *list = f.program->history()->list();
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

// The act values the model holds, as "NAME=text" joined by "|".
QString actValues(const ProgramFixture &f)
{
    QStringList values;
    for (const char *name :
         {"ACTE_1", "ACTE_2", "ACTE_3", "ACTE_4", "CCAM_1", "CCAM_2", "TARIF_1", "TARIF_2",
          "TARIF_3", "TARIF_4", "MONTANT_TOTAL", "COCHE_MALADIE", "COCHE_MATERNITE", "COCHE_ACCES",
          "COCHE_NP_COMP", "COCHE_NP_OBLIGAT", "COCHE_ALD_0", "COCHE_ALD_1"}) {
        // Empty fields are left out, so an expected string names the filled ones only, in the
        // order of this list. A field that should have been emptied but was not shows up as an
        // extra part.
        const QString text = f.edit(name)->text();
        if (!text.isEmpty())
            values.append(s(name) + QLatin1Char('=') + text);
    }
    return values.join(QLatin1Char('|'));
}

// Puts the form in the state that kSavedModel describes, so the two must change together.
// COCHE_MALADIE and COCHE_ALD_0 are not set here, yet the saved file must hold them empty beside
// their ticked counterparts.
void fillActs(ProgramFixture &f)
{
    f.edit("ACTE_1")->setText(s("CS"));
    f.edit("ACTE_2")->setText(s("MCS"));
    f.edit("CCAM_1")->setText(s("YYYY010"));
    f.edit("TARIF_1")->setText(s("25,00"));
    f.edit("TARIF_2")->setText(s("5"));
    f.edit("MONTANT_TOTAL")->setText(s("30,00"));
    f.edit("COCHE_MATERNITE")->setText(s("X"));
    f.edit("COCHE_ACCES")->clear();
    // Lower case on purpose to the check: the file must hold "x" as typed, not a normalised "X".
    f.edit("COCHE_NP_COMP")->setText(s("x"));
    f.edit("COCHE_ALD_1")->setText(s("X"));
    f.edit("COCHE_ALD_TYPE")->setText(s("X")); // not part of a model
    StampLabel *note = f.sheet()->note();
    note->show();
    note->setText(s("GRATUIT"));
    // Two different numbers, so that swapped coordinates would show: x 123 is saved as LEFT and y
    // 456 as TOP.
    note->move(123, 456);
}

// The exact bytes expected after fillActs, with CRLF line ends. Empty fields are written as keys
// without a value, and that matters for the ticks: a missing COCHE_ACCES loads as X, while an
// empty one loads as empty. The MONTANT_TOTAL field is stored under the shorter key TOTAL.
const char kSavedModel[] = "[ACTES]\r\n"
                           "ACTE_1=CS\r\n"
                           "ACTE_2=MCS\r\n"
                           "ACTE_3=\r\n"
                           "ACTE_4=\r\n"
                           "CCAM_1=YYYY010\r\n"
                           "CCAM_2=\r\n"
                           "[TARIFS]\r\n"
                           "TARIF_1=25,00\r\n"
                           "TARIF_2=5\r\n"
                           "TARIF_3=\r\n"
                           "TARIF_4=\r\n"
                           "TOTAL=30,00\r\n"
                           "[COCHES]\r\n"
                           "COCHE_MALADIE=\r\n"
                           "COCHE_MATERNITE=X\r\n"
                           "COCHE_ACCES=\r\n"
                           "COCHE_NP_COMP=x\r\n"
                           "COCHE_NP_OBLIGAT=\r\n"
                           "COCHE_ALD_0=\r\n"
                           "COCHE_ALD_1=X\r\n"
                           "[NOTE]\r\n"
                           "VISIBLE=1\r\n"
                           "TEXTE=GRATUIT\r\n"
                           "TOP=456\r\n"
                           "LEFT=123\r\n";

} // namespace

// Qt Test runs a slot once for each row of the slot that has the same name plus `_data`. As the
// fixture is a local of the test function, no row sees the form or settings left by another.
class TestActModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveThenLoad();
    void saveOverAFileWithOtherLines();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void loadSameNameInAnotherCase();
    void loadedValues_data();
    void loadedValues();
    void modelThatCannotBeWritten_data();
    void modelThatCannotBeWritten();
    void dialogAtStartWhenTheOptionIsOn();
    void actNamesTheShortcutsCanHold_data();
    void actNamesTheShortcutsCanHold();
};

// Saves under a name other than the current act's, CV against CS, so that the checks can tell
// whether saving or loading changed the current act.
void TestActModels::saveThenLoad()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    fillActs(f);
    const QString model = modelsFolder(f) + s("CV.TXT");
    f.dialogs->fileAnswers = {model};
    // The shortcut goes through the window as a key press, which is why the window was shown and
    // activated first; tests that run the command directly can skip that.
    QTest::keyClick(f.window(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs->shown.size(), 1);
    QCOMPARE(f.dialogs->shown[0].kind, s("save"));
    QCOMPARE(f.dialogs->shown[0].text, s("Enregistrer le modèle d'acte sous ..."));
    // The recorded detail is the proposed path, the filter and the default suffix, one to a line.
    QCOMPARE(f.dialogs->shown[0].detail, modelsFolder(f) + s("CS.TXT\n") + kFilter + s("\nTXT"));
    QCOMPARE(ReadBytes(model), QByteArray(kSavedModel));
    // A save makes nothing current.
    QCOMPARE(f.window()->windowTitle(), s("FEUILLE_DE_SOIN_MEDECIN@CS"));
    QCOMPARE(f.window()->paths().ACTE_COURANT, s("CS"));
    QVERIFY(historyItems(f).isEmpty());
    // The default "absent" comes back only when the key is missing, so this proves that no CV
    // entry was written, not even an empty one.
    QCOMPARE(Ini_ReadString(s("ACTES"), s("CV"), s("absent")), s("absent"));

    // Taken before the form is erased, as the reference for what the load must bring back.
    const QString saved = actValues(f);
    f.window()->commands()->run(Command::mnu_ToutEffacer);
    f.sheet()->note()->hide();
    // The note is hidden and moved away so that its later state can only come from the file. NOM
    // and DDG are filled next for the opposite reason: a load must leave them alone.
    f.sheet()->note()->move(5, 6);
    f.edit("NOM")->setText(s("DUPONT"));
    f.sheet()->dateEdit(s("DDG"))->setText(s("01/02/2026"));
    f.dialogs->clear();
    f.dialogs->fileAnswers = {model};
    QTest::keyClick(f.window(), Qt::Key_O, Qt::ControlModifier);
    // The file dialog comes first, then the message that the act was added to the list.
    QCOMPARE(f.dialogs->shown.size(), 2);
    QCOMPARE(f.dialogs->shown[0].kind, s("open"));
    QCOMPARE(f.dialogs->shown[0].text, s("Choisir un Modèle d'Acte pour ce formulaire ..."));
    QCOMPARE(f.dialogs->shown[0].detail,
             modelsFolder(f) + QLatin1Char('\n') + kFilter + s("\nTXT"));
    QCOMPARE(f.dialogs->messages(), QStringList{s("\"CV\" ajouté à la liste")});

    QCOMPARE(actValues(f), saved);
    // It was ticked at the save and erased since; as the model does not carry it, the load leaves
    // it empty.
    QCOMPARE(f.edit("COCHE_ALD_TYPE")->text(), QString());
    QCOMPARE(f.edit("NOM")->text(), s("DUPONT"));
    QCOMPARE(f.sheet()->dateEdit(s("DDG"))->text(), s("01/02/2026"));
    // These two fields follow the ticks just loaded: DDG shows with COCHE_MATERNITE ticked,
    // MEDECIN with COCHE_ACCES empty.
    QVERIFY(!f.sheet()->dateEdit(s("DDG"))->isHidden());
    QVERIFY(!f.edit("MEDECIN")->isHidden());
    const StampLabel *note = f.sheet()->note();
    QVERIFY(!note->isHidden());
    QCOMPARE(note->text(), s("GRATUIT"));
    QCOMPARE(note->pos(), QPoint(123, 456));
    QCOMPARE(f.window()->windowTitle(), s("FEUILLE_DE_SOIN_MEDECIN@CV"));
    QCOMPARE(f.window()->paths().ACTE_COURANT, s("CV"));
    QCOMPARE(historyItems(f), QStringList{s("CV")});
    QCOMPARE(Ini_ReadString(s("ACTES"), s("CV"), QString()), QDir::toNativeSeparators(model));

    // The next load offers that file; loading it again says nothing.
    f.dialogs->clear();
    f.dialogs->fileAnswers = {model};
    f.window()->commands()->run(Command::OPEN_Modele);
    // Only the file dialog: a second message would make this 2.
    QCOMPARE(f.dialogs->shown.size(), 1);
    QCOMPARE(f.dialogs->shown[0].detail, model + QLatin1Char('\n') + kFilter + s("\nTXT"));
    QCOMPARE(historyItems(f), QStringList{s("CV")});
}

void TestActModels::saveOverAFileWithOtherLines()
{
    ProgramFixture f;
    fillActs(f);
    const QString model = modelsFolder(f) + s("CS.TXT");
    // The section and key are spelled in lower case here, and foreign lines surround them, to
    // check that a save matches names without regard to case and edits the file rather than
    // rewriting it.
    WriteBytes(model, "; mon modèle\r\n"
                      "[AUTRE]\r\n"
                      "CLE=valeur\r\n"
                      "[actes]\r\n"
                      "acte_1=ANCIEN\r\n"
                      "REMARQUE=gardée\r\n"
                      "\r\n"
                      "[NOTE]\r\n"
                      "ANGLE=45\r\n");
    f.dialogs->fileAnswers = {model};
    f.window()->commands()->run(Command::SAVE_MODELE);
    QVERIFY(f.dialogs->messages().isEmpty());
    const QByteArray bytes = ReadBytes(model);
    // The old value is replaced in its place under its old spelling, `acte_1=CS`. Keys the section
    // lacked follow its last line, REMARQUE, before the blank line.
    QVERIFY2(bytes.startsWith("; mon modèle\r\n[AUTRE]\r\nCLE=valeur\r\n[actes]\r\nacte_1=CS\r\n"
                              "REMARQUE=gardée\r\nACTE_2=MCS\r\n"),
             bytes.constData());
    QVERIFY2(bytes.contains("[NOTE]\r\nANGLE=45\r\nVISIBLE=1\r\n"), bytes.constData());
    // Both spellings are counted together: a second section added in upper case would give 2.
    QCOMPARE(bytes.count("[ACTES]") + bytes.count("[actes]"), 1);
    QCOMPARE(Ini_ReadString(s("TARIFS"), s("TOTAL"), QString(), model), s("30,00"));
    QCOMPARE(Ini_ReadString(s("AUTRE"), s("CLE"), QString(), model), s("valeur"));
}

void TestActModels::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("save") << s("SAVE_MODELE");
    QTest::newRow("load") << s("OPEN_Modele");
}

void TestActModels::cancelChangesNothing()
{
    QFETCH(QString, command);
    ProgramFixture f;
    fillActs(f);
    const QByteArray settings = ReadBytes(f.home.settingsFile());
    const QString values = actValues(f);
    // No answer was queued, so the file dialog comes back cancelled.
    f.window()->commands()->run(CommandNamed(command).value());
    QCOMPARE(f.dialogs->shown.size(), 1); // the dialog, cancelled
    QCOMPARE(QDir(modelsFolder(f)).entryList(QDir::Files), QStringList());
    QCOMPARE(ReadBytes(f.home.settingsFile()), settings);
    QCOMPARE(actValues(f), values);
    QCOMPARE(f.window()->windowTitle(), s("FEUILLE_DE_SOIN_MEDECIN@CS"));
    QCOMPARE(f.window()->paths().ACTE_COURANT, s("CS"));
    QVERIFY(historyItems(f).isEmpty());
}

// Needs a file system that tells CS.TXT from cs.txt; elsewhere the second write would replace the
// first file. The two loads take the two answers in order.
void TestActModels::loadSameNameInAnotherCase()
{
    ProgramFixture f;
    const QString upper = modelsFolder(f) + s("CS.TXT");
    const QString lower = modelsFolder(f) + s("cs.txt");
    WriteBytes(upper, "[ACTES]\r\nACTE_1=G\r\n");
    WriteBytes(lower, "[ACTES]\r\nACTE_1=C\r\n");
    f.dialogs->fileAnswers = {upper, lower};
    f.window()->commands()->run(Command::OPEN_Modele);
    f.window()->commands()->run(Command::OPEN_Modele);
    // One message for two loads: the second name is recognised as the act already listed.
    QCOMPARE(f.dialogs->messages(), QStringList{s("\"CS\" ajouté à la liste")});
    QCOMPARE(historyItems(f), QStringList{s("CS")});
    QCOMPARE(f.edit("ACTE_1")->text(), s("C"));
    QCOMPARE(f.window()->paths().ACTE_COURANT, s("cs"));
    QCOMPARE(f.window()->windowTitle(), s("FEUILLE_DE_SOIN_MEDECIN@cs"));
    // One entry of the act table, under its first spelling, with the new path.
    const QByteArray settings = ReadBytes(f.home.settingsFile());
    QCOMPARE(settings.count("[ACTES]\r\n"), 1);
    QVERIFY2(settings.contains("\r\nCS=" + QDir::toNativeSeparators(lower).toUtf8() + "\r\n"),
             settings.constData());
    // This search is case-sensitive, so it finds only a second entry under the new spelling.
    QVERIFY2(!settings.contains("cs="), settings.constData());
}

void TestActModels::loadedValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("ddg");
    QTest::addColumn<bool>("medecin");
    QTest::addColumn<bool>("noteShown");
    QTest::addColumn<QString>("noteText");
    QTest::addColumn<QPoint>("notePos");

    // What a load gives when the file has no tick keys. The form was filled with other ticks
    // beforehand, so these values show that missing keys reset the form instead of keeping it.
    const QString defaults = s("COCHE_MALADIE=X|COCHE_ACCES=X|COCHE_ALD_0=X");
    // Must equal the place loadedValues gives the note before loading; rows expecting it check
    // that the note did not move.
    const QPoint before(50, 60);
    // A null array tells loadedValues to write no file at all. The load still goes through with
    // the defaults, and the note takes the text DUPLICATA.
    QTest::newRow("missing file") << QByteArray() << defaults << false << false << false
                                  << s("DUPLICATA") << before;
    QTest::newRow("none of the keys") << QByteArray("[ACTES]\r\nAUTRE=1\r\n") << defaults << false
                                      << false << false << s("DUPLICATA") << before;
    QTest::newRow("both of a pair ticked: the last read wins")
        << QByteArray("[COCHES]\r\nCOCHE_MALADIE=X\r\nCOCHE_MATERNITE=X\r\n"
                      "COCHE_ALD_0=X\r\nCOCHE_ALD_1=X\r\n")
        << s("COCHE_MATERNITE=X|COCHE_ACCES=X|COCHE_ALD_1=X") << true << false << false
        << s("DUPLICATA") << before;
    QTest::newRow("ticks saved empty stay empty")
        << QByteArray("[COCHES]\r\nCOCHE_MALADIE=\r\nCOCHE_MATERNITE=X\r\nCOCHE_ACCES=\r\n")
        << s("COCHE_MATERNITE=X|COCHE_ALD_0=X") << true << true << false << s("DUPLICATA")
        << before;
    // The total is not worked out again from the tariffs: 10 and 99 both stay.
    QTest::newRow("total stored as it is") << QByteArray("[TARIFS]\r\nTARIF_1=10\r\nTOTAL=99\r\n")
                                           << s("TARIF_1=10|MONTANT_TOTAL=99|") + defaults << false
                                           << false << false << s("DUPLICATA") << before;
    // VISIBLE=-1 counts as shown, and a TEXTE that is present but empty gives an empty note, where
    // a missing one gives DUPLICATA.
    QTest::newRow("stamp") << QByteArray("[NOTE]\r\nVISIBLE=-1\r\nTEXTE=\r\nTOP=300\r\nLEFT=7\r\n")
                           << defaults << false << false << true << QString() << QPoint(7, 300);
    // Each coordinate stands alone: LEFT=12 is applied, while the unreadable TOP leaves y at 60.
    QTest::newRow("stamp place of letters")
        << QByteArray("[NOTE]\r\nVISIBLE=1\r\nTOP=abc\r\nLEFT=12\r\n") << defaults << false << false
        << true << s("DUPLICATA") << QPoint(12, 60);
    QTest::newRow("VISIBLE not an integer")
        << QByteArray("[NOTE]\r\nVISIBLE=oui\r\nLEFT=x\r\n") << defaults << false << false << false
        << s("DUPLICATA") << before;

    // Repeatable bytes starting 11, 48, 85. As 37 is odd, the sequence passes through all 256 byte
    // values before repeating, so 8192 bytes hold each one 32 times, line ends and zeros included.
    QByteArray garbage;
    for (int i = 0; i < 8192; ++i)
        garbage.append(char((i * 37 + 11) % 256));
    QTest::newRow("binary garbage")
        << garbage << defaults << false << false << false << s("DUPLICATA") << before;

    const QByteArray longText(100000, 'A');
    QTest::newRow("values of 100 000 characters")
        << QByteArray("[ACTES]\r\nACTE_1=" + longText + "\r\n[NOTE]\r\nTEXTE=" + longText + "\r\n")
        << s("ACTE_1=") + QString::fromLatin1(longText) + QLatin1Char('|') + defaults << false
        << false << false << QString::fromLatin1(longText) << before;
}

// The form is filled before the load, so each expected value has to replace or survive something
// already there.
void TestActModels::loadedValues()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, values);
    QFETCH(bool, ddg);
    QFETCH(bool, medecin);
    QFETCH(bool, noteShown);
    QFETCH(QString, noteText);
    QFETCH(QPoint, notePos);
    ProgramFixture f;
    fillActs(f);
    f.edit("NOM")->setText(s("DUPONT"));
    f.sheet()->note()->move(50, 60);
    const QString model = modelsFolder(f) + s("MODELE.TXT");
    if (!file.isNull())
        WriteBytes(model, file);
    f.dialogs->fileAnswers = {model};
    f.window()->commands()->run(Command::OPEN_Modele);
    QCOMPARE(f.dialogs->messages(), QStringList{s("\"MODELE\" ajouté à la liste")});
    QCOMPARE(actValues(f), values);
    // isHidden() tells the field's own state; isVisible() would also depend on the window being
    // shown.
    QCOMPARE(!f.sheet()->dateEdit(s("DDG"))->isHidden(), ddg);
    QCOMPARE(!f.edit("MEDECIN")->isHidden(), medecin);
    const StampLabel *note = f.sheet()->note();
    QCOMPARE(!note->isHidden(), noteShown);
    QCOMPARE(note->text(), noteText);
    QCOMPARE(note->pos(), notePos);
    QCOMPARE(f.edit("NOM")->text(), s("DUPONT"));
    QCOMPARE(f.edit("COCHE_ALD_TYPE")->text(), s("X"));
    // The act is entered in the table for every row, even when the file does not exist.
    QCOMPARE(Ini_ReadString(s("ACTES"), s("MODELE"), QString()), QDir::toNativeSeparators(model));
}

void TestActModels::modelThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder")
        << s("absent/CS.TXT") << WriteReason("le dossier n'existe pas", ENOENT);
    QTest::newRow("a folder") << s("DOSSIER") << WriteReason("c'est un dossier", EISDIR);
}

void TestActModels::modelThatCannotBeWritten()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    ProgramFixture f;
    // Made for both rows, though only the second uses it as the path to write to.
    QDir(modelsFolder(f)).mkdir(s("DOSSIER"));
    const QString path = modelsFolder(f) + name;
    f.dialogs->fileAnswers = {path};
    f.window()->commands()->run(Command::SAVE_MODELE);
    QCOMPARE(f.dialogs->messages(),
             QStringList{s("Impossible d'écrire dans ") + QDir::toNativeSeparators(path) + reason});
    // Asks for a file rather than for existence, since DOSSIER does exist as a folder.
    QVERIFY(!QFileInfo(path).isFile());
    QCOMPARE(QDir(modelsFolder(f)).entryList(QDir::Files), QStringList());
}

void TestActModels::dialogAtStartWhenTheOptionIsOn()
{
    ProgramFixture f;
    // Triggering toggles the option; the close and second start that follow check that it was
    // kept.
    f.command("chk_OpenActe")->trigger();
    f.edit("ACTE_1")->setText(s("C2"));
    QVERIFY(f.close());
    f.start();
    QVERIFY(f.dialogs->shown.isEmpty()); // not before the first showing
    QVERIFY(f.showAndActivate());
    QCOMPARE(f.dialogs->shown.size(), 1);
    QCOMPARE(f.dialogs->shown[0].kind, s("open"));
    // Cancelled: the values the layout load restored stay.
    QCOMPARE(f.edit("ACTE_1")->text(), s("C2"));
    QCOMPARE(f.window()->windowTitle(), s("FEUILLE_DE_SOIN_MEDECIN@CS"));
}

// The class is declared in a source file, so its moc output is included here. The functions
// defined after it are still slots of the same class.
QTEST_MAIN(TestActModels)
#include "tst_actmodels.moc"

// The act table keeps the name as a key of the settings file: a name that cannot be read
// back as a key is refused at save, and a file of that name loads without a shortcut.
void TestActModels::actNamesTheShortcutsCanHold_data()
{
    QTest::addColumn<QString>("act");
    QTest::addColumn<bool>("held");
    // Read back, this line would split at the first equals sign, giving the key CS instead of the
    // whole name.
    QTest::newRow("equals sign") << s("CS=2") << false;
    QTest::newRow("opening bracket first") << s("[CS]") << false;
    QTest::newRow("semicolon first") << s(";CS") << false;
    // A leading blank does not hide the bracket, so the first character that is not blank decides.
    QTest::newRow("bracket after a blank") << s(" [CS") << false;
    QTest::newRow("bracket and semicolon inside") << s("CS [nuit]; dimanche") << true;
    QTest::newRow("hash first") << s("#CS") << true;
}

void TestActModels::actNamesTheShortcutsCanHold()
{
    QFETCH(QString, act);
    QFETCH(bool, held);
    const QString rule = s("un nom d'acte ne doit ni contenir \"=\" ni commencer par \"[\" ou "
                           "\";\".");
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    fillActs(f);
    const QString model = modelsFolder(f) + act + s(".TXT");
    f.dialogs->fileAnswers = {model};
    f.window()->commands()->run(Command::SAVE_MODELE);
    if (held) {
        QVERIFY(f.dialogs->messages().isEmpty());
        QCOMPARE(ReadBytes(model), QByteArray(kSavedModel));
    } else {
        QCOMPARE(f.dialogs->messages(),
                 QStringList{s("Le modèle \"") + act + s("\" n'a pas été enregistré : ") + rule});
        QVERIFY(!QFileInfo::exists(model));
        WriteBytes(model, kSavedModel); // a file named so by hand
    }
    // Taken after the save attempt and before the load, so that the comparison below covers the
    // load alone.
    const QByteArray settings = ReadBytes(Ini_FileName());

    const QString saved = actValues(f);
    f.window()->commands()->run(Command::mnu_ToutEffacer);
    f.dialogs->clear();
    f.dialogs->fileAnswers = {model};
    f.window()->commands()->run(Command::OPEN_Modele);
    QCOMPARE(actValues(f), saved);
    // The act becomes current whether or not a shortcut could be kept for it.
    QCOMPARE(f.window()->paths().ACTE_COURANT, act);
    if (!held) {
        QCOMPARE(f.dialogs->messages(),
                 QStringList{s("Le modèle \"") + act +
                             s("\" est chargé, mais n'est pas ajouté aux \"Raccourcis\" : ") +
                             rule});
        QVERIFY(historyItems(f).isEmpty());
        QCOMPARE(ReadBytes(Ini_FileName()), settings);
        return;
    }
    // Reopened from the shortcut, the name finds its file.
    QCOMPARE(historyItems(f), QStringList{act});
    // Erased again so that the values compared at the end can only come from this reopening. No
    // file answer is queued for it: the path has to come from the act table.
    f.window()->commands()->run(Command::mnu_ToutEffacer);
    f.dialogs->clear();
    QListWidget *list = f.program->history()->list();
    list->setCurrentRow(0);
    f.program->history()->Acte_OuvreExecute();
    QVERIFY(f.dialogs->messages().isEmpty());
    QCOMPARE(actValues(f), saved);
}
