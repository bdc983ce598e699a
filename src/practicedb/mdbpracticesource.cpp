#include "practicedb/mdbpracticesource.h"

#include "practicedb/practiceerror.h"

#ifdef SORELANE_HAVE_LIBMDB

#include "core/modulefolders.h"
#include "practicedb/jetreply.h"
#include "practicedb/mdblibrary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#ifndef Q_OS_WIN
#include <csignal>
#endif

namespace {

QStringList g_folders; // empty: the default ones
QString g_library;     // empty: the default one

// The processor limit ends a loop of the library; this one a read that waits for ever on
// the disk or the network.
constexpr int kWallSeconds = 10;
// Far more than a reply holds; a library that writes more is not reading a patient.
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

// What ended a reading program that gave no reply.
PracticeError failure(const QProcess &process, const QByteArray &errors)
{
    // glib's, the C++ library's and the address sanitizer's words.
    if (errors.contains("failed to allocate") || errors.contains("bad_alloc") ||
        errors.contains("rss limit exhausted"))
        return damaged(QStringLiteral("sa lecture par la bibliothèque MDBTools demandait plus "
                                      "de %1 Mo de mémoire")
                           .arg(JetProgram_MemoryBytes >> 20));
    if (process.exitStatus() == QProcess::CrashExit) {
#ifndef Q_OS_WIN
        // The processor limit: the soft one's signal, then the hard one's kill.
        if (process.exitCode() == SIGXCPU || process.exitCode() == SIGKILL)
            return noAnswer(QStringLiteral("la bibliothèque MDBTools n'en a pas fini la "
                                           "lecture en %1 s de calcul")
                                .arg(JetProgram_CpuSeconds));
        return damaged(QStringLiteral("la bibliothèque MDBTools s'est arrêtée en le lisant "
                                      "(signal %1)")
                           .arg(process.exitCode()));
#endif
        return damaged(QStringLiteral("la bibliothèque MDBTools s'est arrêtée en le lisant "
                                      "(code 0x%1)")
                           .arg(uint(process.exitCode()), 8, 16, QLatin1Char('0')));
    }
    return damaged(QStringLiteral("la bibliothèque MDBTools s'est arrêtée en le lisant (code %1)")
                       .arg(process.exitCode()));
}

// Runs the reading program on the file; its reply, or the failure of the library.
JetReply read(const QStringList &request)
{
    const QStringList folders = g_folders.isEmpty() ? Module_Folders() : g_folders;
    const QString program = Module_Find(folders, programFile());
    if (program.isEmpty())
        throw PracticeError(QStringLiteral("programme %1 introuvable").arg(programFile()),
                            QStringLiteral("cherché dans %1").arg(Module_FoldersText(folders)));
    QStringList arguments = request;
    if (!g_library.isEmpty())
        arguments << QStringLiteral("--library") << g_library;

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted())
        throw PracticeError(QStringLiteral("programme %1 impossible à lancer")
                                .arg(QDir::toNativeSeparators(program)),
                            process.errorString());
    QByteArray output;
    QByteArray errors;
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    while (!ended) {
        ended = process.waitForFinished(50);
        output += process.readAllStandardOutput();
        // Only the start of what the library complains of is needed.
        errors += process.readAllStandardError();
        errors.truncate(8192);
        if (ended)
            break;
        if (output.size() > kMaxOutput) {
            process.kill();
            process.waitForFinished();
            throw damaged(QStringLiteral("la bibliothèque MDBTools en donne plus qu'il n'en "
                                         "contient"));
        }
        if (clock.elapsed() > kWallSeconds * 1000) {
            process.kill();
            process.waitForFinished();
            throw noAnswer(QStringLiteral("la bibliothèque MDBTools n'en a pas fini la lecture "
                                          "en %1 s")
                               .arg(kWallSeconds));
        }
    }
    JetReply reply;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        !JetReply_Decode(output, &reply))
        throw failure(process, errors);
    return reply;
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
    g_library = fileName == QLatin1String("libmdb.so.3") ? QString() : fileName;
}

void MdbPracticeSource::setProgramFolders(const QStringList &folders)
{
    g_folders = folders;
}

MdbPracticeSource::MdbPracticeSource(QString path) : m_path(std::move(path)) {}

void MdbPracticeSource::open()
{
    const JetReply reply = read({QStringLiteral("open"), m_path});
    if (!reply.failedWhat.isEmpty())
        throw PracticeError(reply.failedWhat, reply.failedReason);
}

void MdbPracticeSource::openTables()
{
    const JetReply reply = read({QStringLiteral("tables"), m_path});
    m_patientsOpen = reply.patientsOpen;
    if (!reply.failedWhat.isEmpty())
        throw PracticeError(reply.failedWhat, reply.failedReason);
}

PatientRecord MdbPracticeSource::patient(int code)
{
    JetReply reply;
    try {
        reply = read({QStringLiteral("patient"), m_path, QString::number(code)});
    } catch (const PracticeError &error) {
        throw PracticeError(
            QStringLiteral("Lecture du patient %1 impossible dans la base \"KORVANE.MDB\"")
                .arg(code),
            error.reason().isEmpty() ? error.whatFailed()
                                     : error.whatFailed() + QStringLiteral(" : ") + error.reason());
    }
    if (!reply.failedWhat.isEmpty())
        throw PracticeError(reply.failedWhat, reply.failedReason);
    return reply.patient;
}

#else // without libmdb

bool MdbPracticeSource::available()
{
    return false;
}

void MdbPracticeSource::setLibrary(const QString &) {}

void MdbPracticeSource::setProgramFolders(const QStringList &) {}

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
    open();
    return PatientRecord();
}

#endif

void MdbPracticeSource::storeNumber(int, const QString &)
{
    throw PracticeError(
        QStringLiteral("La base \"KORVANE.MDB\" ne peut être que lue sur ce système"), QString());
}
