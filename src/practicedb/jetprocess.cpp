#include "practicedb/jetprocess.h"

#include "core/modulefolders.h"
#include "practicedb/practiceerror.h"
#include "practicedb/processlimits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#ifndef Q_OS_WIN
#include <csignal>
#endif

namespace {

QStringList g_folders; // empty: the default ones

// The processor limit ends a loop of the reader; this one a read that waits for ever on
// the disk or the network.
constexpr int kWallSeconds = 10;
// Far more than a reply holds; a reader that writes more is not reading a patient.
constexpr qint64 kMaxOutput = 4 << 20;

QString programFile()
{
#ifdef Q_OS_WIN
    return QStringLiteral("sorelane_jet.exe");
#else
    return QStringLiteral("sorelane_jet");
#endif
}

PracticeError noAnswer(const QString &reason)
{
    return PracticeError(QStringLiteral("le fichier ne répond pas"), reason);
}

PracticeError damaged(const QString &reason)
{
    return PracticeError(QStringLiteral("le fichier est endommagé"), reason);
}

PracticeError outOfTime(const JetReaderName &reader)
{
    return noAnswer(QStringLiteral("%1 n'en a pas fini la lecture en %2 s de calcul")
                        .arg(reader.who)
                        .arg(JetProgram_CpuSeconds));
}

// What ended a reading program that gave no reply.
PracticeError outOfMemory(const JetReaderName &reader)
{
    return damaged(QStringLiteral("sa lecture par %1 demandait plus de %2 Mo de mémoire")
                       .arg(reader.who)
                       .arg(JetProgram_MemoryBytes >> 20));
}

PracticeError failure(const QProcess &process, const QByteArray &errors, const ProcessJob &job,
                      const JetReaderName &reader)
{
    // glib's, the C++ library's and the address sanitizer's words.
    if (errors.contains("failed to allocate") || errors.contains("bad_alloc") ||
        errors.contains("rss limit exhausted"))
        return outOfMemory(reader);
    const bool selfEnded = process.exitStatus() == QProcess::NormalExit;
    if (selfEnded && process.exitCode() == kMemoryLimitExitCode)
        return outOfMemory(reader);
    if (job.cpuLimitReached() || (selfEnded && process.exitCode() == kCpuLimitExitCode))
        return outOfTime(reader);
    if (process.exitStatus() == QProcess::CrashExit) {
#ifndef Q_OS_WIN
        // The processor limit: the soft one's signal, then the hard one's kill.
        if (process.exitCode() == SIGXCPU || process.exitCode() == SIGKILL)
            return outOfTime(reader);
        return damaged(QStringLiteral("%1 %2 en le lisant (signal %3)")
                           .arg(reader.who, reader.stopped)
                           .arg(process.exitCode()));
#endif
        return damaged(QStringLiteral("%1 %2 en le lisant (code 0x%3)")
                           .arg(reader.who, reader.stopped)
                           .arg(uint(process.exitCode()), 8, 16, QLatin1Char('0')));
    }
    return damaged(QStringLiteral("%1 %2 en le lisant (code %3)")
                       .arg(reader.who, reader.stopped)
                       .arg(process.exitCode()));
}

} // namespace

JetReply JetProcess_Run(const QStringList &request, const JetReaderName &reader)
{
    const QStringList folders = g_folders.isEmpty() ? Module_Folders() : g_folders;
    const QString program = Module_Find(folders, programFile());
    if (program.isEmpty())
        throw PracticeError(QStringLiteral("programme %1 introuvable").arg(programFile()),
                            QStringLiteral("cherché dans %1").arg(Module_FoldersText(folders)));

    // Made before the program starts, so that it is never without its limits.
    ProcessJob job(JetProgram_MemoryBytes, JetProgram_CpuSeconds);
    QProcess process;
    process.setProgram(program);
    process.setArguments(request);
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted())
        throw PracticeError(QStringLiteral("programme %1 impossible à lancer")
                                .arg(QDir::toNativeSeparators(program)),
                            process.errorString());
    QString why;
    if (!job.hold(process.processId(), &why)) {
        process.kill();
        process.waitForFinished();
        throw PracticeError(QStringLiteral("programme %1 impossible à limiter")
                                .arg(QDir::toNativeSeparators(program)),
                            why);
    }
    // Its signal to start: it reads nothing of the file before.
    process.write("\n");
    process.closeWriteChannel();

    QByteArray output;
    QByteArray errors;
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    while (!ended) {
        ended = process.waitForFinished(50);
        output += process.readAllStandardOutput();
        // Only the start of what the reader complains of is needed.
        errors += process.readAllStandardError();
        errors.truncate(8192);
        if (ended)
            break;
        if (output.size() > kMaxOutput) {
            process.kill();
            process.waitForFinished();
            throw damaged(QStringLiteral("%1 en donne plus qu'il n'en contient").arg(reader.who));
        }
        if (clock.elapsed() > kWallSeconds * 1000) {
            process.kill();
            process.waitForFinished();
            throw noAnswer(QStringLiteral("%1 n'en a pas fini la lecture en %2 s")
                               .arg(reader.who)
                               .arg(kWallSeconds));
        }
    }
    JetReply reply;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        !JetReply_Decode(output, &reply))
        throw failure(process, errors, job, reader);
    return reply;
}

void JetProcess_SetFolders(const QStringList &folders)
{
    g_folders = folders;
}
