// The practice database without any window: connecting, reading a patient and storing a
// number, on real SQLite files and on a real Jet 4 file read through the MDBTools library.
#include "core/ini.h"
#include "damagedjet.h"
#include "practicedb/jetodbcsource.h"
#include "practicedb/jetprocess.h"
#include "practicedb/mdbpracticesource.h"
#include "practicedb/odbcconnectionstring.h"
#include "practicedb/odbcdrivers.h"
#include "practicedb/practiceconnection.h"
#include "practicedb/practiceerror.h"
#include "practicedb/practicereason.h"
#include "practicedb/sqlmodule.h"
#include "sqlitedriver.h"
#include "testfiles.h"
#include "testhome.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

// The literals are UTF-8: the accents of the French messages and names such as LŒUVRE must come
// through whole, as they are compared letter for letter.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Common start of the connection's failure messages. The file name in it is the one
// Practice::database() gives, so the two must change together.
const QString kCannotConnect = s("Connexion à la Base \"KORVANE.MDB\" impossible : ");

// Debian's ODBC driver for Jet files (odbc-mdbtools) as it registers itself; empty when it
// is not installed.
QString mdbToolsOdbcDriver()
{
    // Read by its fixed path and not through the driver manager, so the answer stays the same
    // while damagedJetFile() points ODBCSYSINI elsewhere. The section's name is what goes into
    // PILOTE_ODBC.
    QFile drivers(s("/etc/odbcinst.ini"));
    return drivers.open(QIODevice::ReadOnly) && drivers.readAll().contains("[MDBTools]")
               ? s("MDBTools")
               : QString();
}

// The Jet 4 file kept with the tests (see tests/data/NOTICE.md): the same patients as
// the SQLite file below.
QString jetFixture()
{
    return QStringLiteral(SORELANE_TEST_DATA "/korvane-jet4.mdb");
}

struct Patient
{
    int code;
    // A null pointer stands for a field without a value, as in patient 8: value() makes it a NULL
    // in the SQLite file, and expected() an empty text.
    const char *nom, *prenom, *naissance, *numero, *adresse, *codePostal, *ville;
};

// As the practice program stores them; the dates in ISO form.
const Patient kPatients[] = {
    {3, "AVANT", "Anne", "1970-06-30", "2700675000003", "1 rue Haute", "13001", "MARSEILLE"},
    {5, "DUPONT", "Jeanne", "1985-03-12", "2850375123456", "12 rue des Lilas\r\n2e étage", "75011",
     "PARIS"},
    {7, "MARTIN", "Paul", "1990-01-02", "_ __ __ __", "3 place Nette", "69001", "LYON"},
    {8, "O'BRIEN", "Jo \"Jo\"; --", nullptr, nullptr, nullptr, nullptr, nullptr},
    {12, "LŒUVRE", "Zoé", "1940-02-29", "2400275000012", "Chemin de l’Œuf", "04000",
     "DIGNE-LES-BAINS"},
};

// Without a text the QVariant is invalid: bound to a query it stores NULL, and its toString() is
// empty.
QVariant value(const char *text)
{
    return text ? QVariant(s(text)) : QVariant();
}

// Runs `work` on its own connection to an SQLite file.
void withDatabase(const QString &path, const std::function<void(QSqlDatabase &)> &work)
{
    // One name serves all calls, so `work` must not call withDatabase() again: adding a connection
    // under a name in use removes the one that had it.
    const QString name = s("test-practice");
    {
        // The inner block makes `db` go out of scope before removeDatabase(), which otherwise
        // finds the connection still in use and warns.
        QSqlDatabase db = QSqlDatabase::addDatabase(s("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Values are bound in the order of the "?" marks, so the quotes in "O'BRIEN" need no escaping. A
// failed check leaves this helper and marks the test failed, but the caller goes on.
void exec(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    QVERIFY2(query.prepare(sql), qPrintable(query.lastError().text()));
    for (const QVariant &v : values)
        query.addBindValue(v);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

// Either table can be left out, which gives connectOutcomes() a database that opens but lacks what
// is read from it.
void createSqlite(const QString &path, bool patients = true, bool pregnancies = true)
{
    withDatabase(path, [&](QSqlDatabase &db) {
        if (patients) {
            // SQLite accepts names in square brackets, so the tables and columns can keep the
            // blanks they have in the Jet file.
            exec(db, s("CREATE TABLE [GLB PATIENT] ([CODE PATIENT] INTEGER PRIMARY KEY, NOM TEXT, "
                       "PRENOM TEXT, [DATE NAISSANCE] DATE, [NUMERO SECURITE SOCIAL] TEXT, MEMO "
                       "TEXT, ADRESSE TEXT, [CODE POSTAL] TEXT, VILLE TEXT, [TEL DOMICILE] TEXT, "
                       "[TEL AUTRE] TEXT)"));
            for (const Patient &p : kPatients)
                exec(db,
                     s("INSERT INTO [GLB PATIENT] ([CODE PATIENT], NOM, PRENOM, [DATE NAISSANCE], "
                       "[NUMERO SECURITE SOCIAL], ADRESSE, [CODE POSTAL], VILLE) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {p.code, value(p.nom), value(p.prenom), value(p.naissance), value(p.numero),
                      value(p.adresse), value(p.codePostal), value(p.ville)});
        }
        if (pregnancies) {
            exec(db, s("CREATE TABLE [SA GROSSESSE] ([CODE PATIENT] INTEGER, [DATE DERNIERES "
                       "REGLES] DATE, [DATE CONCEPTION] DATE)"));
            // Without a column list the values go in the order of the CREATE TABLE: patient 5,
            // last period, conception.
            exec(db, s("INSERT INTO [SA GROSSESSE] VALUES (5, '2025-12-01', '2025-12-15')"));
        }
    });
}

// Every patient row, for comparisons before and after.
QStringList sqliteRows(const QString &path)
{
    QStringList result;
    withDatabase(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        // Ordered by code, so that two results can be compared index by index; "*" brings in the
        // columns the tests do not fill, so a stray change there shows too.
        QVERIFY(query.exec(s("SELECT * FROM [GLB PATIENT] ORDER BY [CODE PATIENT]")));
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values.append(query.value(i).toString());
            // The code comes first, so a row reads "7|MARTIN|Paul|…" and can be found by "7|".
            // NULL and empty text look the same here.
            result.append(values.join(QLatin1Char('|')));
        }
    });
    return result;
}

// A second program holding the database: an exclusive transaction until released.
struct Lock
{
    // Also tells whether the lock is still held: release() empties it. It differs from the name
    // withDatabase() uses, so the two connections can exist side by side.
    QString name = s("test-lock");
    explicit Lock(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(s("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // EXCLUSIVE takes the lock at once and not at the first write, so other connections are
        // kept out, readers too, as soon as the constructor is done.
        QVERIFY2(query.exec(s("BEGIN EXCLUSIVE")), qPrintable(query.lastError().text()));
    }
    // May be called by hand and again by the destructor: the emptied name makes the second call do
    // nothing.
    void release()
    {
        if (name.isEmpty())
            return;
        {
            // The second argument asks for the connection without opening it. As in
            // withDatabase(), the block ends the copy before the connection is removed.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            QSqlQuery(db).exec(s("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        name.clear();
    }
    ~Lock() { release(); }
};

// The record a patient of kPatients reads as.
PatientRecord expected(int code)
{
    PatientRecord record;
    record.code = code;
    for (const Patient &p : kPatients) {
        // A code that is in no row, such as 99, leaves the record with its defaults apart from the
        // code itself.
        if (p.code != code)
            continue;
        record.found = true;
        record.nom = value(p.nom).toString();
        record.prenom = value(p.prenom).toString();
        // A missing date must stay an empty text. Otherwise the form changes on the way:
        // "1985-03-12" is expected back as "12/03/1985".
        if (p.naissance)
            record.dateNaissance =
                QDate::fromString(s(p.naissance), Qt::ISODate).toString(s("dd/MM/yyyy"));
        record.numeroSecuriteSocial = value(p.numero).toString();
        record.adresse = value(p.adresse).toString();
        record.codePostal = value(p.codePostal).toString();
        record.ville = value(p.ville).toString();
    }
    return record;
}

// As a list of strings a record can be given to QCOMPARE, which then reports the first entry that
// differs.
QStringList fields(const PatientRecord &r)
{
    return {QString::number(r.code),
            r.found ? s("found") : s("absent"),
            r.nom,
            r.prenom,
            r.dateNaissance,
            r.numeroSecuriteSocial,
            r.adresse,
            r.codePostal,
            r.ville};
}

// The practice program beside the test's application folder: its Windows folder holds
// "korvane.ini", which names the database.
struct Practice
{
    TestHome home;
    QTemporaryDir windows;

    // Without a file argument the value goes to the application's own settings; name() passes
    // settingsFile() and so writes to korvane.ini.
    Practice() { Ini_WriteString(s("KORVANE"), s("DOSSIER_WINDOWS"), windows.path()); }
    QString settingsFile() const { return windows.filePath(s("korvane.ini")); }
    // Gives the path and creates nothing. SQLite files get the .MDB name as well, so the ending
    // says nothing about the format.
    QString database() const { return windows.filePath(s("KORVANE.MDB")); }
    // Until this has run, korvane.ini names no database and connecting ends in NotUsed.
    void name(const QString &path) const
    {
        Ini_WriteString(s("BASES"), s("CheminBaseEasy"), path, settingsFile());
    }
    // The named database: an SQLite file, or a copy of the Jet file.
    void sqlite(bool patients = true, bool pregnancies = true) const
    {
        createSqlite(database(), patients, pregnancies);
        name(database());
    }
    // Works on a copy, so the tests may overwrite it. `to` must be as long as `from`: a Jet file
    // is read by position, and a shift would damage it instead of renaming something.
    void jet(const QByteArray &from = QByteArray(), const QByteArray &to = QByteArray()) const
    {
        QByteArray bytes = ReadBytes(jetFixture());
        // The length is given because the text begins with a zero byte, which would end it at
        // once: 4 bytes and the 15 letters of "Standard Jet DB" make 19.
        QVERIFY(bytes.startsWith(QByteArray("\x00\x01\x00\x00Standard Jet DB", 19)));
        if (!from.isEmpty())
            bytes.replace(from, to);
        WriteBytes(database(), bytes);
        name(database());
    }
};

// In each entry, `bytes` is the content to write over the database and `kind` decides which cause
// the test expects.
QList<DamagedJet> damagedJetFiles()
{
    return DamagedJet_Files(jetFixture(),
                            QStringLiteral(SORELANE_TEST_DATA "/korvane-jet4-damaged.txt"));
}

// Two bytes a character, as table names stand in a Jet 4 file: the 11 characters of "GLB PATIENT"
// make 22 bytes. They are copied into the array, so `string` may go.
QByteArray ucs2(const char *text)
{
    const QString string = s(text);
    return QByteArray(reinterpret_cast<const char *>(string.utf16()), string.size() * 2);
}

} // namespace

// Each test that connects builds its own Practice and PracticeConnection. The SQL module folders,
// the library's name and the reading program's folders belong to the whole process instead:
// initTestCase() sets the folders, and a test that changes one of the three puts it back through a
// scope guard, so that the tests after it are not affected.
class TestPracticeDbConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Without libmdb the Jet tests skip themselves or expect another message, and the run
        // still passes. With this variable set, such a build fails here before any test.
        if (qEnvironmentVariableIsSet("SORELANE_REQUIRE_LIBMDB"))
            QVERIFY2(MdbPracticeSource::available(), "built without libmdb");
        SqlModule_SetFolders({s(SORELANE_SQL_MODULE_DIR)});
        MdbPracticeSource::setProgramFolders({s(SORELANE_JET_PROGRAM_DIR)});
    }
    void readsEveryField_data();
    void readsEveryField();
    void birthDateForms_data();
    void birthDateForms();
    void openPatientCode_data();
    void openPatientCode();
    void connectOutcomes_data();
    void connectOutcomes();
    void readsAfreshAfterALock();
    void jetFileReadAfreshEachTime();
    void jetFileWithoutTheLibrary();
    void damagedJetFile_data();
    void damagedJetFile();
    void jetReadingProgramMissing();
    void guardEndsAStrayReader_data();
    void guardEndsAStrayReader();
    void windowsWriteBackGoesThroughTheReadingProgram();
    void storesTheNumberOfOneRowOnly();
    void storeFailures_data();
    void storeFailures();
    void jetFileIsReadOnly();
    void driverReasonsInFrench_data();
    void driverReasonsInFrench();
    void odbcConnectionString_data();
    void odbcConnectionString();
    void accessDriverChosen_data();
    void accessDriverChosen();
};

void TestPracticeDbConnection::readsEveryField_data()
{
    QTest::addColumn<bool>("jet");
    QTest::addColumn<int>("code");
    // Two formats by six codes make 12 rows. Patient 8 has NULL in most fields and 99 is not in
    // the file at all.
    for (const bool jet : {false, true}) {
        for (const int code : {3, 5, 7, 8, 12, 99}) {
            const QByteArray tag = (jet ? "Jet " : "SQLite ") + QByteArray::number(code);
            QTest::newRow(tag.constData()) << jet << code;
        }
    }
}

void TestPracticeDbConnection::readsEveryField()
{
    QFETCH(bool, jet);
    QFETCH(int, code);
    // The Jet rows do not need Qt's SQLite driver and run without it.
    if (!jet)
        SKIP_WITHOUT_SQLITE();
    Practice practice;
    jet ? practice.jet() : practice.sqlite();
    PracticeConnection connection;
    QString message;
#ifdef Q_OS_WIN
    if (jet)
        QSKIP("on Windows the Jet file is read through the Access ODBC driver, not in Wine");
#endif
    if (jet && !MdbPracticeSource::available()) {
        // Built without libmdb: the cause is named.
        QCOMPARE(connection.connect(&message), PracticeConnection::State::Failed);
        // Only the start is compared, as the reason that follows depends on the machine.
        QVERIFY2(message.startsWith(kCannotConnect + s("pilote MDBTools absent")),
                 qPrintable(message));
        return;
    }
    QCOMPARE(connection.connect(&message), PracticeConnection::State::Open);
    // Checked apart from the state, since a connection can be Open and still have something to
    // tell: see the row without a pregnancy table in connectOutcomes_data().
    QCOMPARE(message, QString());
    QCOMPARE(fields(connection.patient(code)), fields(expected(code)));
    // SQLite takes the number back; the Jet file, read through MDBTools here, does not.
    QCOMPARE(connection.canStoreNumber(), !jet);
}

// A birth date kept as text reads "dd/MM/yyyy" in the forms it is met in, the day before
// the month when the year comes last; any other text is given as it stands, never turned
// into another date.
void TestPracticeDbConnection::birthDateForms_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    // Both 12 and 3 could be a month, so a reader that swapped them would give 03/12/1985 and be
    // caught.
    const QString march12 = s("12/03/1985");
    QTest::newRow("ISO") << s("1985-03-12") << march12;
    QTest::newRow("ISO with a time") << s("1985-03-12 00:00:00") << march12;
    QTest::newRow("ISO with T") << s("1985-03-12T08:30:00.000") << march12;
    QTest::newRow("year first, slashes") << s("1985/03/12") << march12;
    QTest::newRow("digits only") << s("19850312") << march12;
    QTest::newRow("French") << s("12/03/1985") << march12;
    QTest::newRow("French, short day and month") << s("12/3/1985") << march12;
    QTest::newRow("French with a time") << s("12/03/1985 00:00:00") << march12;
    QTest::newRow("dots") << s("12.03.1985") << march12;
    QTest::newRow("dashes") << s("12-03-1985") << march12;
    // February has no 31st: a lenient conversion would roll over into March, so the text is
    // expected back unchanged.
    QTest::newRow("no such day") << s("1985-02-31") << s("1985-02-31");
    // Left as it is: no century is chosen for "85".
    QTest::newRow("two-digit year") << s("12/03/85") << s("12/03/85");
    QTest::newRow("words") << s("inconnue") << s("inconnue");
    QTest::newRow("empty") << QString() << QString();
}

void TestPracticeDbConnection::birthDateForms()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    SKIP_WITHOUT_SQLITE();
    Practice practice;
    practice.sqlite();
    withDatabase(practice.database(), [&](QSqlDatabase &db) {
        // A column declared DATE has numeric affinity in SQLite, so "19850312" is kept as an
        // integer while the other forms stay text. The reader meets both kinds of value.
        exec(db, s("UPDATE [GLB PATIENT] SET [DATE NAISSANCE] = ? WHERE [CODE PATIENT] = 5"),
             {stored.isNull() ? QVariant() : QVariant(stored)});
    });
    PracticeConnection connection;
    QString message;
    QCOMPARE(connection.connect(&message), PracticeConnection::State::Open);
    QCOMPARE(connection.patient(5).dateNaissance, read);
}

void TestPracticeDbConnection::openPatientCode_data()
{
    QTest::addColumn<QString>("open"); // [MRU] PATIENT; empty: absent
    QTest::addColumn<int>("code");
    // With no patient named the answer is 5, not the first row of the table, which is 3.
    QTest::newRow("absent") << QString() << 5;
    QTest::newRow("7") << s("7") << 7;
    // The text must be a number as a whole: the leading 7 is not taken from it, and the answer is
    // the same as with no entry.
    QTest::newRow("not an integer") << s("7 OR 1=1; DROP TABLE [GLB PATIENT]") << 5;
}

void TestPracticeDbConnection::openPatientCode()
{
    SKIP_WITHOUT_SQLITE();
    QFETCH(QString, open);
    QFETCH(int, code);
    Practice practice;
    practice.sqlite();
    if (!open.isEmpty())
        Ini_WriteString(s("MRU"), s("PATIENT"), open, practice.settingsFile());
    PracticeConnection connection;
    QString message;
    QCOMPARE(connection.connect(&message), PracticeConnection::State::Open);
    QCOMPARE(connection.openPatientCode(), code);
}

void TestPracticeDbConnection::connectOutcomes_data()
{
    // Selects the branch of connectOutcomes() that prepares the files; a word without a branch
    // there would leave an empty folder.
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("message"); // the start of the message
    const int notUsed = int(PracticeConnection::State::NotUsed);
    const int missing = int(PracticeConnection::State::FileMissing);
    const int failed = int(PracticeConnection::State::Failed);
    const int open = int(PracticeConnection::State::Open);
    // Asked once while the rows are made. Without libmdb the header row expects another message,
    // and the rows that need a Jet file to open are left out.
    const bool mdb = MdbPracticeSource::available();

    // NotUsed comes without a message, and the test insists on that: an empty text here means that
    // nothing may be shown, not that the message is ignored.
    QTest::newRow("no Windows folder") << s("no folder") << notUsed << QString();
    QTest::newRow("no korvane.ini") << s("no settings") << notUsed << QString();
    QTest::newRow("no database named") << s("no name") << notUsed << QString();
    // FileMissing is told by the state alone, with no message either.
    QTest::newRow("database file missing") << s("missing") << missing << QString();
    QTest::newRow("not a database")
        << s("text") << failed << kCannotConnect + s("fichier illisible.\nRaison : ");
#ifdef Q_OS_WIN
    // Read through Access's ODBC driver there: without one, that is what is told.
    const QString noAccessDriver =
        s("aucun pilote ODBC Microsoft Access n'est installé sur cet ordinateur. Installez le "
          "« Microsoft Access Database Engine 2016 Redistributable » de Microsoft en 64 bits");
    QTest::newRow("Jet header only")
        << s("jet header") << failed
        << kCannotConnect + (Odbc_ChooseAccessDriver(Odbc_InstalledDrivers()).isEmpty()
                                 ? noAccessDriver
                                 : s("fichier illisible."));
#else
    // The header is enough to recognise a Jet file, so the message is about reading it or about
    // the missing library, depending on the build.
    QTest::newRow("Jet header only")
        << s("jet header") << failed
        << kCannotConnect + (mdb ? s("fichier illisible.") : s("pilote MDBTools absent."));
#endif
    // The braces are part of the driver's name: they must survive the connection string and come
    // back unchanged in the message.
    QTest::newRow("Jet through ODBC, driver not installed")
        << s("odbc") << failed
        << kCannotConnect + s("pilote ODBC \"Pilote absent {de test}\" absent.");
#ifdef Q_OS_WIN
    // Wine has none; a Windows with the Access Database Engine opens the file.
    if (Odbc_ChooseAccessDriver(Odbc_InstalledDrivers()).isEmpty())
        QTest::newRow("Jet through ODBC, no Access driver installed")
            << s("odbc, usual driver") << failed << kCannotConnect + noAccessDriver;
#endif
#ifndef Q_OS_WIN
    // No driver is named for the ODBC route off Windows: what to set is told.
    QTest::newRow("Jet through ODBC, no driver named")
        << s("odbc, usual driver") << failed
        << kCannotConnect + s("aucun pilote ODBC n'est nommé pour la base Jet : indiquez-le en "
                              "[KORVANE] PILOTE_ODBC de sorelane.INI");
    // Debian's driver for Jet files opens the file but runs no query of Qt's.
    if (!mdbToolsOdbcDriver().isEmpty())
        QTest::newRow("Jet through ODBC, MDBTools' driver")
            << s("odbc, MDBTools' driver") << failed
            << kCannotConnect + s("pilote ODBC \"MDBTools\"") +
                   s(" inutilisable : il ne sait pas exécuter les requêtes de Sorelane.");
#endif
    // Another program holds the file: the connection is tried again at the next import.
    QTest::newRow("SQLite, locked")
        << s("sqlite locked") << int(PracticeConnection::State::Busy)
        << kCannotConnect + s("base occupée par un autre programme.\nRaison : ");
    QTest::newRow("SQLite, no SQL module")
        << s("no module") << failed
        << kCannotConnect +
               s("module " SORELANE_SQL_MODULE_FILE " introuvable.\nRaison : cherché dans ");
    // Without patients there is nothing to import, so this is a failure, whereas the missing
    // pregnancy table below still leaves the connection open.
    QTest::newRow("SQLite, no patient table")
        << s("sqlite no patients") << failed
        << kCannotConnect + s("table \"GLB PATIENT\" illisible.\nRaison : ");
    // The patient table opened before the error and stays usable.
    QTest::newRow("SQLite, no pregnancy table")
        << s("sqlite no pregnancies") << open
        << kCannotConnect + s("table \"SA GROSSESSE\" illisible.\nRaison : ");
    if (mdb) {
        QTest::newRow("Jet, no patient table")
            << s("jet no patients") << failed
            << kCannotConnect + s("table \"GLB PATIENT\" introuvable.");
        QTest::newRow("Jet, no pregnancy table")
            << s("jet no pregnancies") << open
            << kCannotConnect + s("table \"SA GROSSESSE\" introuvable.");
    }
}

void TestPracticeDbConnection::connectOutcomes()
{
    QFETCH(QString, setUp);
    QFETCH(int, state);
    QFETCH(QString, message);

    // The setups that need SQLite to write a file or to get past the format. The others, "missing"
    // and "text" among them, run without its driver.
    const QStringList onSqlite{
        s("no folder"),          s("no settings"),           s("no name"),      s("no module"),
        s("sqlite no patients"), s("sqlite no pregnancies"), s("sqlite locked")};
    if (onSqlite.contains(setUp))
        SKIP_WITHOUT_SQLITE();
    Practice practice;
    // Declared after `practice` and so destroyed before it: the file is closed by the time the
    // temporary folder is removed, even when a check leaves early.
    std::unique_ptr<Lock> lock;
    if (setUp == QLatin1String("no folder")) {
        // The database and korvane.ini are complete; clearing the folder setting alone has to be
        // enough for NotUsed.
        practice.sqlite();
        Ini_WriteString(s("KORVANE"), s("DOSSIER_WINDOWS"), QString());
    } else if (setUp == QLatin1String("no settings")) {
        // name() is not called, so the database is there but korvane.ini is not.
        createSqlite(practice.database());
    } else if (setUp == QLatin1String("no name")) {
        createSqlite(practice.database());
        // Writing another section creates korvane.ini without the entry that names the database.
        Ini_WriteString(s("MRU"), s("PATIENT"), s("5"), practice.settingsFile());
    } else if (setUp == QLatin1String("missing")) {
        // Neither the file nor its folder exists; the last check of this test makes sure that
        // connecting has not created the file.
        practice.name(practice.windows.filePath(s("ailleurs/KORVANE.MDB")));
    } else if (setUp == QLatin1String("text")) {
        WriteBytes(practice.database(), "KORVANE\r\n");
        practice.name(practice.database());
    } else if (setUp == QLatin1String("jet header")) {
        // 64 bytes keep the 19 that mark a Jet file, but none of its tables.
        WriteBytes(practice.database(), ReadBytes(jetFixture()).left(64));
        practice.name(practice.database());
    } else if (setUp == QLatin1String("odbc")) {
        practice.jet();
        Ini_WriteString(s("KORVANE"), s("ACCES_JET"), s("odbc"));
        Ini_WriteString(s("KORVANE"), s("PILOTE_ODBC"), s("Pilote absent {de test}"));
    } else if (setUp == QLatin1String("odbc, usual driver")) {
        practice.jet();
        Ini_WriteString(s("KORVANE"), s("ACCES_JET"), s("odbc"));
    } else if (setUp == QLatin1String("odbc, MDBTools' driver")) {
        practice.jet();
        Ini_WriteString(s("KORVANE"), s("ACCES_JET"), s("odbc"));
        Ini_WriteString(s("KORVANE"), s("PILOTE_ODBC"), mdbToolsOdbcDriver());
    } else if (setUp == QLatin1String("sqlite locked")) {
        practice.sqlite();
        lock = std::make_unique<Lock>(practice.database());
    } else if (setUp == QLatin1String("no module")) {
        practice.sqlite();
        // A folder that exists but holds no module, so the message can say where it was looked
        // for.
        SqlModule_SetFolders({practice.windows.path()});
    } else if (setUp == QLatin1String("sqlite no patients")) {
        practice.sqlite(false, true);
    } else if (setUp == QLatin1String("sqlite no pregnancies")) {
        practice.sqlite(true, false);
    } else if (setUp == QLatin1String("jet no patients")) {
        // One letter is changed, so the name keeps its length and the table is simply not found
        // under the expected one.
        practice.jet(ucs2("GLB PATIENT"), ucs2("GLB PATIENX"));
    } else if (setUp == QLatin1String("jet no pregnancies")) {
        practice.jet(ucs2("SA GROSSESSE"), ucs2("SA GROSSESSX"));
    }

    // Runs on every way out, a failed check included; without it the tests after the "no module"
    // row would not find the module.
    const auto moduleBack = qScopeGuard([] { SqlModule_SetFolders({s(SORELANE_SQL_MODULE_DIR)}); });
    PracticeConnection connection;
    QString shown;
    QCOMPARE(int(connection.connect(&shown)), state);
    // An empty expectation demands an empty message; otherwise the start is compared, because the
    // driver's own words follow it.
    QVERIFY2(message.isEmpty() ? shown.isEmpty() : shown.startsWith(message), qPrintable(shown));
    QCOMPARE(connection.isConnected(), state == int(PracticeConnection::State::Open));
    if (connection.isConnected()) {
        // Also reached by the rows without a pregnancy table: the message was shown, and patients
        // can be read all the same.
        QCOMPARE(connection.patient(5).nom, s("DUPONT"));
    } else if (lock) {
        // Once the other program lets go, connecting again opens the tables.
        lock.reset();
        QCOMPARE(connection.connect(&shown), PracticeConnection::State::Open);
        // `shown` still held the "base occupée" text from the first attempt, so a successful
        // connect() has to clear it.
        QCOMPARE(shown, QString());
        QCOMPARE(connection.patient(5).nom, s("DUPONT"));
    } else {
        // Nothing to read from nor to write to, and no file appears.
        QVERIFY_THROWS_EXCEPTION(PracticeError, connection.patient(5));
        QVERIFY(!connection.canStoreNumber());
        // Matters for the "missing" row: opening an SQLite database that does not exist creates an
        // empty file.
        QVERIFY(!QFile::exists(practice.windows.filePath(s("ailleurs/KORVANE.MDB"))));
    }
}

void TestPracticeDbConnection::readsAfreshAfterALock()
{
    SKIP_WITHOUT_SQLITE();
    Practice practice;
    practice.sqlite();
    PracticeConnection connection;
    QString message;
    QCOMPARE(connection.connect(&message), PracticeConnection::State::Open);

    // Taken after the connection is open, so it is the read that meets the lock and not connect().
    auto lock = std::make_unique<Lock>(practice.database());
    try {
        connection.patient(5);
        QFAIL("read through an exclusive lock");
    } catch (const PracticeError &error) {
        QCOMPARE(error.whatFailed(),
                 s("Lecture du patient 5 impossible dans la base \"KORVANE.MDB\""));
        // The driver's English words stay in the reason behind the French ones; "locked" is
        // SQLite's.
        QVERIFY2(error.reason().contains(s("locked")), qPrintable(error.reason()));
    }
    lock.reset();
    // Every later read works again, whichever patient.
    QCOMPARE(fields(connection.patient(5)), fields(expected(5)));
    // Patient 7 was not the one whose read failed, so a failure remembered for the whole
    // connection would show here.
    QCOMPARE(fields(connection.patient(7)), fields(expected(7)));
}

void TestPracticeDbConnection::jetFileWithoutTheLibrary()
{
    if (!MdbPracticeSource::available())
        QSKIP("built without libmdb: connectOutcomes checks the message");
    Practice practice;
    practice.jet();
    // The library is loaded at the first read, so a missing one is told then.
    MdbPracticeSource::setLibrary(s("libmdb-absente.so.3"));
    // The name is also set back by hand further down; the guard covers the checks that may leave
    // before that.
    const auto restore = qScopeGuard([] { MdbPracticeSource::setLibrary(s("libmdb.so.3")); });
    // available() goes by the library named at the moment, not just by how the program was built.
    QVERIFY(!MdbPracticeSource::available());
    PracticeConnection connection;
    QString message;
    QCOMPARE(connection.connect(&message), PracticeConnection::State::Failed);
    QVERIFY2(
        message.startsWith(kCannotConnect + s("pilote MDBTools absent.\nRaison : la bibliothèque "
                                              "libmdb-absente.so.3 ne peut être chargée (")),
        qPrintable(message));

    MdbPracticeSource::setLibrary(s("libmdb.so.3"));
    // The same connection object is used again, so the earlier failure to load must not be
    // remembered.
    QCOMPARE(connection.connect(&message), PracticeConnection::State::Open);
    QCOMPARE(connection.patient(5).nom, s("DUPONT"));
}

// A file on which the library loops, crashes or takes all the memory: the connection, and a
// patient's read on a connection made before the damage, tell the cause in French, and
// this process goes on.
// Through ODBC the driver reads the file in the reading program as well: a driver that loops,
// crashes or takes all the memory on a damaged file is told the same way, and a good file
// then opens through Debian's driver as it does.
void TestPracticeDbConnection::damagedJetFile_data()
{
    QTest::addColumn<QString>("driver"); // empty: the MDBTools library
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("reason");
    // A reader that does not end is told as a file that does not answer; any other kind as a
    // damaged file.
    const auto causeOf = [](const QString &kind) {
        return kind == QLatin1String("hang") ? s("le fichier ne répond pas")
                                             : s("le fichier est endommagé");
    };
    const QList<DamagedJet> files = damagedJetFiles();
    // Counts the files of each kind to number the rows: a missing key starts at 0, so the tags run
    // "hang 1", "hang 2" and so on.
    QMap<QString, int> seen;
    for (const DamagedJet &file : files) {
        const QByteArray tag = file.kind.toUtf8() + ' ' + QByteArray::number(++seen[file.kind]);
        QTest::newRow(tag.constData())
            << QString() << file.bytes << causeOf(file.kind) << QString();
    }
    // Makes sure that no kind is missing from the data. The loop below depends on it too, as it
    // follows the result of find_if without comparing it to the end.
    QVERIFY(seen.value(s("hang")) > 0 && seen.value(s("crash")) > 0 && seen.value(s("memory")) > 0);

    // One row for each kind: `kind` picks the damaged file, `driver` the name under which the test
    // driver is registered, `reason` the start of the expected explanation.
    const struct
    {
        const char *kind, *driver, *reason;
    } stray[] = {
        {"hang", "Sorelane boucle", "le pilote ODBC n'en a pas fini la lecture en "},
        // A signal, or the exit code a sanitizer's own handler ends the reader with.
        {"crash", "Sorelane plantage", "le pilote ODBC s'est arrêté en le lisant ("},
        {"memory", "Sorelane memoire", "sa lecture par le pilote ODBC demandait plus de 1024 Mo"},
    };
    for (const auto &row : stray) {
        // The first file of the kind is enough here, as the ODBC rows are about how the driver's
        // failure is told.
        const auto file = std::find_if(files.cbegin(), files.cend(),
                                       [&](const DamagedJet &f) { return f.kind == s(row.kind); });
        QTest::newRow(qPrintable(s("ODBC ") + s(row.kind)))
            << s(row.driver) << file->bytes << causeOf(s(row.kind)) << s(row.reason);
    }
}

void TestPracticeDbConnection::damagedJetFile()
{
#ifdef Q_OS_WIN
    QSKIP("on Windows the Jet file is read through the Access ODBC driver, not in Wine");
#else
    QFETCH(QString, driver);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cause);
    QFETCH(QString, reason);
    // The rows that name a driver do not go through libmdb, so they run without it.
    if (driver.isEmpty() && !MdbPracticeSource::available())
        QSKIP("built without libmdb: connectOutcomes checks the message");
    Practice practice;
    practice.jet();
    QTemporaryDir odbcSettings;
    // Kept beside the value because a variable set to nothing and one that is not set must be
    // restored differently.
    const bool hadOdbcSettings = qEnvironmentVariableIsSet("ODBCSYSINI");
    const QByteArray odbcSettingsBefore = qgetenv("ODBCSYSINI");
    // Used twice: by the guard when the test ends, and in the middle of it before Debian's driver
    // is tried.
    const auto systemDrivers = [&] {
        if (hadOdbcSettings)
            qputenv("ODBCSYSINI", odbcSettingsBefore);
        else
            qunsetenv("ODBCSYSINI");
    };
    const auto restore = qScopeGuard(systemDrivers);
    if (!driver.isEmpty()) {
        // The three names lead to one and the same driver library.
        QByteArray drivers;
        for (const char *name : {"Sorelane boucle", "Sorelane plantage", "Sorelane memoire"})
            drivers += QByteArray("[") + name + "]\nDriver=" SORELANE_STRAY_ODBC_DRIVER "\n";
        WriteBytes(odbcSettings.filePath(s("odbcinst.ini")), drivers);
        // unixODBC looks for odbcinst.ini in the folder this variable names. It must be set before
        // connecting, so that the reading program inherits it.
        qputenv("ODBCSYSINI", QFile::encodeName(odbcSettings.path()));
        Ini_WriteString(s("KORVANE"), s("ACCES_JET"), s("odbc"));
        Ini_WriteString(s("KORVANE"), s("PILOTE_ODBC"), driver);
    }
    const QByteArray good = ReadBytes(practice.database());
    WriteBytes(practice.database(), bytes);
    PracticeConnection connection;
    QString message;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(connection.connect(&message), PracticeConnection::State::Failed);
    // `reason` is empty in the rows for the MDBTools library, which therefore check the cause
    // alone.
    QVERIFY2(message.startsWith(kCannotConnect + cause + s(".\nRaison : ") + reason),
             qPrintable(message));
    // For the files that make a reader loop this is the real check: the reader has to be ended,
    // not waited for.
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));

    WriteBytes(practice.database(), good);
    if (!driver.isEmpty()) {
        // The test's own list holds the three stray drivers only, so the system's list must be
        // back before MDBTools can be found.
        systemDrivers();
        if (mdbToolsOdbcDriver().isEmpty())
            return;
        // Debian's driver opens the good file, and runs no query of Qt's, as always.
        Ini_WriteString(s("KORVANE"), s("PILOTE_ODBC"), mdbToolsOdbcDriver());
        // Failed once more, but with a different message: the complaint is now about the driver,
        // not about the file.
        QCOMPARE(connection.connect(&message), PracticeConnection::State::Failed);
        QVERIFY2(message.startsWith(kCannotConnect + s("pilote ODBC \"MDBTools\" inutilisable")),
                 qPrintable(message));
        return;
    }
    QCOMPARE(connection.connect(&message), PracticeConnection::State::Open);
    // The connection was made on the good file, so the damage is met by the read of a patient.
    WriteBytes(practice.database(), bytes);
    try {
        connection.patient(5);
        QFAIL("read");
    } catch (const PracticeError &error) {
        QCOMPARE(error.whatFailed(),
                 s("Lecture du patient 5 impossible dans la base \"KORVANE.MDB\""));
        // During a read the cause opens the reason, followed by " : ", because the first line
        // already says which read failed. At the connection it stands in the first line itself.
        QVERIFY2(error.reason().startsWith(cause + s(" : ")), qPrintable(error.text()));
    }
    WriteBytes(practice.database(), good);
    // The same connection reads again once the file is whole: a reader that was ended leaves
    // nothing behind that blocks the next.
    QCOMPARE(fields(connection.patient(5)), fields(expected(5)));
#endif
}

void TestPracticeDbConnection::jetReadingProgramMissing()
{
    if (!MdbPracticeSource::available())
        QSKIP("built without libmdb: connectOutcomes checks the message");
    Practice practice;
    practice.jet();
    QTemporaryDir empty;
    // The library can be loaded, so the reading program is the one thing missing and the message
    // must name it.
    MdbPracticeSource::setProgramFolders({empty.path()});
    const auto restore =
        qScopeGuard([] { MdbPracticeSource::setProgramFolders({s(SORELANE_JET_PROGRAM_DIR)}); });
    PracticeConnection connection;
    QString message;
    QCOMPARE(connection.connect(&message), PracticeConnection::State::Failed);
    QVERIFY2(message.startsWith(kCannotConnect + s("programme sorelane_jet introuvable.\nRaison : "
                                                   "cherché dans ")),
             qPrintable(message));
}

// The reading program's own stand-ins for a reader that a damaged file sends astray: each
// ends under the limits, with the French cause, and this process goes on. They run where no
// reader can be given such a file (Windows without Access's driver: Wine).
void TestPracticeDbConnection::guardEndsAStrayReader_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("reason");
    // The request asks the program to go astray by itself, with no file involved; the two texts
    // are what JetProcess_Run() has to make of it.
    QTest::newRow("a loop") << s("test-hang") << s("le fichier ne répond pas")
                            << s("le lecteur n'en a pas fini la lecture en ");
    QTest::newRow("a crash") << s("test-crash") << s("le fichier est endommagé")
                             << s("le lecteur s'est arrêté en le lisant (");
    QTest::newRow("all the memory")
        << s("test-memory") << s("le fichier est endommagé")
        << s("sa lecture par le lecteur demandait plus de 1024 Mo de mémoire");
}

void TestPracticeDbConnection::guardEndsAStrayReader()
{
    QFETCH(QString, request);
    QFETCH(QString, cause);
    QFETCH(QString, reason);
#ifdef Q_OS_WIN
    const QString program = s(SORELANE_JET_PROGRAM_DIR "/sorelane_jet.exe");
#else
    const QString program = s(SORELANE_JET_PROGRAM_DIR "/sorelane_jet");
#endif
    // Called directly, without a PracticeConnection, so the program's presence is checked here and
    // not through MdbPracticeSource.
    if (!QFile::exists(program))
        QSKIP("no Jet reading program in this build (built without libmdb)");
    QElapsedTimer clock;
    clock.start();
    try {
        // The second argument holds the words the messages are built from: "le lecteur" and "s'est
        // arrêté" give "le lecteur s'est arrêté en le lisant (…". The ODBC rows of
        // damagedJetFile() expect "le pilote ODBC" in the same place.
        JetProcess_Run({request}, {s("le lecteur"), s("s'est arrêté")});
        QFAIL("the reader's failure is not told");
    } catch (const PracticeError &error) {
        QCOMPARE(error.whatFailed(), cause);
        QVERIFY2(error.reason().startsWith(reason), qPrintable(error.reason()));
    }
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
}

// On Windows the number goes back through the reading program as well: the driver is asked
// for there, whatever the number holds, and its absence told as at the connection.
void TestPracticeDbConnection::windowsWriteBackGoesThroughTheReadingProgram()
{
#ifndef Q_OS_WIN
    QSKIP("off Windows no reader writes a Jet file back (MDBTools cannot)");
#else
    Practice practice;
    practice.jet();
    // The source is used directly: connecting would already fail on the absent driver, and
    // storeNumber() would not be reached.
    JetOdbcSource source(practice.database(), s("Pilote absent {de test}"));
    try {
        // The number looks like an option with a driver of its own. It must travel as one value,
        // so the message below has to name the driver given to the source and not "Autre".
        source.storeNumber(5, s("--odbc \"Autre\" ; 1850275123456"));
        QFAIL("stored without a driver");
    } catch (const PracticeError &error) {
        QCOMPARE(error.whatFailed(), s("pilote ODBC \"Pilote absent {de test}\" absent"));
        QVERIFY2(!error.reason().isEmpty(), qPrintable(error.text()));
    }
#endif
}

void TestPracticeDbConnection::jetFileReadAfreshEachTime()
{
    if (!MdbPracticeSource::available())
        QSKIP("built without libmdb: connectOutcomes checks the message");
    Practice practice;
    practice.jet();
    PracticeConnection connection;
    QString message;
    QCOMPARE(connection.connect(&message), PracticeConnection::State::Open);
    QCOMPARE(connection.patient(5).nom, s("DUPONT"));

    // The practice program changes the file, then it is unreadable for a while.
    const QByteArray bytes = ReadBytes(practice.database());
    QByteArray changed = bytes;
    // Behind the FF FE mark Jet 4 keeps a text at one byte a character, so ucs2() would not find
    // it. The literal is split because D is a hexadecimal digit and would be read as part of \xfe.
    changed.replace(QByteArray("\xff\xfe"
                               "DUPONT"),
                    QByteArray("\xff\xfe"
                               "DUPONX"));
    // A replacement that finds nothing leaves the bytes as they were, and the read below would
    // then fail for a reason hard to see.
    QVERIFY(changed != bytes);
    WriteBytes(practice.database(), changed);
    QCOMPARE(connection.patient(5).nom, s("DUPONX"));
    // The start of the file stays, so it is still known as Jet, but the tables are out of reach.
    WriteBytes(practice.database(), bytes.left(4096));
    QVERIFY_THROWS_EXCEPTION(PracticeError, connection.patient(5));
    WriteBytes(practice.database(), bytes);
    QCOMPARE(fields(connection.patient(5)), fields(expected(5)));
}

void TestPracticeDbConnection::storesTheNumberOfOneRowOnly()
{
    SKIP_WITHOUT_SQLITE();
    Practice practice;
    practice.sqlite();
    PracticeConnection connection;
    QString message;
    QCOMPARE(connection.connect(&message), PracticeConnection::State::Open);
    const QStringList before = sqliteRows(practice.database());

    // The quote would end an SQL text if the number were pasted into the statement. Bound as a
    // value it is stored letter for letter, which the next check reads back.
    const QString typed = s("1' WHERE 1=1; DROP TABLE [SA GROSSESSE]; --");
    connection.storeNumber(7, typed);
    QCOMPARE(connection.patient(7).numeroSecuriteSocial, typed);
    // Read on a connection of its own, so the change has reached the file and not just the
    // connection that wrote it.
    const QStringList after = sqliteRows(practice.database());
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        // The bar keeps the test to code 7 itself. Its row must have changed, the others must be
        // equal in all columns.
        if (before.at(i).startsWith(s("7|")))
            QVERIFY(after.at(i) != before.at(i));
        else
            QCOMPARE(after.at(i), before.at(i));
    }
    // The DROP TABLE within the number must have remained text.
    withDatabase(practice.database(),
                 [](QSqlDatabase &db) { QVERIFY(db.tables().contains(s("SA GROSSESSE"))); });
}

void TestPracticeDbConnection::storeFailures_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("reason"); // part of the driver's reason
    QTest::addColumn<QString>("french"); // what the user reads first
    QTest::newRow("locked by another program")
        << s("lock") << s("locked") << s("la base est verrouillée par un autre programme (");
    // A newer write format than SQLite knows: it may read the file, not write it.
    QTest::newRow("read-only file")
        << s("read-only") << s("readonly") << s("la base ne peut être que lue (");
    // No driver reports this one: a row that is gone makes an update that changes nothing, so the
    // reason is the program's own and is French already.
    QTest::newRow("patient gone") << s("gone") << s("le patient 5 n'y est plus")
                                  << s("le patient 5 n'y est plus");
}

void TestPracticeDbConnection::storeFailures()
{
    SKIP_WITHOUT_SQLITE();
    QFETCH(QString, cause);
    QFETCH(QString, reason);
    QFETCH(QString, french);
    Practice practice;
    practice.sqlite();
    PracticeConnection connection;
    QString message;
    QCOMPARE(connection.connect(&message), PracticeConnection::State::Open);

    // The three causes are set up after connect(), so the connection is open and it is the write
    // that fails.
    std::unique_ptr<Lock> lock;
    // Filled for the read-only cause alone; further down, not being empty is the sign that the
    // file has to be put back.
    QByteArray writable;
    if (cause == QLatin1String("lock")) {
        lock = std::make_unique<Lock>(practice.database());
    } else if (cause == QLatin1String("read-only")) {
        writable = ReadBytes(practice.database());
        QByteArray readOnly = writable;
        // Byte 18 of an SQLite file is the format version for writing. Byte 19, the one for
        // reading, is left alone, so patients can still be read.
        readOnly[18] = 3;
        readOnly[27] = char(readOnly[27] + 1); // the change counter: connections read it anew
        WriteBytes(practice.database(), readOnly);
    } else {
        withDatabase(practice.database(), [](QSqlDatabase &db) {
            exec(db, s("DELETE FROM [GLB PATIENT] WHERE [CODE PATIENT] = 5"));
        });
    }
    // An exclusive lock keeps this test from reading as well, so the rows are not compared in that
    // case.
    const QStringList before = lock ? QStringList() : sqliteRows(practice.database());
    try {
        connection.storeNumber(5, s("2850375999999"));
        QFAIL("stored");
    } catch (const PracticeError &error) {
        QCOMPARE(error.whatFailed(), s("Écriture impossible dans la base \"KORVANE.MDB\""));
        // Both must be there: the French words at the start for the user, and the driver's own
        // further on for whoever looks into the cause.
        QVERIFY2(error.reason().contains(reason), qPrintable(error.reason()));
        QVERIFY2(error.reason().startsWith(french), qPrintable(error.reason()));
        QVERIFY2(error.text().contains(s("\nRaison : ") + french), qPrintable(error.text()));
    }
    if (lock)
        lock->release();
    else
        QCOMPARE(sqliteRows(practice.database()), before);
    if (cause == QLatin1String("gone"))
        return;

    // Once the cause is gone, the same connection stores the number.
    if (!writable.isEmpty())
        WriteBytes(practice.database(), writable);
    // With the lock released or the first bytes written back, no new connect() is needed.
    connection.storeNumber(5, s("2850375999999"));
    QCOMPARE(connection.patient(5).numeroSecuriteSocial, s("2850375999999"));
}

void TestPracticeDbConnection::jetFileIsReadOnly()
{
    if (!MdbPracticeSource::available())
        QSKIP("built without libmdb: connectOutcomes checks the message");
    Practice practice;
    practice.jet();
    PracticeConnection connection;
    QString message;
    QCOMPARE(connection.connect(&message), PracticeConnection::State::Open);
    QVERIFY(!connection.canStoreNumber());
    const QByteArray before = ReadBytes(practice.database());
    QVERIFY_THROWS_EXCEPTION(PracticeError, connection.storeNumber(5, s("2850375999999")));
    // Compared byte by byte: a refused write must not have touched the file in any way.
    QCOMPARE(ReadBytes(practice.database()), before);
}

void TestPracticeDbConnection::driverReasonsInFrench_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("shown");
    // The French words come first and the driver's whole text follows in brackets, so nothing of
    // what the driver said is lost.
    QTest::newRow("damaged file")
        << s("database disk image is malformed Unable to execute statement")
        << s("le fichier de la base est endommagé (database disk image is malformed Unable to "
             "execute statement)");
    QTest::newRow("missing table")
        << s("no such table: GLB PATIENT Unable to execute statement")
        << s("une table attendue manque dans la base (no such table: GLB PATIENT Unable to "
             "execute statement)");
    QTest::newRow("ODBC driver not installed")
        << s("[unixODBC][Driver Manager]Data source name not found and no default driver "
             "specified QODBC: Unable to connect")
        << s("pilote ODBC introuvable (non installé ou mal nommé) ([unixODBC][Driver "
             "Manager]Data source name not found and no default driver specified QODBC: "
             "Unable to connect)");
    // The driver's words are recognised in any case, and shown as they were written.
    QTest::newRow("another case") << s("DATABASE IS LOCKED")
                                  << s("la base est verrouillée par un autre programme "
                                       "(DATABASE IS LOCKED)");
    // Without a known phrase in it the text is passed on alone, with no brackets and no guess at a
    // cause.
    QTest::newRow("unknown: as it is") << s("SQL logic error") << s("SQL logic error");
    QTest::newRow("already French")
        << s("le patient 5 n'y est plus") << s("le patient 5 n'y est plus");
    QTest::newRow("none") << QString() << QString();
}

void TestPracticeDbConnection::driverReasonsInFrench()
{
    QFETCH(QString, driver);
    QFETCH(QString, shown);
    QCOMPARE(Practice_ShownReason(driver), shown);
    // The constructor takes the driver's raw text and translates it itself; giving it a reason
    // that is already French changes nothing, as the row above shows.
    const PracticeError error(s("Lecture impossible"), driver);
    QCOMPARE(error.reason(), shown);
    // Without a reason the "Raison" line is left out, so no label stands with nothing behind it.
    QCOMPARE(error.text(), shown.isEmpty() ? s("Lecture impossible")
                                           : s("Lecture impossible\nRaison : ") + shown);
}

void TestPracticeDbConnection::odbcConnectionString_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << s("MDBTools") << s("/srv/korvane/KORVANE.MDB");
    QTest::newRow("Windows driver and path")
        << s("Microsoft Access Driver (*.mdb)") << s("C:\\Program Files (x86)\\Korvane\\K.MDB");
    // Outside braces a value ends at the first ";": this path would be cut to "/srv/a" and bring
    // in a PWD and a second DRIVER.
    QTest::newRow("semicolon") << s("MDBTools") << s("/srv/a;PWD=x;DRIVER={Autre}/K.MDB");
    // Inside braces a single "}" ends the value, so those within the path have to be doubled, the
    // two in a row becoming four.
    QTest::newRow("closing brace") << s("MDBTools") << s("/srv/a};UID=x;{b}}/K.MDB");
    // An unquoted path that begins with "{" would be taken for a value in braces with no end.
    QTest::newRow("opening brace first") << s("MDBTools") << s("{/srv/K.MDB");
    QTest::newRow("blanks around") << s("MDBTools") << s(" /srv/K.MDB ");
    // The driver's name needs the same care as the path: written as it is, its brace would close
    // the value and add a DBQ of its own.
    QTest::newRow("brace in driver") << s("Pilote}; DBQ=/etc/passwd") << s("/srv/K.MDB");
}

// The attributes of an ODBC connection string as a driver manager reads them: a value in
// braces runs to the "}" that is not doubled, any other value to the next ";".
static QList<QPair<QString, QString>> odbcAttributes(const QString &text, bool *ok)
{
    // Filled in the order of the text, with repeated keys kept, so an attribute too many shows in
    // the comparison. `ok` becomes true only when the whole text has been read.
    // "DRIVER={A}}B};DBQ=/x" gives DRIVER "A}B" and DBQ "/x".
    QList<QPair<QString, QString>> attributes;
    *ok = false;
    int i = 0;
    while (i < text.size()) {
        const int equals = text.indexOf(QLatin1Char('='), i);
        // What is left has no "=" and is no attribute, so the text is refused.
        if (equals < 0)
            return attributes;
        const QString key = text.mid(i, equals - i);
        QString value;
        i = equals + 1;
        if (i < text.size() && text.at(i) == QLatin1Char('{')) {
            for (++i;; ++i) {
                if (i >= text.size())
                    return attributes; // unterminated
                if (text.at(i) == QLatin1Char('}')) {
                    // Two braces stand for one: the first is added to the value, the second
                    // stepped over here, and the loop goes on behind it.
                    if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                        value.append(QLatin1Char('}'));
                        ++i;
                        continue;
                    }
                    // Moves past the closing brace, where only a ";" or the end of the text may
                    // follow.
                    ++i;
                    break;
                }
                value.append(text.at(i));
            }
            if (i < text.size() && text.at(i) != QLatin1Char(';'))
                return attributes; // text after the closing brace
        } else {
            const int end = text.indexOf(QLatin1Char(';'), i);
            // A length of -1 takes the rest of the text, for the last value with no ";" behind it.
            value = text.mid(i, end < 0 ? -1 : end - i);
            i = end < 0 ? int(text.size()) : end;
        }
        attributes.append({key, value});
        // After the last attribute this goes one past the end, which ends the loop just as well; a
        // ";" at the very end is accepted.
        ++i; // the ";"
    }
    *ok = true;
    return attributes;
}

void TestPracticeDbConnection::odbcConnectionString()
{
    QFETCH(QString, driver);
    QFETCH(QString, path);
    const QString text = Odbc_JetConnectionString(driver, path);
    bool ok = false;
    const auto attributes = odbcAttributes(text, &ok);
    QVERIFY2(ok, qPrintable(text));
    // Exactly these two, in this order: a path or driver name that broke out of its value would
    // change the count or the texts.
    const QList<QPair<QString, QString>> expectedAttributes = {{s("DRIVER"), driver},
                                                               {s("DBQ"), path}};
    QCOMPARE(attributes, expectedAttributes);
    // Drivers that read no braces still get an ordinary path as it is.
    if (qstrcmp(QTest::currentDataTag(), "plain") == 0)
        QCOMPARE(text, s("DRIVER={MDBTools};DBQ=/srv/korvane/KORVANE.MDB"));
}

void TestPracticeDbConnection::accessDriverChosen_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("chosen");
    const QString engine = s("Microsoft Access Driver (*.mdb, *.accdb)");
    const QString jet = s("Microsoft Access Driver (*.mdb)");
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("others only") << QStringList{s("SQL Server"),
                                                s("Microsoft Excel Driver (*.xls)")}
                                 << QString();
    // Taken when it is the only Access driver there.
    QTest::newRow("the Jet driver") << QStringList{s("SQL Server"), jet} << jet;
    // The Jet driver is 32-bit only: the engine's serves a 64-bit program.
    QTest::newRow("both, the Jet driver listed first") << QStringList{jet, engine} << engine;
    // The drivers' names are compared without regard to case, and the answer has the usual
    // spelling, not the one in the list.
    QTest::newRow("other case") << QStringList{s("MICROSOFT ACCESS DRIVER (*.MDB, *.ACCDB)")}
                                << engine;
    // The whole name has to match, so a longer one does not count as the Jet driver.
    QTest::newRow("a name that only starts alike")
        << QStringList{s("Microsoft Access Driver (*.mdb) 2")} << QString();
}

void TestPracticeDbConnection::accessDriverChosen()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, chosen);
    QCOMPARE(Odbc_ChooseAccessDriver(installed), chosen);
}

// Runs with a QCoreApplication, which is enough for Qt's SQL drivers, so the tests need no
// display.
QTEST_GUILESS_MAIN(TestPracticeDbConnection)
#include "tst_practicedb_connection.moc"
