// sorelane_jet: reads the practice program's Jet file for the program, apart from its window
// and under limits: a damaged file may make the reader loop, crash or eat the memory, which
// then ends this process only. The reader is the MDBTools library, or with --odbc an ODBC
// driver through Qt's (Microsoft's Access driver, which also writes the number back, or
// MDBTools' off Windows).
//
//   sorelane_jet open|tables <file> [--library <libmdb file> | --odbc <driver>]
//   sorelane_jet patient <file> <code> [...]
//   sorelane_jet store <file> <code> <number, UTF-8 in hexadecimal> --odbc <driver>
//   sorelane_jet test-hang|test-crash|test-memory
//
// Writes one JetReply on its output and ends with 0; anything else is a failure of the
// reader. The test-… requests misbehave as a reader on a damaged file does, so that the
// guard can be tried where no such reader runs.

#include "practicedb/jetreply.h"
#include "practicedb/practiceerror.h"
#include "practicedb/processlimits.h"

#ifdef SORELANE_HAVE_LIBMDB
#include "practicedb/jetreader.h"
#include "practicedb/mdblibrary.h"
#endif
#ifdef SORELANE_JET_ODBC
#include "practicedb/sql/sqlpracticesource.h"
#endif

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Takes "<name> <value>" out of the arguments; whether it was there.
bool takeOption(QStringList &arguments, const QString &name, QString *value)
{
    const int at = int(arguments.indexOf(name));
    if (at < 0 || at + 1 >= arguments.size())
        return false;
    *value = arguments.at(at + 1);
    arguments.remove(at, 2);
    return true;
}

bool readCode(const QString &text, int *code)
{
    bool isNumber = false;
    *code = text.toInt(&isNumber);
    return isNumber;
}

[[noreturn]] void misbehave(const QString &how)
{
    if (how == QLatin1String("test-crash")) {
        volatile int *volatile nowhere = nullptr;
        *nowhere = 1;
    } else if (how == QLatin1String("test-memory")) {
        // Up to twice the limit, which must end it before.
        std::vector<char *> blocks;
        for (qint64 taken = 0; taken < 2 * JetProgram_MemoryBytes; taken += 64 << 20) {
            blocks.push_back(new char[64 << 20]);
            std::memset(blocks.back(), 1, 64 << 20);
        }
        std::exit(5);
    }
    volatile unsigned long turns = 0;
    for (;;)
        turns = turns + 1;
}

#ifdef SORELANE_JET_ODBC
// One run of what the window side asks, with Microsoft's driver.
bool odbcRequest(const QStringList &arguments, const QString &driver, JetReply *reply)
{
    const QString &operation = arguments.at(0);
    SqlPracticeSource source(PracticeFileKind::Jet, arguments.at(1), driver);
    int code = 0;
    if (operation == QLatin1String("open")) {
        source.open();
    } else if (operation == QLatin1String("tables")) {
        source.open();
        try {
            source.openTables();
        } catch (const PracticeError &) {
            reply->patientsOpen = source.patientTableOpen();
            throw;
        }
        reply->patientsOpen = true;
    } else if (operation == QLatin1String("patient") && arguments.size() == 3 &&
               readCode(arguments.at(2), &code)) {
        source.open();
        reply->patient = source.patient(code);
    } else if (operation == QLatin1String("store") && arguments.size() == 4 &&
               readCode(arguments.at(2), &code)) {
        source.open();
        source.storeNumber(code,
                           QString::fromUtf8(QByteArray::fromHex(arguments.at(3).toLatin1())));
    } else {
        return false;
    }
    return true;
}
#endif

#ifdef SORELANE_HAVE_LIBMDB
bool mdbRequest(const QStringList &arguments, JetReply *reply)
{
    const QString &operation = arguments.at(0);
    const QString &path = arguments.at(1);
    int code = 0;
    if (operation == QLatin1String("open")) {
        JetReader_Open(path);
    } else if (operation == QLatin1String("tables")) {
        JetReader_OpenTables(path, &reply->failedWhat, &reply->failedReason);
        reply->patientsOpen = true;
    } else if (operation == QLatin1String("patient") && arguments.size() == 3 &&
               readCode(arguments.at(2), &code)) {
        reply->patient = JetReader_Patient(path, code);
    } else {
        return false;
    }
    return true;
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    Process_LimitSelf(JetProgram_MemoryBytes, JetProgram_CpuSeconds);
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    QString library;
    if (takeOption(arguments, QStringLiteral("--library"), &library)) {
#ifdef SORELANE_HAVE_LIBMDB
        MdbLibrary_SetFile(library);
#endif
    }
    QString driver;
    const bool odbc = takeOption(arguments, QStringLiteral("--odbc"), &driver);
    if (arguments.size() == 1 && arguments.at(0).startsWith(QLatin1String("test-")))
        misbehave(arguments.at(0));
    if (arguments.size() < 2)
        return 2;

    JetReply reply;
    bool understood = false;
    try {
#ifdef SORELANE_JET_ODBC
        if (odbc)
            understood = odbcRequest(arguments, driver, &reply);
#endif
#ifdef SORELANE_HAVE_LIBMDB
        if (!odbc)
            understood = mdbRequest(arguments, &reply);
#endif
    } catch (const PracticeError &error) {
        understood = true;
        reply.failedWhat = error.whatFailed();
        reply.failedReason = error.reason();
    }
    if (!understood)
        return 2;
    const QByteArray bytes = JetReply_Encode(reply);
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) ==
                       size_t(bytes.size()) &&
                   std::fflush(stdout) == 0
               ? 0
               : 3;
}
