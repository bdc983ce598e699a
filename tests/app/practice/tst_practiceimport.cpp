// The import of the practice program's patient into the sheet and the write-back of the
// social-security number at close, through the whole program.
#include "app/commands.h"
#include "app/mainwindow.h"
#include "app/practice/practiceimport.h"
#include "core/clock.h"
#include "core/ini.h"
#include "damagedjet.h"
#include "document/sheetdocument.h"
#include "practicedb/mdbpracticesource.h"
#include "practicedb/sqlmodule.h"
#include "programfixture.h"
#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sqlitedriver.h"
#include "testfiles.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <utility>

namespace {

// Literals in this test carry accents such as "é" and "Œ", so they are decoded as UTF-8; the
// comparisons with dialog texts and field contents depend on it.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

const QString kNotFound = s("KORVANE.MDB non trouvé");
const QString kCannotConnect = s("Connexion à la Base \"KORVANE.MDB\" impossible");
const QString kRetry = s("Réessayer");
const QString kCloseAnyway = s("Fermer sans enregistrer");

// Gives the opening of the message, up to the point where the driver's reason follows, so callers
// compare it with startsWith and check the rest on its own.
QString notStored(const QString &number)
{
    return s("Le numéro de sécurité sociale \"") + number +
           s("\" n'a pas été enregistré dans la base \"KORVANE.MDB\" du cabinet.\nRaison : ");
}

// Unlike notStored(), this is the complete message: no driver reason is part of it, and the Jet
// test compares it for equality.
QString readOnly(const QString &number)
{
    return s("La base \"KORVANE.MDB\" du cabinet ne peut être que lue sur ce système : le "
             "numéro de sécurité sociale \"") +
           number + s("\" n'y a pas été enregistré.\n\nIl reste sur la feuille de soins.");
}

// `name` is the patient's line of the question, last name and first name joined by a space. For a
// code without a row it is that single space, so the question still appears with a blank line.
QString confirmation(const QString &name)
{
    return s("ATTENTION vous allez Remplacer toutes les données administratives de cette "
             "fiche\rPar les données du patient actuellement en cours de consultation dans "
             "KORVANE\r\r") +
           name + s("\r\rVoulez vous continuer ?");
}

// Runs `work` on its own connection to an SQLite file.
void withDatabase(const QString &path, const std::function<void(QSqlDatabase &)> &work)
{
    // The connection has a name of its own, so it can be open beside the program's connection and
    // the one Lock holds. Calls must not be nested, since they would share the name.
    const QString name = s("test-practice");
    {
        // The handle lives in an inner block because QSqlDatabase::removeDatabase() expects that
        // no QSqlDatabase or query still uses the connection. `work` must therefore keep no copy
        // of `db` once it returns.
        QSqlDatabase db = QSqlDatabase::addDatabase(s("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Values are bound in order to the "?" marks, so quotes and semicolons in them stay data. An
// invalid QVariant is stored as NULL, which is how patient 8 gets a row with nothing but a name.
void exec(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    QVERIFY2(query.prepare(sql), qPrintable(query.lastError().text()));
    for (const QVariant &value : values)
        query.addBindValue(value);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

// A practice program beside the test's application folder: its Windows folder holds
// "korvane.ini", and an SQLite patient database named as the practice program names its
// Jet file.
struct PracticeFixture : ProgramFixture
{
    // Stands for the practice program's Windows folder. Each fixture makes a fresh one, so the
    // settings, the open patient and the database of one row cannot reach the next.
    QTemporaryDir windows;

    QString settingsFile() const { return windows.filePath(s("korvane.ini")); }
    QString databasePath() const { return windows.filePath(s("KORVANE.MDB")); }

    // Writes the path under [BASES] in the practice program's settings. It has to be done before
    // the program starts; naming a file does not create it, which missingDatabaseFile() relies on.
    void nameDatabase(const QString &path) const
    {
        Ini_WriteString(s("BASES"), s("CheminBaseEasy"), path, settingsFile());
    }
    // Sets the patient the practice program is said to have open. The entry is read again at each
    // import, so a test may call this between two imports; without the entry the import takes code
    // 5.
    void openPatient(const QString &code) const
    {
        Ini_WriteString(s("MRU"), s("PATIENT"), code, settingsFile());
    }

    // Either table can be left out to make the connection fail part way. Leaving out the pregnancy
    // table still gives a usable patient table, leaving out the patient table does not.
    void createDatabase(bool patients = true, bool pregnancies = true) const
    {
        withDatabase(databasePath(), [&](QSqlDatabase &db) {
            if (patients) {
                exec(db, s("CREATE TABLE [GLB PATIENT] ([CODE PATIENT] INTEGER PRIMARY KEY, "
                           "NOM TEXT, PRENOM TEXT, [DATE NAISSANCE] DATE, [NUMERO SECURITE "
                           "SOCIAL] TEXT, MEMO TEXT, ADRESSE TEXT, [CODE POSTAL] TEXT, VILLE "
                           "TEXT, [TEL DOMICILE] TEXT, [TEL AUTRE] TEXT)"));
                const QString insert =
                    s("INSERT INTO [GLB PATIENT] ([CODE PATIENT], NOM, PRENOM, [DATE NAISSANCE], "
                      "[NUMERO SECURITE SOCIAL], ADRESSE, [CODE POSTAL], VILLE) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
                // This row sorts before patient 5, so an import that took the first row instead of
                // the row with the default code would show AVANT and fail the tests.
                exec(db, insert,
                     {3, s("AVANT"), s("Anne"), s("1970-06-30"), s("2700675000003"),
                      s("1 rue Haute"), s("13001"), s("MARSEILLE")});
                // The default patient. The address has two lines, to check that the line break
                // becomes " - " on the sheet.
                exec(db, insert,
                     {5, s("DUPONT"), s("Jeanne"), s("1985-03-12"), s("2850375123456"),
                      s("12 rue des Lilas\r\n2e étage"), s("75011"), s("PARIS")});
                // The number is an input mask that was left unfilled. The import must treat it as
                // no number and leave MATRICULE empty.
                exec(db, insert,
                     {7, s("MARTIN"), s("Paul"), s("1990-01-02"), s("_ __ __ __"),
                      s("3 place Nette"), s("69001"), s("LYON")});
                // Quotes, a semicolon and a comment mark in the name check that it passes through
                // the import unharmed; the NULL columns check that missing values come out as
                // empty texts.
                exec(db, insert,
                     {8, s("O'BRIEN"), s("Jo \"Jo\"; --"), QVariant(), QVariant(), QVariant(),
                      QVariant(), QVariant()});
            }
            if (pregnancies) {
                exec(db, s("CREATE TABLE [SA GROSSESSE] ([CODE PATIENT] INTEGER, [DATE DERNIERES "
                           "REGLES] DATE, [DATE CONCEPTION] DATE)"));
                exec(db, s("INSERT INTO [SA GROSSESSE] VALUES (5, '2025-12-01', '2025-12-15')"));
            }
        });
    }

    // Every patient row, in code order, for comparisons before and after.
    QStringList rows() const
    {
        // Each row becomes its column values joined by "|", with the code first.
        // writeBackOnlyTheConfirmedRow() finds a row by the prefix "5|", so the code must stay the
        // first column.
        QStringList result;
        withDatabase(databasePath(), [&](QSqlDatabase &db) {
            QSqlQuery query(db);
            QVERIFY(query.exec(s("SELECT * FROM [GLB PATIENT] ORDER BY [CODE PATIENT]")));
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i)
                    values.append(query.value(i).toString());
                result.append(values.join(QLatin1Char('|')));
            }
        });
        return result;
    }

    // Reads the stored number through a separate connection, so it sees what was really written to
    // the file. It fails when the code has no row, and cannot be used while a Lock is held.
    QString numberOf(int code) const
    {
        QString number;
        withDatabase(databasePath(), [&](QSqlDatabase &db) {
            QSqlQuery query(db);
            query.prepare(s("SELECT [NUMERO SECURITE SOCIAL] FROM [GLB PATIENT] WHERE [CODE "
                            "PATIENT] = ?"));
            query.addBindValue(code);
            // next() is part of the check: a query that runs but finds no row would otherwise give
            // an empty number, which looks like a patient without one.
            QVERIFY(query.exec() && query.next());
            number = query.value(0).toString();
        });
        return number;
    }

    // Starts the program again with the practice program's Windows folder in its settings.
    void startWithPractice(bool autoImport = false)
    {
        // Without a file argument these two writes go to the program's own settings, not to
        // "korvane.ini". They come before start() because the folder and the automatic import are
        // looked up as the program starts.
        Ini_WriteString(s("KORVANE"), s("DOSSIER_WINDOWS"), windows.path());
        Ini_WriteBool(s("OPTIONS"), s("AUTO_KORVANE"), autoImport);
        start();
    }

    // A database with its patients, named in the practice settings file, and the program
    // started on it: an SQLite file, or a copy of the Jet file kept with the tests (the
    // same patients, and one more: 12).
    void startConnected(bool autoImport = false, bool jet = false)
    {
        // Both kinds of database are put under the same "KORVANE.MDB" path with the same settings,
        // so the file name gives the program no hint of which one it opens.
        if (jet)
            WriteBytes(databasePath(),
                       ReadBytes(QStringLiteral(SORELANE_TEST_DATA "/korvane-jet4.mdb")));
        else
            createDatabase();
        nameDatabase(databasePath());
        startWithPractice(autoImport);
    }
    QByteArray databaseBytes() const { return ReadBytes(databasePath()); }

    bool importEnabled() const { return command("mnu_KORVANE")->isEnabled(); }
    // The answer is queued first because the question is asked inside trigger(). When the database
    // fails before the question, the answer is not used up by that import.
    void import(bool answer)
    {
        dialogs->confirmAnswers.append(answer);
        command("mnu_KORVANE")->trigger();
    }

    // The sheet's fields that the import may touch and a few it may not.
    QStringList sheetTexts() const
    {
        // The order is fixed: importFillsTheSheet() compares against a list in this same order,
        // with the birth date last. A field added here needs its value in that list and in
        // fillSheet().
        QStringList texts;
        for (const char *name : {"NOM", "MATRICULE", "ADRESSE", "VILLE", "ASSURE",
                                 "ASSURE_MATRICULE", "ACTE_1", "CPAM", "TARIF_1"})
            texts.append(edit(name)->text());
        texts.append(sheet()->dateEdit(s("DDN"))->text());
        return texts;
    }
    // Changes the name and number but leaves the birth date alone. That is why typing another
    // patient over the imported one is reported as a changed name only.
    void typePatient(const char *name, const char *number) const
    {
        edit("NOM")->setText(s(name));
        edit("MATRICULE")->setText(s(number));
    }
    // Gives each field its own name as text, so a comparison shows which fields the import
    // replaced, which it emptied and which it left. ACTE_1, for example, must still read "ACTE_1"
    // afterwards.
    void fillSheet() const
    {
        for (const char *name : {"NOM", "MATRICULE", "ADRESSE", "VILLE", "ASSURE",
                                 "ASSURE_MATRICULE", "ACTE_1", "CPAM", "TARIF_1"})
            edit(name)->setText(QString::fromLatin1(name));
        // The date field has a mask, so it gets a real date instead of its name. It belongs to
        // none of the patients, so a date left over from before the import shows.
        sheet()->dateEdit(s("DDN"))->setText(s("01/01/2001"));
    }
};

// A second program holding the SQLite database: an exclusive transaction until released.
struct Lock
{
    // Also tells whether the lock is still held: release() empties it, so a second release, as
    // from the destructor after an explicit call, does nothing.
    QString name = s("test-lock");
    explicit Lock(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(s("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // In SQLite's default journal mode an exclusive transaction keeps other connections from
        // reading as well as writing, so the same lock serves the import tests and the write-back
        // tests.
        QVERIFY2(query.exec(s("BEGIN EXCLUSIVE")), qPrintable(query.lastError().text()));
    }
    void release()
    {
        if (name.isEmpty())
            return;
        {
            // Passing false fetches the connection without opening it again. The handle and the
            // temporary query end with this block, before the connection is removed.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            QSqlQuery(db).exec(s("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        name.clear();
    }
    ~Lock() { release(); }
};

// Makes an SQLite file one that SQLite may read but not write (a newer write format).
void makeReadOnly(const QString &path)
{
    // The whole file is read, changed and written back, so this must run before the program has
    // the database open.
    QByteArray bytes = ReadBytes(path);
    // Byte 18 of an SQLite header is the write version, and byte 19, left alone, the read version.
    // Marking the file this way does not depend on file permissions, which a privileged user would
    // pass over.
    bytes[18] = 3;
    WriteBytes(path, bytes);
}

} // namespace

// Each test builds its own PracticeFixture, so program, settings and database start afresh for
// every data row. Failures are looked for in the recorded dialogs, whose answers are queued
// beforehand, so no test waits for a person.
class TestPracticeImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both folders come from the build and are set through calls that belong to no single program
    // object, so once before the first test is enough for all the programs started here.
    void initTestCase()
    {
        SqlModule_SetFolders({QStringLiteral(SORELANE_SQL_MODULE_DIR)});
        MdbPracticeSource::setProgramFolders({QStringLiteral(SORELANE_JET_PROGRAM_DIR)});
    }
    // A fixed day keeps the results the same whenever the tests run.
    void init() { SetTodayForTests(QDate(2026, 3, 12)); }
    void cleanup() { SetTodayForTests(QDate()); }

    void importFillsTheSheet_data();
    void importFillsTheSheet();
    void cancelChangesNothing();
    void writeBackOnlyTheConfirmedRow_data();
    void writeBackOnlyTheConfirmedRow();
    void automaticImportAtStart_data();
    void automaticImportAtStart();
    void connectsOnceTheWindowIsDrawn_data();
    void connectsOnceTheWindowIsDrawn();
    void missingDatabaseFile();
    void noPracticeDatabase_data();
    void noPracticeDatabase();
    void connectionFailures_data();
    void connectionFailures();
    void databaseLostWhileRunning();
    void importRecoversAfterALock();
    void importAfterALockAtStart();
    void writeBackOnlyWhileTheSheetShowsThePatient_data();
    void writeBackOnlyWhileTheSheetShowsThePatient();
    void failedWriteBackAsks_data();
    void failedWriteBackAsks();
    void jetDatabaseIsReadOnly_data();
    void jetDatabaseIsReadOnly();
    void birthDateThatIsNoDate();
};

void TestPracticeImport::importFillsTheSheet_data()
{
    // NOM and ADRESSE turn what they are given to capitals.
    QTest::addColumn<bool>("jet");     // the Jet file through the MDBTools library, or SQLite
    QTest::addColumn<QString>("open"); // [MRU] PATIENT, empty: absent
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("question"); // the name line of the question
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ddn");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("city");

    // In the order of the columns after `code`: question, name, birth date, number, address, city.
    // The question shows the name as stored, while the sheet shows it in capitals; the city is the
    // postal code, a space and the town.
    const QStringList dupont = {s("DUPONT Jeanne"),
                                s("DUPONT JEANNE"),
                                s("12/03/1985"),
                                s("2850375123456"),
                                s("12 RUE DES LILAS - 2E ÉTAGE"),
                                s("75011 PARIS")};
    for (const bool jet : {false, true}) {
        // Starts a row with its tag and the `jet` column filled in, and returns it so that the
        // remaining columns can be streamed after it. The prefix keeps the tags of the two passes
        // apart.
        const auto row = [jet](const char *tag) -> QTestData & {
            return QTest::newRow((QByteArray(jet ? "Jet: " : "SQLite: ") + tag).constData()) << jet;
        };
        row("no open patient: code 5") << QString() << 5 << dupont[0] << dupont[1] << dupont[2]
                                       << dupont[3] << dupont[4] << dupont[5];
        // The mask "_ __ __ __" stored for patient 7 must reach the sheet as an empty number, and
        // an address without a line break must get no " - ".
        row("unfilled number, one-line address")
            << s("7") << 7 << s("MARTIN Paul") << s("MARTIN PAUL") << s("02/01/1990") << QString()
            << s("3 PLACE NETTE") << s("69001 LYON");
        // With neither postal code nor town, the space that joins them is still there, so the city
        // field reads " " and not an empty text.
        row("quotes in the name, nothing else known")
            << s("8") << 8 << s("O'BRIEN Jo \"Jo\"; --") << s("O'BRIEN JO \"JO\"; --") << QString()
            << QString() << QString() << s(" ");
        // A code without a row is no error: the question is asked with a blank name, and
        // confirming it empties the identity fields. The patient code becomes 99 all the same.
        row("no such patient") << s("99") << 99 << s(" ") << s(" ") << QString() << QString()
                               << QString() << s(" ");
        // Not an integer: the default code, and nothing of the text reaches the database.
        row("SQL as patient") << s("7 OR 1=1; DROP TABLE [GLB PATIENT]") << 5 << dupont[0]
                              << dupont[1] << dupont[2] << dupont[3] << dupont[4] << dupont[5];
        // Patient 12 exists only in the Jet file, so the SQLite pass has no such row. It checks
        // letters such as "Œ" and the typographic apostrophe, and a 29 February.
        if (jet)
            row("characters beyond Latin-1")
                << s("12") << 12 << s("LŒUVRE Zoé") << s("LŒUVRE ZOÉ") << s("29/02/1940")
                << s("2400275000012") << s("CHEMIN DE L’ŒUF") << s("04000 DIGNE-LES-BAINS");
    }
}

void TestPracticeImport::importFillsTheSheet()
{
    QFETCH(bool, jet);
    QFETCH(QString, open);
    QFETCH(int, code);
    QFETCH(QString, question);
    QFETCH(QString, name);
    QFETCH(QString, ddn);
    QFETCH(QString, number);
    QFETCH(QString, address);
    QFETCH(QString, city);

    // The skips depend on the row, so a build that lacks one of the two readers still runs the
    // rows of the other.
    if (jet && !MdbPracticeSource::available())
        QSKIP("built without libmdb; tst_practicedb_connection checks the message");
    if (!jet)
        SKIP_WITHOUT_SQLITE();
    PracticeFixture f;
    // Leaving the entry out, instead of writing an empty one, is what the "no open patient" row is
    // about.
    if (!open.isEmpty())
        f.openPatient(open);
    f.startConnected(false, jet);
    QVERIFY(f.startMessages.isEmpty());
    QVERIFY(f.importEnabled());
    QCOMPARE(f.command("mnu_KORVANE")->text(), s("&KORVANE_MAJ"));
    f.fillSheet();
    // Taken after the start, so the comparison at the end covers the import alone: reading a
    // patient must not change one byte of the file.
    const QByteArray before = f.databaseBytes();

    f.import(true);
    QCOMPARE(f.dialogs->messages(), QStringList{confirmation(question)});
    // The two empty texts are ASSURE and ASSURE_MATRICULE, which the import clears, since what
    // they held belonged to the former patient. ACTE_1, CPAM and TARIF_1 keep what fillSheet() put
    // there.
    QCOMPARE(f.sheetTexts(), (QStringList{name, number, address, city, QString(), QString(),
                                          s("ACTE_1"), s("CPAM"), s("TARIF_1"), ddn}));
    QCOMPARE(f.program->database()->patient().CODE, code);
    QCOMPARE(f.databaseBytes(), before);
}

// fillSheet() leaves a number on the sheet that patient 5 does not have. A link made before the
// answer, instead of after it, would write that number to the row at close.
void TestPracticeImport::cancelChangesNothing()
{
    SKIP_WITHOUT_SQLITE();
    PracticeFixture f;
    f.startConnected();
    const QStringList before = f.rows();
    f.fillSheet();
    const QStringList sheet = f.sheetTexts();
    f.import(false);
    QCOMPARE(f.dialogs->messages(), QStringList{confirmation(s("DUPONT Jeanne"))});
    QCOMPARE(f.sheetTexts(), sheet);
    QVERIFY(f.close());
    QCOMPARE(f.rows(), before);
}

void TestPracticeImport::writeBackOnlyTheConfirmedRow_data()
{
    // Each step opens a patient in the practice program and answers the import's question.
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("written"); // 0: no row changes

    QTest::newRow("confirmed") << QStringList{s("5")} << QList<bool>{true} << 5;
    // The refused import must not move the link: the sheet still shows patient 5, so patient 5
    // gets the number.
    QTest::newRow("confirmed, then another cancelled")
        << QStringList{s("5"), s("7")} << QList<bool>{true, false} << 5;
    // A confirmed import replaces the link to the patient before it, so the number goes to patient
    // 7 and row 5 keeps its own.
    QTest::newRow("confirmed twice") << QStringList{s("5"), s("7")} << QList<bool>{true, true} << 7;
    QTest::newRow("cancelled only") << QStringList{s("5")} << QList<bool>{false} << 0;
    QTest::newRow("no import") << QStringList{} << QList<bool>{} << 0;
    // The second import links the sheet to code 99, which has no row. Nothing is written, and
    // above all the number does not fall back to patient 5.
    QTest::newRow("confirmed, then no such patient confirmed")
        << QStringList{s("5"), s("99")} << QList<bool>{true, true} << 0;
}

void TestPracticeImport::writeBackOnlyTheConfirmedRow()
{
    SKIP_WITHOUT_SQLITE();
    QFETCH(QStringList, opened);
    QFETCH(QList<bool>, answers);
    QFETCH(int, written);

    PracticeFixture f;
    f.startConnected();
    const QStringList before = f.rows();
    // The program is already running here; each round changes the open patient in the settings
    // file and the next import must notice it.
    for (int i = 0; i < opened.size(); ++i) {
        f.openPatient(opened.at(i));
        f.import(answers.at(i));
    }
    // Pasted into a statement, this text would close the string and reach other rows or the other
    // table. Bound as a value it is merely an odd number, and must be found unchanged in the row.
    const QString typed = s("1' WHERE 1=1; DROP TABLE [SA GROSSESSE]; --");
    f.edit("MATRICULE")->setText(typed);
    QVERIFY(f.close());
    QCOMPARE(f.dialogs->messages().size(), opened.size()); // the questions only

    const QStringList after = f.rows();
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        // The separator in the prefix makes the match exact, so "5|" cannot match a code such as
        // 55. With `written` 0 the prefix is "0|", which no row has, so each row must be
        // unchanged.
        if (before.at(i).startsWith(QString::number(written) + QLatin1Char('|')))
            QVERIFY(after.at(i) != before.at(i));
        else
            QCOMPARE(after.at(i), before.at(i));
    }
    if (written)
        QCOMPARE(f.numberOf(written), typed);
    // The table named in the typed text must still exist after the write-back.
    withDatabase(f.databasePath(),
                 [](QSqlDatabase &db) { QVERIFY(db.tables().contains(s("SA GROSSESSE"))); });
}

void TestPracticeImport::automaticImportAtStart_data()
{
    QTest::addColumn<bool>("autoImport");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestPracticeImport::automaticImportAtStart()
{
    SKIP_WITHOUT_SQLITE();
    QFETCH(bool, autoImport);
    PracticeFixture f;
    // The fixture starts the program without showing its window, which gives the test a moment to
    // check that the import has not asked anything yet.
    f.startConnected(autoImport);
    QVERIFY(f.dialogs->messages().isEmpty()); // not before the window shows
    QVERIFY(f.showAndActivate());
    // This test queues no answer of its own; the question and the filled name come from showing
    // the window alone, without the menu command.
    if (autoImport) {
        QCOMPARE(f.dialogs->messages(), QStringList{confirmation(s("DUPONT Jeanne"))});
        QCOMPARE(f.edit("NOM")->text(), s("DUPONT JEANNE"));
    } else {
        QVERIFY(f.dialogs->messages().isEmpty());
        QCOMPARE(f.edit("NOM")->text(), s("TARTAMPION HUGUETTE"));
    }
}

// As the program starts: the database is connected to once the window is drawn, so that a
// Jet file the MDBTools library does not survive keeps no window away; the automatic import
// waits for the connection, a failure is told with its cause and the program goes on
// without the database.
void TestPracticeImport::connectsOnceTheWindowIsDrawn_data()
{
    QTest::addColumn<QString>("kind"); // empty: the good file
    QTest::addColumn<QString>("cause");
    QTest::newRow("good file") << QString() << QString();
    QTest::newRow("loops") << s("hang") << s("le fichier ne répond pas");
    QTest::newRow("crashes") << s("crash") << s("le fichier est endommagé");
    QTest::newRow("takes the memory") << s("memory") << s("le fichier est endommagé");
}

void TestPracticeImport::connectsOnceTheWindowIsDrawn()
{
#ifdef Q_OS_WIN
    QSKIP("on Windows the Jet file is read through the Access ODBC driver, not in Wine");
#endif
    if (!MdbPracticeSource::available())
        QSKIP("built without libmdb; tst_practicedb_connection checks the message");
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    const QString good = QStringLiteral(SORELANE_TEST_DATA "/korvane-jet4.mdb");
    // Begins as the good file and is replaced when the list has a damaged file of the row's kind.
    QByteArray bytes = ReadBytes(good);
    for (const DamagedJet &file :
         DamagedJet_Files(good, QStringLiteral(SORELANE_TEST_DATA "/korvane-jet4-damaged.txt"))) {
        if (file.kind == kind) {
            bytes = file.bytes;
            break;
        }
    }
    // Guards the test itself: were a kind missing from the list, the loop would leave the good
    // bytes in place and the row would run on an undamaged file.
    QCOMPARE(bytes == ReadBytes(good), kind.isEmpty());
    PracticeFixture f;
    WriteBytes(f.databasePath(), bytes);
    f.nameDatabase(f.databasePath());
    // The steps of startConnected() are done by hand here, because the file may be a damaged one
    // and the start must leave the connection until the window is drawn.
    Ini_WriteString(s("KORVANE"), s("DOSSIER_WINDOWS"), f.windows.path());
    Ini_WriteBool(s("OPTIONS"), s("AUTO_KORVANE"), true);
    f.start(PracticeStart::OnceDrawn);
    QVERIFY(f.startMessages.isEmpty());
    // Pending and not connected are two separate states: the connection has not been tried yet, so
    // nothing has failed and no message may have been shown.
    QVERIFY(f.program->database()->isPending());
    QVERIFY(!f.program->database()->isConnected());

    // Serves the question of the good file. With a damaged file no question is asked and the
    // answer stays unused.
    f.dialogs->confirmAnswers.append(true);
    QVERIFY(f.showAndActivate());
    // Returns at the first message. The long limit leaves time for the program to give up on a
    // file that makes the reader loop.
    QVERIFY(QTest::qWaitFor([&] { return !f.dialogs->messages().isEmpty(); }, 20000));
    QVERIFY(!f.program->database()->isPending());
    if (kind.isEmpty()) {
        QCOMPARE(f.dialogs->messages(), QStringList{confirmation(s("DUPONT Jeanne"))});
        QCOMPARE(f.edit("NOM")->text(), s("DUPONT JEANNE"));
    } else {
        // Exactly one dialog: the connection error. A second one would mean that the automatic
        // import had gone on without a database.
        QCOMPARE(f.dialogs->shown.size(), 1);
        QCOMPARE(f.dialogs->shown.at(0).kind, s("error"));
        QVERIFY2(f.dialogs->shown.at(0).text.startsWith(kCannotConnect + s(" : ") + cause +
                                                        s(".\nRaison : ")),
                 qPrintable(f.dialogs->shown.at(0).text));
        QVERIFY(!f.program->database()->isConnected());
        QVERIFY(!f.importEnabled());
        QCOMPARE(f.edit("NOM")->text(), s("TARTAMPION HUGUETTE"));
    }
    // Emptied so that the check after close() sees the messages of closing alone. The imported
    // number was not changed, so there is nothing to store or to ask.
    f.dialogs->clear();
    QVERIFY(f.close());
    QVERIFY(f.dialogs->messages().isEmpty());
}

// A settings file that names a database which is not there is told in the window title instead of
// a dialog. Automatic import is on, to show that it stays silent too. No SQLite driver is needed,
// as no database is opened.
void TestPracticeImport::missingDatabaseFile()
{
    PracticeFixture f;
    f.nameDatabase(f.windows.filePath(s("ailleurs/KORVANE.MDB")));
    f.startWithPractice(true);
    QVERIFY(f.startMessages.isEmpty());
    QCOMPARE(f.window()->windowTitle(), kNotFound);
    QVERIFY(!f.importEnabled());
    QVERIFY(!f.program->database()->isConnected());

    QVERIFY(f.showAndActivate());
    QVERIFY(f.dialogs->messages().isEmpty()); // no automatic import
    QCOMPARE(f.window()->windowTitle(), kNotFound);
    QVERIFY(f.close());
    QVERIFY(f.dialogs->messages().isEmpty());
    // SQLite creates a missing file when asked to open it for writing, so the program must find
    // out that the file is absent without leaving one behind.
    QVERIFY(!QFile::exists(f.windows.filePath(s("ailleurs/KORVANE.MDB"))));
}

void TestPracticeImport::noPracticeDatabase_data()
{
    QTest::addColumn<bool>("folderSet");
    QTest::addColumn<bool>("settingsFile");
    QTest::addColumn<bool>("databaseNamed");
    QTest::newRow("no Windows folder set") << false << true << true;
    // `databaseNamed` has to be false here, because naming a database would create the very
    // settings file this row does without.
    QTest::newRow("no korvane.ini") << true << false << false;
    QTest::newRow("no database named") << true << true << false;
}

void TestPracticeImport::noPracticeDatabase()
{
    SKIP_WITHOUT_SQLITE();
    QFETCH(bool, folderSet);
    QFETCH(bool, settingsFile);
    QFETCH(bool, databaseNamed);
    PracticeFixture f;
    // The database lies in the folder in all three rows, so the program must not pick it up by
    // itself: it counts only when the settings lead to it.
    f.createDatabase();
    if (settingsFile)
        f.openPatient(s("5"));
    if (databaseNamed)
        f.nameDatabase(f.databasePath());
    // The other branch turns on automatic import without giving the folder, so the row differs
    // from the rest by that one setting.
    if (folderSet) {
        f.startWithPractice(true);
    } else {
        Ini_WriteBool(s("OPTIONS"), s("AUTO_KORVANE"), true);
        f.start();
    }
    QVERIFY(f.startMessages.isEmpty());
    // The usual title, not the "non trouvé" one: a sheet used without the practice program is a
    // normal case and gets neither message nor mark.
    QCOMPARE(f.window()->windowTitle(), s("FEUILLE_DE_SOIN_MEDECIN@CS"));
    QVERIFY(!f.importEnabled());
    QVERIFY(!f.program->database()->isConnected());
    QVERIFY(f.showAndActivate());
    QVERIFY(f.close());
    QVERIFY(f.dialogs->messages().isEmpty());
}

void TestPracticeImport::connectionFailures_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: an SQLite database
    QTest::addColumn<bool>("patients");
    QTest::addColumn<bool>("pregnancies");
    QTest::addColumn<bool>("importable");

    // Just the beginning of a Jet file: enough to be taken for one, with nothing behind it to
    // read.
    QByteArray jet(64, '\0');
    // The lengths are given because the pieces contain zero bytes; without them the first literal
    // would end at its first byte and count as empty. The second piece takes positions 4 to 19,
    // its closing zero included.
    jet.replace(0, 4, QByteArray("\x00\x01\x00\x00", 4));
    jet.replace(4, 16, QByteArray("Standard Jet DB\0", 16));
    QTest::newRow("not a database") << QByteArray("KORVANE\r\n") << true << true << false;
    QTest::newRow("Jet header only") << jet << true << true << false;
    QTest::newRow("no patient table") << QByteArray() << false << true << false;
    // The patient table opened before the error and stays usable.
    QTest::newRow("no pregnancy table") << QByteArray() << true << false << true;
}

void TestPracticeImport::connectionFailures()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, patients);
    QFETCH(bool, pregnancies);
    QFETCH(bool, importable);

    // Only the rows with an empty `content` build an SQLite database; the others write their bytes
    // to the file and run without the driver.
    if (content.isEmpty())
        SKIP_WITHOUT_SQLITE();
    PracticeFixture f;
    if (content.isEmpty()) {
        f.createDatabase(patients, pregnancies);
    } else {
        QFile file(f.databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    f.nameDatabase(f.databasePath());
    f.startWithPractice();
    // The cause follows; tst_practicedb_connection checks each.
    QCOMPARE(f.startMessages.size(), 1);
    QVERIFY2(f.startMessages.at(0).startsWith(kCannotConnect + s(" : ")),
             qPrintable(f.startMessages.at(0)));
    // The command follows the connection: it is enabled in the one row where the patient table
    // could be opened, even though that row was told of an error as well.
    QCOMPARE(f.program->database()->isConnected(), importable);
    QCOMPARE(f.importEnabled(), importable);
    // An enabled command must also work, so the import is carried out with the default patient.
    if (importable) {
        f.import(true);
        QCOMPARE(f.edit("NOM")->text(), s("DUPONT JEANNE"));
    }
    f.dialogs->clear();
    QVERIFY(f.close());
    QVERIFY(f.dialogs->messages().isEmpty());
}

void TestPracticeImport::databaseLostWhileRunning()
{
    SKIP_WITHOUT_SQLITE();
    PracticeFixture f;
    f.startConnected();
    f.import(true);
    // A second connection drops the table while the program keeps its own open, so the failure
    // turns up at the next read and not at the start.
    withDatabase(f.databasePath(),
                 [](QSqlDatabase &db) { exec(db, s("DROP TABLE [GLB PATIENT]")); });
    // Set after the first import, so the check after the second one can tell a sheet left alone
    // from one filled again with DUPONT.
    f.edit("NOM")->setText(s("GARDÉ"));
    f.dialogs->clear();

    // The import reports the database's error and leaves the sheet as it was.
    f.import(true);
    QCOMPARE(f.dialogs->shown.size(), 1);
    QCOMPARE(f.dialogs->shown.at(0).kind, s("error"));
    QVERIFY(f.dialogs->shown.at(0).text.contains(s("GLB PATIENT")));
    QCOMPARE(f.edit("NOM")->text(), s("GARDÉ"));

    // The sheet shows another patient now: nothing to write back, the layout is saved.
    f.dialogs->clear();
    QVERIFY(f.close());
    QVERIFY(f.dialogs->messages().isEmpty());
    // Closing saves the layout to the program's own settings even though the database has been
    // lost.
    QCOMPARE(Ini_ReadString(s("IDENTITE"), s("NOM"), QString()), s("GARDÉ"));
}

void TestPracticeImport::importRecoversAfterALock()
{
    SKIP_WITHOUT_SQLITE();
    PracticeFixture f;
    f.startConnected();
    f.fillSheet();
    const QStringList sheet = f.sheetTexts();
    // Locked after the program connected, so it is the reading of the patient that fails.
    // importAfterALockAtStart() takes the lock before the start and gets the connection message
    // instead.
    auto lock = std::make_unique<Lock>(f.databasePath());
    f.import(true);
    QCOMPARE(f.dialogs->shown.size(), 1);
    QCOMPARE(f.dialogs->shown.at(0).kind, s("error"));
    QVERIFY2(f.dialogs->shown.at(0).text.startsWith(
                 s("Lecture du patient 5 impossible dans la base \"KORVANE.MDB\"\nRaison : ")),
             qPrintable(f.dialogs->shown.at(0).text));
    // The error comes before any field is filled, so the sheet is whole and not half replaced.
    QCOMPARE(f.sheetTexts(), sheet);

    // Once the practice program lets go, every import works again.
    lock.reset();
    f.dialogs->clear();
    f.import(true);
    QCOMPARE(f.dialogs->messages(), QStringList{confirmation(s("DUPONT Jeanne"))});
    QCOMPARE(f.edit("NOM")->text(), s("DUPONT JEANNE"));
    // A second patient shows that the connection is fully back and that no result of the earlier
    // import is served again.
    f.openPatient(s("7"));
    f.import(true);
    QCOMPARE(f.edit("NOM")->text(), s("MARTIN PAUL"));
}

void TestPracticeImport::importAfterALockAtStart()
{
    SKIP_WITHOUT_SQLITE();
    PracticeFixture f;
    // The tables must be made before the lock is taken, since the lock would keep this connection
    // out too.
    f.createDatabase();
    f.nameDatabase(f.databasePath());
    auto lock = std::make_unique<Lock>(f.databasePath());
    f.startWithPractice();
    QCOMPARE(f.startMessages.size(), 1);
    QVERIFY2(f.startMessages.at(0).startsWith(
                 kCannotConnect + s(" : base occupée par un autre programme.\nRaison : ")),
             qPrintable(f.startMessages.at(0)));
    QVERIFY2(f.startMessages.at(0).endsWith(
                 s("\n\nL'import du patient reste possible : la connexion sera reprise à la "
                   "prochaine demande.")),
             qPrintable(f.startMessages.at(0)));
    // An occupied database is a passing failure, so the command stays enabled while the program is
    // not connected. The failures in connectionFailures() that leave no patient table disable it.
    QVERIFY(f.importEnabled());

    // Still held: told again, the sheet untouched, the command still there.
    f.fillSheet();
    const QStringList sheet = f.sheetTexts();
    f.dialogs->clear();
    // Each import tries the connection again. While the lock is held it ends in the same cause as
    // at the start and asks no question.
    f.import(true);
    QCOMPARE(f.dialogs->shown.size(), 1);
    QCOMPARE(f.dialogs->shown.at(0).kind, s("error"));
    QVERIFY2(f.dialogs->shown.at(0).text.startsWith(kCannotConnect +
                                                    s(" : base occupée par un autre programme.")),
             qPrintable(f.dialogs->shown.at(0).text));
    QCOMPARE(f.sheetTexts(), sheet);
    QVERIFY(f.importEnabled());

    // Let go: the import connects and fills the sheet, and its number goes back at close.
    lock.reset();
    f.dialogs->clear();
    f.import(true);
    QCOMPARE(f.dialogs->messages(), QStringList{confirmation(s("DUPONT Jeanne"))});
    QCOMPARE(f.edit("NOM")->text(), s("DUPONT JEANNE"));
    // A number other than the imported one, so that closing has something to store. It shows that
    // a connection made late serves the write-back as well as the import.
    f.edit("MATRICULE")->setText(s("2850375999999"));
    f.dialogs->clear();
    QVERIFY(f.close());
    QVERIFY(f.dialogs->messages().isEmpty());
    QCOMPARE(f.numberOf(5), s("2850375999999"));
}

void TestPracticeImport::writeBackOnlyWhileTheSheetShowsThePatient_data()
{
    // After importing patient 7, what the user does before closing. While the sheet shows
    // the patient the number is stored; once the name or the birth date differ, the close
    // says why the number is not stored, and may store it still.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("changed"); // the reason told; empty: no question
    QTest::addColumn<int>("answer");      // to the question: 0 store anyway, 1 close without
    QTest::addColumn<bool>("written");    // whether patient 7 gets the sheet's number
    const QString name = s("son nom a changé");
    const QString ddn = s("sa date de naissance a changé");
    const QString both = s("son nom et sa date de naissance ont changé");
    // No branch of the test matches this action: the number typed for nearly all the rows is the
    // whole change. The answer -1 means that no question is expected.
    QTest::newRow("number typed") << s("number") << QString() << -1 << true;
    QTest::newRow("address corrected") << s("address") << QString() << -1 << true;
    QTest::newRow("Esc, answered Cancel") << s("esc cancelled") << QString() << -1 << true;
    QTest::newRow("Esc, then the next patient typed") << s("esc") << both << 1 << false;
    // Clearing the sheet does not cut the link for good. What counts is what the sheet shows at
    // close, so the same name and birth date bring the patient back.
    QTest::newRow("Esc, then the same patient typed again")
        << s("esc same") << QString() << -1 << true;
    QTest::newRow("Tout effacer, then a number typed") << s("clear all") << name << 1 << false;
    QTest::newRow("another patient typed over") << s("other") << name << 1 << false;
    QTest::newRow("birth date changed") << s("ddn") << ddn << 1 << false;
    // The same edit as the row before with the other answer: the user may know that it is still
    // the same person, so the number can be stored after all.
    QTest::newRow("birth date corrected, stored anyway") << s("ddn") << ddn << 0 << true;
    QTest::newRow("name corrected, stored anyway") << s("name") << name << 0 << true;
    QTest::newRow("layout load replaces the identity") << s("load") << both << 1 << false;
    // The row already holds the number: nothing to store, nothing to ask.
    QTest::newRow("birth date changed, number as imported")
        << s("ddn, number kept") << QString() << -1 << false;
    // The sheet's document holds the link: once it lets go, the row is no longer known.
    QTest::newRow("link dropped by the document") << s("unlinked") << QString() << -1 << false;
}

void TestPracticeImport::writeBackOnlyWhileTheSheetShowsThePatient()
{
    SKIP_WITHOUT_SQLITE();
    QFETCH(QString, action);
    QFETCH(QString, changed);
    QFETCH(int, answer);
    QFETCH(bool, written);
    PracticeFixture f;
    f.startConnected();
    QVERIFY(f.showAndActivate());
    f.openPatient(s("7"));
    f.import(true);
    QCOMPARE(f.edit("NOM")->text(), s("MARTIN PAUL"));
    // Taken after the import and before the edits, as the state that the rows must still have when
    // nothing is to be stored.
    const QStringList before = f.rows();

    // The answer is queued before the key because the question is asked while the key is handled.
    // The focus is put on a field of the sheet first, so that Esc comes from there.
    const auto escape = [&](bool answer) {
        f.dialogs->confirmAnswers.append(answer);
        f.edit("ACTE_1")->setFocus();
        QTest::keyClick(f.window()->windowHandle(), Qt::Key_Escape);
    };
    if (action == QLatin1String("esc cancelled")) {
        escape(false);
    } else if (action == QLatin1String("esc")) {
        escape(true);
        QCOMPARE(f.edit("NOM")->text(), QString());
        f.typePatient("BERNARD LUC", "");
    } else if (action == QLatin1String("esc same")) {
        escape(true);
        f.edit("NOM")->setText(s("MARTIN PAUL"));
        // Both parts are needed: with the name alone the birth date would still differ and the
        // close would ask.
        f.sheet()->dateEdit(s("DDN"))->setText(s("02/01/1990"));
    } else if (action == QLatin1String("clear all")) {
        f.command("mnu_ToutEffacer")->trigger();
        QCOMPARE(f.edit("NOM")->text(), QString());
    } else if (action == QLatin1String("other")) {
        f.typePatient("BERNARD LUC", "");
    } else if (action.startsWith(QLatin1String("ddn"))) {
        // Matches both "ddn" and "ddn, number kept"; the two differ in whether a number is typed
        // further down.
        f.sheet()->dateEdit(s("DDN"))->setText(s("03/01/1990"));
    } else if (action == QLatin1String("name")) {
        // One added letter is enough to count as another name, which is why the user gets the
        // choice to store anyway.
        f.edit("NOM")->setText(s("MARTIN PAULE"));
    } else if (action == QLatin1String("address")) {
        f.edit("ADRESSE")->setText(s("4 PLACE NETTE"));
    } else if (action == QLatin1String("load")) {
        f.command("INI_GET")->trigger(); // the identity saved before the import
        QCOMPARE(f.edit("NOM")->text(), s("TARTAMPION HUGUETTE"));
    } else if (action == QLatin1String("unlinked")) {
        // An empty link takes the row away from the document directly, without any change to the
        // name or birth date.
        f.sheet()->document()->setIdentityLink({});
    }
    // Typed after the action, since Esc, clearing and loading would replace it. Patient 7 was
    // imported with an empty number, so this one is a change to store; the row left out keeps the
    // empty one.
    if (action != QLatin1String("ddn, number kept"))
        f.edit("MATRICULE")->setText(s("1900175000007"));
    f.dialogs->clear();
    // With -1 no answer is prepared, as no question may come.
    if (answer >= 0)
        f.dialogs->choiceAnswers = {answer};
    QVERIFY(f.close());
    if (changed.isEmpty()) {
        QCOMPARE(f.dialogs->messages(), QStringList()); // stored or not, nothing to ask
    } else {
        QCOMPARE(f.dialogs->messages(),
                 QStringList{s("Le numéro de sécurité sociale \"1900175000007\" n'est pas "
                               "enregistré pour le patient importé MARTIN PAUL : ") +
                             changed + s(" sur la feuille depuis l'import.")});
        // The dialog records its buttons one to a line. The second is the default, so simply
        // pressing Enter does not write to a row that may belong to somebody else.
        QCOMPARE(f.dialogs->shown[0].detail, s("Enregistrer quand même\nFermer sans enregistrer"));
        QCOMPARE(f.dialogs->shown[0].defaultButton, 1);
    }

    const QStringList after = f.rows();
    for (int i = 0; i < before.size(); ++i) {
        // For the written row the stored number is compared; the other rows must be the same in
        // every column.
        if (written && before.at(i).startsWith(s("7|")))
            QCOMPARE(f.numberOf(7), s("1900175000007"));
        else
            QCOMPARE(after.at(i), before.at(i));
    }
}

void TestPracticeImport::failedWriteBackAsks_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QList<int>>("answers"); // to each question: 0 retry, 1 close anyway
    QTest::addColumn<bool>("freedAtFirstQuestion");
    QTest::addColumn<QString>("reason"); // part of the driver's reason
    QTest::addColumn<bool>("stored");

    QTest::newRow("locked: close anyway")
        << s("lock") << QList<int>{1} << false << s("locked") << false;
    // The first answer tries again while the lock is still held, so a second question must follow.
    // The row shows that a failed retry asks again instead of giving up.
    QTest::newRow("locked: retry while locked, then close anyway")
        << s("lock") << QList<int>{0, 1} << false << s("locked") << false;
    QTest::newRow("locked: freed, retry")
        << s("lock") << QList<int>{0} << true << s("locked") << true;
    // With no answer prepared the dialog ends without a choice, and that must count as closing
    // without storing, not as a retry that would ask for ever.
    QTest::newRow("box closed otherwise: as close anyway")
        << s("lock") << QList<int>{} << false << s("locked") << false;
    QTest::newRow("read-only file: close anyway")
        << s("read-only") << QList<int>{1} << false << s("readonly") << false;
}

void TestPracticeImport::failedWriteBackAsks()
{
    SKIP_WITHOUT_SQLITE();
    QFETCH(QString, cause);
    QFETCH(QList<int>, answers);
    QFETCH(bool, freedAtFirstQuestion);
    QFETCH(QString, reason);
    QFETCH(bool, stored);

    PracticeFixture f;
    f.createDatabase();
    // Marked before the program starts. Reading still works, so the import succeeds and the
    // failure comes at the write-back.
    if (cause == QLatin1String("read-only"))
        makeReadOnly(f.databasePath());
    f.nameDatabase(f.databasePath());
    f.startWithPractice();
    QVERIFY(f.importEnabled());
    f.import(true);
    const QString typed = s("2850375999999");
    f.edit("MATRICULE")->setText(typed);

    // Taken after the import, which needs to read the database; from here on it stands in the way
    // of the write-back at close.
    std::unique_ptr<Lock> lock;
    if (cause == QLatin1String("lock"))
        lock = std::make_unique<Lock>(f.databasePath());
    // Runs while the question is shown, so the lock is gone by the time the answer "retry" takes
    // effect and the second attempt succeeds.
    if (freedAtFirstQuestion)
        f.dialogs->whileChoosing = [&lock] { lock.reset(); };
    // Set before clear(), which therefore has to drop the recorded dialogs and leave the prepared
    // answers in place.
    f.dialogs->choiceAnswers = answers;
    f.dialogs->clear();
    QVERIFY(f.close());
    // numberOf() below could not read a locked database. When the question has already freed the
    // lock, this does nothing.
    lock.reset();

    // One question a failed attempt, each naming the number and the driver's reason.
    const int questions = answers.isEmpty() ? 1 : int(answers.size());
    QCOMPARE(f.dialogs->shown.size(), questions);
    for (const ScriptedDialogs::Shown &shown : std::as_const(f.dialogs->shown)) {
        QCOMPARE(shown.kind, s("choose"));
        QCOMPARE(shown.detail, kRetry + QLatin1Char('\n') + kCloseAnyway);
        QVERIFY2(shown.text.startsWith(notStored(typed)), qPrintable(shown.text));
        QVERIFY2(shown.text.contains(reason), qPrintable(shown.text));
        QVERIFY(shown.text.endsWith(s("\n\nIl reste sur la feuille de soins.")));
    }
    // When nothing was stored, the row must still hold the number that createDatabase() gave
    // patient 5.
    QCOMPARE(f.numberOf(5), stored ? typed : s("2850375123456"));
    // The number stays on the sheet that the layout save kept.
    QCOMPARE(Ini_ReadString(s("IDENTITE"), s("MATRICULE"), QString()), typed);
}

void TestPracticeImport::jetDatabaseIsReadOnly_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("typed"); // empty: the number is left as imported
    QTest::addColumn<QString>("ddn");   // empty: the birth date is left as imported
    QTest::newRow("number unchanged") << s("5") << QString() << QString();
    QTest::newRow("number changed") << s("5") << s("2850375999999") << QString();
    // Patient 7 has only the unfilled mask, which is imported as an empty number; filling it in is
    // a change like any other.
    QTest::newRow("unfilled number filled in") << s("7") << s("1900169000007") << QString();
    // With both changed, the read-only message comes alone: the question whether to store for a
    // changed patient would offer something the file cannot do.
    QTest::newRow("number and birth date changed")
        << s("5") << s("2850375999999") << s("13/03/1985");
}

void TestPracticeImport::jetDatabaseIsReadOnly()
{
    QFETCH(QString, open);
    QFETCH(QString, typed);
    QFETCH(QString, ddn);
    if (!MdbPracticeSource::available())
        QSKIP("built without libmdb; tst_practicedb_connection checks the message");
    PracticeFixture f;
    f.openPatient(open);
    f.startConnected(false, true);
    QVERIFY(f.startMessages.isEmpty());
    // The bytes are compared after close, so neither the import nor the attempt to store may touch
    // the file.
    const QByteArray before = f.databaseBytes();
    f.import(true);
    if (!typed.isEmpty())
        f.edit("MATRICULE")->setText(typed);
    if (!ddn.isEmpty())
        f.sheet()->dateEdit(s("DDN"))->setText(ddn);
    f.dialogs->clear();
    QVERIFY(f.close());
    // Said once, and only when there was something to store.
    QCOMPARE(f.dialogs->messages(), typed.isEmpty() ? QStringList() : QStringList{readOnly(typed)});
    QCOMPARE(f.dialogs->shown.size(), typed.isEmpty() ? 0 : 1);
    QCOMPARE(f.databaseBytes(), before);
}

// A birth date of the database that reads as no date is not put on the sheet, where the
// date field's mask would make another of it ("19/85/0231"), and the user is told.
void TestPracticeImport::birthDateThatIsNoDate()
{
    SKIP_WITHOUT_SQLITE();
    PracticeFixture f;
    f.createDatabase();
    // 31 February has the form of a date but is none. It is set before the start, and as the date
    // is stored as text the program connects without remark and meets it at the import.
    withDatabase(f.databasePath(), [](QSqlDatabase &db) {
        exec(db, s("UPDATE [GLB PATIENT] SET [DATE NAISSANCE] = '1985-02-31' WHERE [CODE "
                   "PATIENT] = 5"));
    });
    f.nameDatabase(f.databasePath());
    f.startWithPractice();
    f.fillSheet();
    f.import(true);
    // The order matters: the question comes first, and the warning about the date follows once the
    // import has been accepted.
    QCOMPARE(f.dialogs->messages(),
             (QStringList{confirmation(s("DUPONT Jeanne")),
                          s("La date de naissance du patient dans la base \"KORVANE.MDB\", "
                            "\"1985-02-31\", n'est pas une date : elle n'est pas reportée sur la "
                            "feuille de soins.")}));
    // Empty, and not the "01/01/2001" from fillSheet(): keeping the old date beside the new name
    // would mix two patients. The other fields are imported as usual.
    QCOMPARE(f.sheet()->dateEdit(s("DDN"))->text(), QString());
    QCOMPARE(f.edit("NOM")->text(), s("DUPONT JEANNE"));
}

// Supplies a main() with a QApplication, which the windows need. The .moc file is included after
// it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestPracticeImport)
#include "tst_practiceimport.moc"
