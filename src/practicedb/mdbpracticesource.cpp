/*
 * Answers each read of a Jet file by running the reading program with a request and the path, then
 * turns its reply into a record, a flag or an exception. No file stays open between calls, so each
 * one stands alone. Built without libmdb's header, the same class reports itself unavailable and
 * its reads throw. Writing is refused in both builds.
 */
#include "practicedb/mdbpracticesource.h"

#include "practicedb/jetprocess.h"
#include "practicedb/practiceerror.h"

#ifdef SORELANE_HAVE_LIBMDB

#include "practicedb/mdblibrary.h"

namespace {

QString g_library; // empty: the default one

// The request begins with the operation, then the path and any code; the library option goes after
// them.
JetReply read(const QStringList &request)
{
    QStringList arguments = request;
    if (!g_library.isEmpty())
        arguments << QStringLiteral("--library") << g_library;
    return JetProcess_Run(
        arguments, {QStringLiteral("la bibliothèque MDBTools"), QStringLiteral("s'est arrêtée")});
}

} // namespace

bool MdbPracticeSource::available()
{
    return MdbLibrary_Get() != nullptr;
}

void MdbPracticeSource::setLibrary(const QString &fileName)
{
    // The reading program loads it; this process only to answer available().
    MdbLibrary_SetFile(fileName);
    // The default name is stored as empty, so that no option is passed for it; "other.so" would
    // add "--library other.so" to each request.
    g_library = fileName == QLatin1String("libmdb.so.3") ? QString() : fileName;
}

void MdbPracticeSource::setProgramFolders(const QStringList &folders)
{
    JetProcess_SetFolders(folders);
}

MdbPracticeSource::MdbPracticeSource(QString path) : m_path(std::move(path)) {}

void MdbPracticeSource::open()
{
    const JetReply reply = read({QStringLiteral("open"), m_path});
    if (!reply.failedWhat.isEmpty())
        throw PracticeError::told(reply.failedWhat, reply.failedReason);
}

void MdbPracticeSource::openTables()
{
    const JetReply reply = read({QStringLiteral("tables"), m_path});
    // Kept before the throw below, because a failed pregnancy table still leaves the patient table
    // usable, and PracticeConnection asks for this flag after catching the error.
    m_patientsOpen = reply.patientsOpen;
    if (!reply.failedWhat.isEmpty())
        throw PracticeError::told(reply.failedWhat, reply.failedReason);
}

PatientRecord MdbPracticeSource::patient(int code)
{
    JetReply reply;
    try {
        reply = read({QStringLiteral("patient"), m_path, QString::number(code)});
    } catch (const PracticeError &error) {
        // Only a failure of the run itself gets this sentence. One described in the reply is
        // passed on as it stands, since JetReader_Patient already words it this way.
        throw PracticeError(
            QStringLiteral("Lecture du patient %1 impossible dans la base \"KORVANE.MDB\"")
                .arg(code),
            error.reason().isEmpty() ? error.whatFailed()
                                     : error.whatFailed() + QStringLiteral(" : ") + error.reason());
    }
    if (!reply.failedWhat.isEmpty())
        throw PracticeError::told(reply.failedWhat, reply.failedReason);
    return reply.patient;
}

#else // without libmdb

bool MdbPracticeSource::available()
{
    return false;
}

void MdbPracticeSource::setLibrary(const QString &) {}

void MdbPracticeSource::setProgramFolders(const QStringList &folders)
{
    JetProcess_SetFolders(folders);
}

MdbPracticeSource::MdbPracticeSource(QString path) : m_path(std::move(path)) {}

void MdbPracticeSource::open()
{
    throw PracticeError(QStringLiteral("pilote MDBTools absent"),
                        QStringLiteral("ce programme a été construit sans la bibliothèque libmdb"));
}

void MdbPracticeSource::openTables()
{
    open();
}

PatientRecord MdbPracticeSource::patient(int)
{
    // This throws, so the empty record below is never returned.
    open();
    return PatientRecord();
}

#endif

void MdbPracticeSource::storeNumber(int, const QString &)
{
    throw PracticeError(
        QStringLiteral("La base \"KORVANE.MDB\" ne peut être que lue sur ce système"), QString());
}
