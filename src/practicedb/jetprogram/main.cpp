// sorelane_jet: reads the practice program's Jet file with the MDBTools library for the
// program, apart from its window, and under limits: a damaged file may make the library
// loop, crash or eat the memory, which then ends this process only.
//
//   sorelane_jet open|tables|patient <file> [<code>] [--library <libmdb file>]
//
// Writes one JetReply on its output and ends with 0; anything else is a failure of the
// library.

#include "practicedb/jetreader.h"
#include "practicedb/jetreply.h"
#include "practicedb/mdblibrary.h"
#include "practicedb/practiceerror.h"
#include "practicedb/processlimits.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char *argv[])
{
    Process_LimitSelf(JetProgram_MemoryBytes, JetProgram_CpuSeconds);
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const int library = int(arguments.indexOf(QStringLiteral("--library")));
    if (library >= 0 && library + 1 < arguments.size()) {
        MdbLibrary_SetFile(arguments.at(library + 1));
        arguments.remove(library, 2);
    }
    if (arguments.size() < 2)
        return 2;
    const QString &operation = arguments.at(0);
    const QString &path = arguments.at(1);

    JetReply reply;
    try {
        if (operation == QLatin1String("open")) {
            JetReader_Open(path);
        } else if (operation == QLatin1String("tables")) {
            JetReader_OpenTables(path, &reply.failedWhat, &reply.failedReason);
            reply.patientsOpen = true;
        } else if (operation == QLatin1String("patient") && arguments.size() == 3) {
            bool isNumber = false;
            const int code = arguments.at(2).toInt(&isNumber);
            if (!isNumber)
                return 2;
            reply.patient = JetReader_Patient(path, code);
        } else {
            return 2;
        }
    } catch (const PracticeError &error) {
        reply.failedWhat = error.whatFailed();
        reply.failedReason = error.reason();
    }
    const QByteArray bytes = JetReply_Encode(reply);
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) ==
                       size_t(bytes.size()) &&
                   std::fflush(stdout) == 0
               ? 0
               : 3;
}
