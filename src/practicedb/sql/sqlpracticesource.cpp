/*
 * Reads a patient from the practice database and writes the social security number back, over one
 * named Qt SQL connection whose driver follows the kind of file. open() registers that connection
 * and must come first; openTables() then tries both tables and notes which answered, and patient()
 * and storeNumber() use the same connection. A failed statement closes the connection but leaves
 * it registered, so that ensureOpen() can open it again with the same settings. The driver's text
 * is always taken before the query or the connection is let go.
 */
#include "practicedb/sql/sqlpracticesource.h"

#include "practicedb/datetext.h"
#include "practicedb/odbcconnectionstring.h"
#include "practicedb/practiceerror.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

const QString kPatientTable = QStringLiteral("SELECT * FROM [GLB PATIENT];");
const QString kPregnancyTable = QStringLiteral("SELECT * FROM [SA GROSSESSE];");
// No semicolon ends this text or the pregnancy one, because where() is appended to them.
const QString kPatientSelect =
    QStringLiteral("SELECT [CODE PATIENT], NOM, PRENOM,[DATE NAISSANCE],[NUMERO SECURITE "
                   "SOCIAL],MEMO,[ADRESSE],[CODE POSTAL],[VILLE],[TEL DOMICILE],[TEL AUTRE] "
                   "FROM [GLB PATIENT]");
const QString kPregnancySelect = QStringLiteral(
    "SELECT [CODE PATIENT], [DATE DERNIERES REGLES], [DATE CONCEPTION] FROM [SA GROSSESSE]");
// The values are bound, never spliced into the text.
const QString kWriteBack = QStringLiteral(
    "UPDATE [GLB PATIENT] SET [NUMERO SECURITE SOCIAL] = ? WHERE [CODE PATIENT] = ?");

// SQLite's result codes for a file that is no database or a damaged one, and for a file
// that another connection holds.
const QStringList kUnreadableSqlite = {QStringLiteral("26"), QStringLiteral("11")};
const QStringList kBusySqlite = {QStringLiteral("5"), QStringLiteral("6")};

// The code is an int, so nothing but a number can enter the text: 12 gives "WHERE([CODE PATIENT] =
// 12 )".
QString where(int code)
{
    return QStringLiteral("\r\nWHERE([CODE PATIENT] = %1 )").arg(code);
}

// A column of the current row as text; SQLite keeps dates as ISO text, ODBC gives dates:
// both read "dd/MM/yyyy".
QString text(const QSqlQuery &query, const QString &column)
{
    const QVariant value = query.value(column);
    if (value.isNull())
        return QString();
    // An ODBC date of 3 May 1990 becomes "03/05/1990" here. SQLite's text leaves by the default
    // branch unchanged, which is why patient() passes the birth date on to Practice_DateText.
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        break;
    }
    return value.toString();
}

// The driver manager's answer (IM001) when a driver lacks a call Qt makes for every query:
// MDBTools' driver has no SQLSetStmtAttr.
bool odbcDriverLacksFunction(const QSqlError &error)
{
    // Message and native code are joined so that a mark found in either one is enough.
    const QString text = error.databaseText() + error.nativeErrorCode();
    return text.contains(QLatin1String("IM001")) ||
           text.contains(QLatin1String("Driver does not support this function"));
}

bool odbcDriverMissing(const QSqlError &error)
{
    // unixODBC and Windows' driver manager: no such driver, or its library cannot load.
    const QString text = error.databaseText() + error.nativeErrorCode();
    return text.contains(QLatin1String("IM002")) || text.contains(QLatin1String("IM003")) ||
           text.contains(QLatin1String("Data source name not found")) ||
           text.contains(QLatin1String("Can't open lib"));
}

} // namespace

// The object's address in hexadecimal keeps the names of sources alive together apart: one at
// 0x1a2b0 uses "DATA_KORVANE-1a2b0". Nothing is opened or registered yet.
SqlPracticeSource::SqlPracticeSource(PracticeFileKind kind, QString path, QString odbcDriver)
    : m_kind(kind), m_path(std::move(path)), m_odbcDriver(std::move(odbcDriver)),
      m_connection(QStringLiteral("DATA_KORVANE-%1").arg(quintptr(this), 0, 16))
{
}

SqlPracticeSource::~SqlPracticeSource()
{
    if (!m_registered)
        return;
    // The false keeps database() from opening a closed connection only to close it. The temporary
    // handle is gone when this statement ends, as removeDatabase() needs: Qt warns when a
    // connection is removed while still in use.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

void SqlPracticeSource::open()
{
    const QString driver =
        m_kind == PracticeFileKind::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC");
    // Asked before addDatabase(), so that a missing Qt driver is named and leaves nothing
    // registered.
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw PracticeError(QStringLiteral("pilote Qt \"%1\" absent").arg(driver), QString());
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connection);
    // Set before the attempt to open, so that the destructor removes the registration even when
    // this method throws.
    m_registered = true;
    if (m_kind == PracticeFileKind::SQLite) {
        db.setDatabaseName(m_path);
        // The practice program may be writing: wait a little for its lock.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    } else {
        db.setDatabaseName(Odbc_JetConnectionString(m_odbcDriver, m_path));
    }
    // SQLite usually reads nothing of the file yet: one that is no database shows itself at the
    // first statement, so openTables() can report "fichier illisible" too.
    if (db.open())
        return;
    const QSqlError error = db.lastError();
    if (m_kind == PracticeFileKind::Jet && odbcDriverMissing(error))
        throw PracticeError(QStringLiteral("pilote ODBC \"%1\" absent").arg(m_odbcDriver),
                            error.text());
    throw PracticeError(QStringLiteral("fichier illisible"), error.text());
}

void SqlPracticeSource::ensureOpen()
{
    // After failed() the connection still has its driver, file name and options under its name, so
    // a plain open() is enough. The flags set by openTables() are not touched.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen() && !db.open())
        throw PracticeError(QStringLiteral("Base \"KORVANE.MDB\" inaccessible"),
                            db.lastError().text());
}

void SqlPracticeSource::failed()
{
    QSqlDatabase::database(m_connection, false).close();
}

void SqlPracticeSource::queryFailed(QSqlQuery &query, const QString &what)
{
    // The reason is copied first because the error goes with the query. Assigning an empty query
    // then releases the statement before the connection closes.
    const QString reason = query.lastError().text();
    query = QSqlQuery();
    failed();
    throw PracticeError(what, reason);
}

void SqlPracticeSource::openTables()
{
    const auto openTable = [this](const QString &sql, const QString &table) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.setForwardOnly(true);
        if (!query.exec(sql)) {
            const QSqlError error = query.lastError();
            failed();
            // The particular causes come before the general "table illisible". A held file has its
            // own type, PracticeBusyError, so that a caller can tell a failure worth trying again.
            if (m_kind == PracticeFileKind::SQLite &&
                kUnreadableSqlite.contains(error.nativeErrorCode()))
                throw PracticeError(QStringLiteral("fichier illisible"), error.text());
            if (m_kind == PracticeFileKind::SQLite && kBusySqlite.contains(error.nativeErrorCode()))
                throw PracticeBusyError(QStringLiteral("base occupée par un autre programme"),
                                        error.text());
            if (m_kind == PracticeFileKind::Jet && odbcDriverLacksFunction(error))
                throw PracticeError(QStringLiteral("pilote ODBC \"%1\" inutilisable : il ne sait "
                                                   "pas exécuter les requêtes de Sorelane")
                                        .arg(m_odbcDriver),
                                    error.text());
            throw PracticeError(QStringLiteral("table \"%1\" illisible").arg(table), error.text());
        }
        query.finish(); // holds no lock on the file
    };
    // Each flag is set only after its own table has answered. When the pregnancy table fails, the
    // patient table still counts as open, and patient() can reopen the connection and work without
    // the other.
    openTable(kPatientTable, QStringLiteral("GLB PATIENT"));
    m_patientsOpen = true;
    openTable(kPregnancyTable, QStringLiteral("SA GROSSESSE"));
    m_pregnanciesOpen = true;
}

PatientRecord SqlPracticeSource::patient(int code)
{
    const QString what =
        QStringLiteral("Lecture du patient %1 impossible dans la base \"KORVANE.MDB\"").arg(code);
    ensureOpen();
    PatientRecord record;
    record.code = code;
    {
        // The block ends this query before the pregnancy query starts on the same connection.
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.setForwardOnly(true);
        if (!query.exec(kPatientSelect + where(code))) {
            queryFailed(query, what);
        }
        // A patient who is not there is no error: the record goes back with its code, and found is
        // not set. Were several rows to match, the first alone would be read.
        if (query.next()) {
            record.found = true;
            record.nom = text(query, QStringLiteral("NOM"));
            record.prenom = text(query, QStringLiteral("PRENOM"));
            record.dateNaissance = Practice_DateText(text(query, QStringLiteral("DATE NAISSANCE")));
            record.numeroSecuriteSocial = text(query, QStringLiteral("NUMERO SECURITE SOCIAL"));
            record.adresse = text(query, QStringLiteral("ADRESSE"));
            record.codePostal = text(query, QStringLiteral("CODE POSTAL"));
            record.ville = text(query, QStringLiteral("VILLE"));
        }
    }
    // Skipped when openTables() could not read this table. Once it runs, though, a failure throws
    // and the record filled above is lost to the caller.
    if (m_pregnanciesOpen) {
        // Nothing of it is read; it runs as the practice program's own import runs it.
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.setForwardOnly(true);
        if (!query.exec(kPregnancySelect + where(code))) {
            queryFailed(query, what);
        }
    }
    return record;
}

void SqlPracticeSource::storeNumber(int code, const QString &number)
{
    ensureOpen();
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // A failure to prepare and one to execute end in the same place below. The values are bound in
    // the order of the question marks: the number, then the code.
    bool done = query.prepare(kWriteBack);
    if (done) {
        query.addBindValue(number);
        query.addBindValue(code);
        done = query.exec();
    }
    if (!done)
        queryFailed(query, QStringLiteral("Écriture impossible dans la base \"KORVANE.MDB\""));
    // The statement itself worked, so the connection stays open. Only a count of 0 means that the
    // patient is gone; Qt gives -1 when the driver cannot tell, and that does not throw.
    if (query.numRowsAffected() == 0)
        throw PracticeError(QStringLiteral("Écriture impossible dans la base \"KORVANE.MDB\""),
                            QStringLiteral("le patient %1 n'y est plus").arg(code));
}
