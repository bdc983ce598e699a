/*
 * Turns each operation into one run of the reading program, with the file and the driver among its
 * arguments. A failure arrives in two ways: the program reports it in its reply, which
 * throwFailure() turns into an exception, or the run itself throws. patient() and storeNumber()
 * reword the second kind to name the operation; open() and openTables() let it through.
 */
#include "practicedb/jetodbcsource.h"

#include "practicedb/jetprocess.h"
#include "practicedb/practiceerror.h"

namespace {

const JetReaderName kDriver = {QStringLiteral("le pilote ODBC"), QStringLiteral("s'est arrêté")};

// An empty failedWhat means success, so this must run before the reply's contents are used.
void throwFailure(const JetReply &reply)
{
    if (!reply.failedWhat.isEmpty())
        throw PracticeError::told(reply.failedWhat, reply.failedReason);
}

// A run that ended badly, told as the failure of `what`.
PracticeError failedRun(const QString &what, const PracticeError &error)
{
    return PracticeError::told(what,
                               error.reason().isEmpty()
                                   ? error.whatFailed()
                                   : error.whatFailed() + QStringLiteral(" : ") + error.reason());
}

} // namespace

JetOdbcSource::JetOdbcSource(QString path, QString driver)
    : m_path(std::move(path)), m_driver(std::move(driver))
{
}

void JetOdbcSource::open()
{
    throwFailure(JetProcess_Run(
        {QStringLiteral("open"), m_path, QStringLiteral("--odbc"), m_driver}, kDriver));
}

void JetOdbcSource::openTables()
{
    const JetReply reply = JetProcess_Run(
        {QStringLiteral("tables"), m_path, QStringLiteral("--odbc"), m_driver}, kDriver);
    // Kept before the throw: the program can report a failure and still say that the patient table
    // is open.
    m_patientsOpen = reply.patientsOpen;
    throwFailure(reply);
}

PatientRecord JetOdbcSource::patient(int code)
{
    JetReply reply;
    try {
        reply = JetProcess_Run({QStringLiteral("patient"), m_path, QString::number(code),
                                QStringLiteral("--odbc"), m_driver},
                               kDriver);
    } catch (const PracticeError &error) {
        throw failedRun(
            QStringLiteral("Lecture du patient %1 impossible dans la base \"KORVANE.MDB\"")
                .arg(code),
            error);
    }
    // Outside the try, so that a failure the program told itself is not wrapped a second time.
    throwFailure(reply);
    return reply.patient;
}

void JetOdbcSource::storeNumber(int code, const QString &number)
{
    // The number as the user typed it, whatever it holds, in hexadecimal: no command line
    // can read it as an option or cut it.
    JetReply reply;
    try {
        // The number "12" goes out as "3132", which the program turns back into text.
        reply = JetProcess_Run({QStringLiteral("store"), m_path, QString::number(code),
                                QString::fromLatin1(number.toUtf8().toHex()),
                                QStringLiteral("--odbc"), m_driver},
                               kDriver);
    } catch (const PracticeError &error) {
        throw failedRun(QStringLiteral("Écriture impossible dans la base \"KORVANE.MDB\""), error);
    }
    throwFailure(reply);
}
