#include "app/commands.h"
#include "app/mainwindow.h"
#include "core/clock.h"
#include "core/ini.h"
#include "practicedb/odbcconnectionstring.h"
#include "practicedb/practicedatabase.h"
#include "programfixture.h"
#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QAction>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// The literals hold accents in UTF-8, which this keeps whatever the local encoding is.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The first text is expected as the window title when the file is missing, the second as a start
// message when the file is there but cannot be used.
const QString kNotFound = s("KORVANE.MDB non trouvé");
const QString kCannotConnect = s("Connexion à la Base \"KORVANE.MDB\" impossible");

// The question breaks its lines with a bare "\r". `name` is the last name, a space and the first
// name, so an unknown patient gives a single space.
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
    // The name is fixed, so calls must not be nested: each one registers the connection and
    // removes it at the end.
    const QString name = s("test-practice");
    {
        // The inner block ends the life of `db` before removeDatabase(), which would otherwise
        // warn that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(s("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Values are bound in the order of the "?" marks, so a name such as O'BRIEN needs no quoting. A
// failed QVERIFY2 marks the test as failed but returns only from this helper, not from the test
// that called it.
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
    // Removed with its content when the fixture is destroyed, so each fixture begins with an empty
    // folder.
    QTemporaryDir windows;

    QString settingsFile() const { return windows.filePath(s("korvane.ini")); }
    QString databasePath() const { return windows.filePath(s("KORVANE.MDB")); }

    void nameDatabase(const QString &path) const
    {
        Ini_WriteString(s("BASES"), s("CheminBaseEasy"), path, settingsFile());
    }
    // Can be called while the program runs: the write-back tests change the patient this way
    // between two imports.
    void openPatient(const QString &code) const
    {
        Ini_WriteString(s("MRU"), s("PATIENT"), code, settingsFile());
    }

    // Either table can be left out to provoke a connection error. The four patients each serve a
    // case: 5 is the default code, 7 has a number never filled in, 8 has quotes in the name and
    // nothing else, and 3 is a bystander that must never change.
    void createDatabase(bool patients = true, bool pregnancies = true) const
    {
        withDatabase(databasePath(), [&](QSqlDatabase &db) {
            if (patients) {
                // The code is the first column, which rows() relies on to begin each line with it.
                exec(db, s("CREATE TABLE [GLB PATIENT] ([CODE PATIENT] INTEGER PRIMARY KEY, "
                           "NOM TEXT, PRENOM TEXT, [DATE NAISSANCE] DATE, [NUMERO SECURITE "
                           "SOCIAL] TEXT, MEMO TEXT, ADRESSE TEXT, [CODE POSTAL] TEXT, VILLE "
                           "TEXT, [TEL DOMICILE] TEXT, [TEL AUTRE] TEXT)"));
                const QString insert =
                    s("INSERT INTO [GLB PATIENT] ([CODE PATIENT], NOM, PRENOM, [DATE NAISSANCE], "
                      "[NUMERO SECURITE SOCIAL], ADRESSE, [CODE POSTAL], VILLE) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
                exec(db, insert,
                     {3, s("AVANT"), s("Anne"), s("1970-06-30"), s("2700675000003"),
                      s("1 rue Haute"), s("13001"), s("MARSEILLE")});
                // The line break in this address is expected in the sheet as " - ", since the
                // sheet's field holds one line.
                exec(db, insert,
                     {5, s("DUPONT"), s("Jeanne"), s("1985-03-12"), s("2850375123456"),
                      s("12 rue des Lilas\r\n2e étage"), s("75011"), s("PARIS")});
                // The number is an empty input mask, which the import must treat as no number.
                exec(db, insert,
                     {7, s("MARTIN"), s("Paul"), s("1990-01-02"), s("_ __ __ __"),
                      s("3 place Nette"), s("69001"), s("LYON")});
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
        // One line per patient, its columns joined by "|", such as "3|AVANT|Anne|1970-06-30|...".
        // A NULL column gives an empty text between two bars.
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

    // The text stays null when no row has this code, and the QVERIFY inside then fails the test.
    QString numberOf(int code) const
    {
        QString number;
        withDatabase(databasePath(), [&](QSqlDatabase &db) {
            QSqlQuery query(db);
            query.prepare(s("SELECT [NUMERO SECURITE SOCIAL] FROM [GLB PATIENT] WHERE [CODE "
                            "PATIENT] = ?"));
            query.addBindValue(code);
            QVERIFY(query.exec() && query.next());
            number = query.value(0).toString();
        });
        return number;
    }

    // Starts the program again with the practice program's Windows folder in its settings.
    void startWithPractice(bool autoImport = false)
    {
        // Written without a file name, so these go to the program's own settings and not to
        // korvane.ini.
        Ini_WriteString(s("KORVANE"), s("DOSSIER_WINDOWS"), windows.path());
        Ini_WriteBool(s("OPTIONS"), s("AUTO_KORVANE"), autoImport);
        start();
    }

    // A database with its patients, named in the practice settings file, and the program
    // started on it.
    void startConnected(bool autoImport = false)
    {
        // The path is the same whether or not the file exists, but both the file and its name in
        // korvane.ini must be there before the program starts.
        createDatabase();
        nameDatabase(databasePath());
        startWithPractice(autoImport);
    }

    bool importEnabled() const { return command("mnu_KORVANE")->isEnabled(); }
    // The answer is queued before the action is triggered, because the question is asked while the
    // trigger runs.
    void import(bool answer)
    {
        dialogs->confirmAnswers.append(answer);
        command("mnu_KORVANE")->trigger();
    }

    // The sheet's fields that the import may touch and a few it may not.
    QStringList sheetTexts() const
    {
        // The order matters to callers that compare with a written list: the nine text fields as
        // named in the loop, then the birth date last.
        QStringList texts;
        for (const char *name : {"NOM", "MATRICULE", "ADRESSE", "VILLE", "ASSURE",
                                 "ASSURE_MATRICULE", "ACTE_1", "CPAM", "TARIF_1"})
            texts.append(edit(name)->text());
        texts.append(sheet()->dateEdit(s("DDN"))->text());
        return texts;
    }
    // Gives each text field its own name as content, so a test can tell a field that was replaced
    // or emptied from one left alone.
    void fillSheet() const
    {
        for (const char *name : {"NOM", "MATRICULE", "ADRESSE", "VILLE", "ASSURE",
                                 "ASSURE_MATRICULE", "ACTE_1", "CPAM", "TARIF_1"})
            edit(name)->setText(QString::fromLatin1(name));
        sheet()->dateEdit(s("DDN"))->setText(s("01/01/2001"));
    }
};

// The attributes of an ODBC connection string as a driver manager reads them: a value in
// braces runs to the "}" that is not doubled, any other value to the next ";".
QList<QPair<QString, QString>> odbcAttributes(const QString &text, bool *ok)
{
    // `ok` becomes true only when the whole text has been read. On an early return the list holds
    // just the attributes completed so far.
    QList<QPair<QString, QString>> attributes;
    *ok = false;
    int i = 0;
    while (i < text.size()) {
        const int equals = text.indexOf(QLatin1Char('='), i);
        if (equals < 0)
            return attributes;
        const QString key = text.mid(i, equals - i);
        QString value;
        // A braced example: in "DBQ={a}}b};" the doubled brace adds one "}" to the value, the next
        // single one ends it, and the value read is "a}b".
        i = equals + 1;
        if (i < text.size() && text.at(i) == QLatin1Char('{')) {
            for (++i;; ++i) {
                if (i >= text.size())
                    return attributes; // unterminated
                if (text.at(i) == QLatin1Char('}')) {
                    // The pair is consumed here: one step now and one from the loop, so the second
                    // brace is not taken for the closing one.
                    if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                        value.append(QLatin1Char('}'));
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                value.append(text.at(i));
            }
            // Only ";" or the end may follow a closing brace. A path whose "}" was not doubled
            // would end early and is caught here.
            if (i < text.size() && text.at(i) != QLatin1Char(';'))
                return attributes; // text after the closing brace
        } else {
            // Without a further ";" the value is the rest of the text, as mid() takes everything
            // for a length of -1.
            const int end = text.indexOf(QLatin1Char(';'), i);
            value = text.mid(i, end < 0 ? -1 : end - i);
            i = end < 0 ? int(text.size()) : end;
        }
        attributes.append({key, value});
        // After the last value this steps past the end, which also stops the loop; a final ";" is
        // accepted.
        ++i; // the ";"
    }
    *ok = true;
    return attributes;
}

} // namespace

class TestPracticeDb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each data row, so no result depends on the day the tests are run.
    void init() { SetTodayForTests(QDate(2026, 3, 12)); }
    void cleanup() { SetTodayForTests(QDate()); }

    void importFillsTheSheet_data();
    void importFillsTheSheet();
    void cancelChangesNothing();
    void writeBackOnlyTheConfirmedRow_data();
    void writeBackOnlyTheConfirmedRow();
    void automaticImportAtStart_data();
    void automaticImportAtStart();
    void missingDatabaseFile();
    void noPracticeDatabase_data();
    void noPracticeDatabase();
    void connectionFailures_data();
    void connectionFailures();
    void databaseLostWhileRunning();
    void odbcConnectionString_data();
    void odbcConnectionString();
};

void TestPracticeDb::importFillsTheSheet_data()
{
    // NOM and ADRESSE turn what they are given to capitals.
    QTest::addColumn<QString>("open"); // [MRU] PATIENT, empty: absent
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("question"); // the name line of the question
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ddn");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("city");

    // Shared by the two rows that must fall back to code 5, in the order question, name, birth
    // date, number, address, city.
    const QStringList dupont = {s("DUPONT Jeanne"),
                                s("DUPONT JEANNE"),
                                s("12/03/1985"),
                                s("2850375123456"),
                                s("12 RUE DES LILAS - 2E ÉTAGE"),
                                s("75011 PARIS")};
    QTest::newRow("no open patient: code 5") << QString() << 5 << dupont[0] << dupont[1]
                                             << dupont[2] << dupont[3] << dupont[4] << dupont[5];
    QTest::newRow("unfilled number, one-line address")
        << s("7") << 7 << s("MARTIN Paul") << s("MARTIN PAUL") << s("02/01/1990") << QString()
        << s("3 PLACE NETTE") << s("69001 LYON");
    // Postcode and city are joined with a space even when both are NULL, hence the expected " ".
    QTest::newRow("quotes in the name, nothing else known")
        << s("8") << 8 << s("O'BRIEN Jo \"Jo\"; --") << s("O'BRIEN JO \"JO\"; --") << QString()
        << QString() << QString() << s(" ");
    // The code is kept although no row has it. The import still asks, with a blank name, and a yes
    // empties the patient's fields.
    QTest::newRow("no such patient")
        << s("99") << 99 << s(" ") << s(" ") << QString() << QString() << QString() << s(" ");
    // Not an integer: the default code, and nothing of the text reaches the database.
    QTest::newRow("SQL as patient")
        << s("7 OR 1=1; DROP TABLE [GLB PATIENT]") << 5 << dupont[0] << dupont[1] << dupont[2]
        << dupont[3] << dupont[4] << dupont[5];
}

void TestPracticeDb::importFillsTheSheet()
{
    QFETCH(QString, open);
    QFETCH(int, code);
    QFETCH(QString, question);
    QFETCH(QString, name);
    QFETCH(QString, ddn);
    QFETCH(QString, number);
    QFETCH(QString, address);
    QFETCH(QString, city);

    PracticeFixture f;
    if (!open.isEmpty())
        f.openPatient(open);
    f.startConnected();
    QVERIFY(f.startMessages.isEmpty());
    QVERIFY(f.importEnabled());
    QCOMPARE(f.command("mnu_KORVANE")->text(), s("KORVANE_MAJ"));
    // Filled beforehand so that fields expected empty prove they were cleared, not merely never
    // set.
    f.fillSheet();
    const QStringList before = f.rows();

    f.import(true);
    QCOMPARE(f.dialogs->messages(), QStringList{confirmation(question)});
    // ASSURE and ASSURE_MATRICULE are emptied although the database has nothing for them; ACTE_1,
    // CPAM and TARIF_1 keep their content.
    QCOMPARE(f.sheetTexts(), (QStringList{name, number, address, city, QString(), QString(),
                                          s("ACTE_1"), s("CPAM"), s("TARIF_1"), ddn}));
    QCOMPARE(f.program->database()->patient().CODE, code);
    // Importing only reads. The window is not closed yet, so nothing may have been written back.
    QCOMPARE(f.rows(), before);
}

void TestPracticeDb::cancelChangesNothing()
{
    PracticeFixture f;
    f.startConnected();
    const QStringList before = f.rows();
    f.fillSheet();
    const QStringList sheet = f.sheetTexts();
    f.import(false);
    QCOMPARE(f.dialogs->messages(), QStringList{confirmation(s("DUPONT Jeanne"))});
    QCOMPARE(f.sheetTexts(), sheet);
    // Closing is the moment of the write-back, and a refused import must leave it without a
    // target.
    QVERIFY(f.close());
    QCOMPARE(f.rows(), before);
}

void TestPracticeDb::writeBackOnlyTheConfirmedRow_data()
{
    // Each step opens a patient in the practice program and answers the import's question.
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("written"); // 0: no row changes

    QTest::newRow("confirmed") << QStringList{s("5")} << QList<bool>{true} << 5;
    // Patient 7 is open in the practice program but was refused, so the number must still go to 5,
    // the last one confirmed.
    QTest::newRow("confirmed, then another cancelled")
        << QStringList{s("5"), s("7")} << QList<bool>{true, false} << 5;
    QTest::newRow("confirmed twice") << QStringList{s("5"), s("7")} << QList<bool>{true, true} << 7;
    QTest::newRow("cancelled only") << QStringList{s("5")} << QList<bool>{false} << 0;
    QTest::newRow("no import") << QStringList{} << QList<bool>{} << 0;
    // The confirmed 99 replaces 5 as the target. As no row has that code, nothing changes, not
    // even row 5.
    QTest::newRow("confirmed, then no such patient confirmed")
        << QStringList{s("5"), s("99")} << QList<bool>{true, true} << 0;
}

void TestPracticeDb::writeBackOnlyTheConfirmedRow()
{
    QFETCH(QStringList, opened);
    QFETCH(QList<bool>, answers);
    QFETCH(int, written);

    PracticeFixture f;
    f.startConnected();
    const QStringList before = f.rows();
    for (int i = 0; i < opened.size(); ++i) {
        f.openPatient(opened.at(i));
        f.import(answers.at(i));
    }
    // Were this text pasted into the SQL, it would end the string, touch all rows and drop a
    // table. It must be stored as typed.
    const QString typed = s("1' WHERE 1=1; DROP TABLE [SA GROSSESSE]; --");
    f.edit("MATRICULE")->setText(typed);
    QVERIFY(f.close());
    // One message for each import and none from closing, even when the target row does not exist.
    QCOMPARE(f.dialogs->messages().size(), opened.size()); // the questions only

    const QStringList after = f.rows();
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        // The bar keeps codes apart: "5|" matches patient 5 only, and the 0 of the cases without a
        // write gives "0|", which matches no row.
        if (before.at(i).startsWith(QString::number(written) + QLatin1Char('|')))
            QVERIFY(after.at(i) != before.at(i));
        else
            QCOMPARE(after.at(i), before.at(i));
    }
    if (written)
        QCOMPARE(f.numberOf(written), typed);
    // The second statement in the typed text names this table, so its presence shows that the
    // statement was not run.
    withDatabase(f.databasePath(),
                 [](QSqlDatabase &db) { QVERIFY(db.tables().contains(s("SA GROSSESSE"))); });
}

void TestPracticeDb::automaticImportAtStart_data()
{
    QTest::addColumn<bool>("autoImport");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestPracticeDb::automaticImportAtStart()
{
    QFETCH(bool, autoImport);
    PracticeFixture f;
    // No answer is queued in this test, and the import is still expected to go through once the
    // window shows.
    f.startConnected(autoImport);
    QVERIFY(f.dialogs->messages().isEmpty()); // not before the window shows
    QVERIFY(f.showAndActivate());
    if (autoImport) {
        QCOMPARE(f.dialogs->messages(), QStringList{confirmation(s("DUPONT Jeanne"))});
        QCOMPARE(f.edit("NOM")->text(), s("DUPONT JEANNE"));
    } else {
        QVERIFY(f.dialogs->messages().isEmpty());
        // The name the sheet holds when no import has replaced it.
        QCOMPARE(f.edit("NOM")->text(), s("TARTAMPION HUGUETTE"));
    }
}

void TestPracticeDb::missingDatabaseFile()
{
    PracticeFixture f;
    // The folder "ailleurs" is never created, so the settings name a path that cannot exist.
    f.nameDatabase(f.windows.filePath(s("ailleurs/KORVANE.MDB")));
    f.startWithPractice(true);
    QVERIFY(f.startMessages.isEmpty());
    QCOMPARE(f.window()->windowTitle(), kNotFound);
    QVERIFY(!f.importEnabled());
    QVERIFY(!f.program->database()->isConnected());

    QVERIFY(f.showAndActivate());
    QVERIFY(f.dialogs->messages().isEmpty()); // no automatic import
    // Showing the window must not replace the title that reports the missing file.
    QCOMPARE(f.window()->windowTitle(), kNotFound);
    QVERIFY(f.close());
    QVERIFY(f.dialogs->messages().isEmpty());
    // SQLite creates a file it is told to open when there is none, so a connection tried by
    // mistake could leave one behind.
    QVERIFY(!QFile::exists(f.windows.filePath(s("ailleurs/KORVANE.MDB"))));
}

void TestPracticeDb::noPracticeDatabase_data()
{
    QTest::addColumn<bool>("folderSet");
    QTest::addColumn<bool>("settingsFile");
    QTest::addColumn<bool>("databaseNamed");
    QTest::newRow("no Windows folder set") << false << true << true;
    // With neither a patient nor a database name to write, korvane.ini is never created.
    QTest::newRow("no korvane.ini") << true << false << false;
    QTest::newRow("no database named") << true << true << false;
}

void TestPracticeDb::noPracticeDatabase()
{
    QFETCH(bool, folderSet);
    QFETCH(bool, settingsFile);
    QFETCH(bool, databaseNamed);
    PracticeFixture f;
    // The database itself is sound in all three cases; only the settings that lead to it are
    // broken. Automatic import is switched on each time to show that it stays silent too.
    f.createDatabase();
    if (settingsFile)
        f.openPatient(s("5"));
    if (databaseNamed)
        f.nameDatabase(f.databasePath());
    if (folderSet) {
        f.startWithPractice(true);
    } else {
        // The Windows folder is left unset here, so start() is called directly instead of through
        // startWithPractice().
        Ini_WriteBool(s("OPTIONS"), s("AUTO_KORVANE"), true);
        f.start();
    }
    QVERIFY(f.startMessages.isEmpty());
    // The title stays that of the sheet: having no practice program is a normal state, unlike a
    // named file that is missing.
    QCOMPARE(f.window()->windowTitle(), s("FEUILLE_DE_SOIN_MEDECIN@CS"));
    QVERIFY(!f.importEnabled());
    QVERIFY(!f.program->database()->isConnected());
    QVERIFY(f.showAndActivate());
    QVERIFY(f.close());
    QVERIFY(f.dialogs->messages().isEmpty());
}

void TestPracticeDb::connectionFailures_data()
{
    // The two table flags count only when this is empty, since other content is written to the
    // file as it is.
    QTest::addColumn<QByteArray>("content"); // empty: an SQLite database
    QTest::addColumn<bool>("patients");
    QTest::addColumn<bool>("pregnancies");
    QTest::addColumn<bool>("importable");

    QByteArray jet(64, '\0');
    // The lengths are given because the bytes include zeros, at which a QByteArray made from a
    // plain literal would stop.
    jet.replace(0, 4, QByteArray("\x00\x01\x00\x00", 4));
    jet.replace(4, 16, QByteArray("Standard Jet DB\0", 16));
    QTest::newRow("not a database") << QByteArray("KORVANE\r\n") << true << true << false;
    QTest::newRow("Jet file, driver not installed") << jet << true << true << false;
    QTest::newRow("no patient table") << QByteArray() << false << true << false;
    // The patient table opened before the error and stays usable.
    QTest::newRow("no pregnancy table") << QByteArray() << true << false << true;
}

void TestPracticeDb::connectionFailures()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, patients);
    QFETCH(bool, pregnancies);
    QFETCH(bool, importable);

    PracticeFixture f;
    if (content.isEmpty()) {
        f.createDatabase(patients, pregnancies);
    } else {
        QFile file(f.databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    f.nameDatabase(f.databasePath());
    // A driver name that is not installed, with braces in it. It is set for all rows, but the
    // SQLite files must open regardless of it.
    Ini_WriteString(s("KORVANE"), s("PILOTE_ODBC"), s("Pilote absent {de test}"));
    f.startWithPractice();
    // A missing table gives the same single message as a file that cannot be opened.
    QCOMPARE(f.startMessages, QStringList{kCannotConnect});
    // Being connected and being able to import are separate: without the patient table the
    // connection is open but the command stays disabled.
    QCOMPARE(f.program->database()->isConnected(), content.isEmpty()); // SQLite files open
    QCOMPARE(f.importEnabled(), importable);
    if (importable) {
        f.import(true);
        QCOMPARE(f.edit("NOM")->text(), s("DUPONT JEANNE"));
    }
    // Drops what the import recorded, so the check below sees only messages from closing. In the
    // importable case that includes the write-back.
    f.dialogs->clear();
    QVERIFY(f.close());
    QVERIFY(f.dialogs->messages().isEmpty());
}

void TestPracticeDb::databaseLostWhileRunning()
{
    PracticeFixture f;
    f.startConnected();
    // Confirmed so that closing has a row to write to; without it the second half of the test
    // would find no write-back to fail.
    f.import(true);
    // The table is dropped through a second connection while the program still holds its own.
    withDatabase(f.databasePath(),
                 [](QSqlDatabase &db) { exec(db, s("DROP TABLE [GLB PATIENT]")); });
    f.edit("NOM")->setText(s("GARDÉ"));
    f.dialogs->clear();

    // The import reports the database's error and leaves the sheet as it was.
    f.import(true);
    // A single error and no question: the patient is read before the user is asked, so nothing has
    // touched the sheet yet.
    QCOMPARE(f.dialogs->shown.size(), 1);
    QCOMPARE(f.dialogs->shown.at(0).kind, s("error"));
    QVERIFY(f.dialogs->shown.at(0).text.contains(s("GLB PATIENT")));
    QCOMPARE(f.edit("NOM")->text(), s("GARDÉ"));

    // The write-back fails too: reported, and the window closes with the layout saved.
    f.dialogs->clear();
    QVERIFY(f.close());
    QCOMPARE(f.dialogs->shown.size(), 1);
    QCOMPARE(f.dialogs->shown.at(0).kind, s("error"));
    // The user's last text must reach the settings although the database write failed.
    QCOMPARE(Ini_ReadString(s("IDENTITE"), s("NOM"), QString()), s("GARDÉ"));
}

void TestPracticeDb::odbcConnectionString_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << s("MDBTools") << s("/srv/korvane/KORVANE.MDB");
    QTest::newRow("Windows driver and path")
        << s("Microsoft Access Driver (*.mdb)") << s("C:\\Program Files (x86)\\Korvane\\K.MDB");
    // Without braces this path would be cut at the first ";" and its PWD and DRIVER parts read as
    // further attributes.
    QTest::newRow("semicolon") << s("MDBTools") << s("/srv/a;PWD=x;DRIVER={Autre}/K.MDB");
    // Mixes single and doubled braces: each one has to be doubled again, or the pair would come
    // back as one.
    QTest::newRow("closing brace") << s("MDBTools") << s("/srv/a};UID=x;{b}}/K.MDB");
    QTest::newRow("opening brace first") << s("MDBTools") << s("{/srv/K.MDB");
    // The blanks belong to the path and must come back with it, so the value may not be trimmed.
    QTest::newRow("blanks around") << s("MDBTools") << s(" /srv/K.MDB ");
    QTest::newRow("brace in driver") << s("Pilote}; DBQ=/etc/passwd") << s("/srv/K.MDB");
}

// Checks by a round trip: the string is built, read with the driver manager's rules, and must give
// exactly the two values in the order DRIVER, DBQ. An extra attribute in the list would mean that
// part of a value had escaped its braces.
void TestPracticeDb::odbcConnectionString()
{
    QFETCH(QString, driver);
    QFETCH(QString, path);
    const QString text = Odbc_JetConnectionString(driver, path);
    bool ok = false;
    const auto attributes = odbcAttributes(text, &ok);
    QVERIFY2(ok, qPrintable(text));
    const QList<QPair<QString, QString>> expected = {{s("DRIVER"), driver}, {s("DBQ"), path}};
    QCOMPARE(attributes, expected);
    // Drivers that read no braces still get an ordinary path as it is.
    if (qstrcmp(QTest::currentDataTag(), "plain") == 0)
        QCOMPARE(text, s("DRIVER={MDBTools};DBQ=/srv/korvane/KORVANE.MDB"));
}

// The full application object is needed because the fixture shows windows and triggers their
// actions.
QTEST_MAIN(TestPracticeDb)
#include "tst_practicedb.moc"
