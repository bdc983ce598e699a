/*
 * Runs the built executable as a separate process with a controlled environment, and collects its
 * exit code and output as text.
 */
#include "programprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

QString ProgramOutputText(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

QString SorelaneExecutable()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("../sorelane.exe");
#else
    const QString name = QStringLiteral("../sorelane");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

ProgramRun RunSorelane(const QString &home, const QStringList &arguments,
                       const QProcessEnvironment &environment, qint64 fileSizeLimit)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The order matters: display variables go first, then the home is set, and the caller's values
    // come last so that they can override both.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("SORELANE_HOME"), home);
    env.insert(environment);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home);
#ifdef Q_OS_UNIX
    if (fileSizeLimit >= 0) {
        // Runs in the child just before the program is loaded, so the test's own limit stays as it
        // is. A negative value means no change, while 0 forbids any file data.
        process.setChildProcessModifier([fileSizeLimit] {
            // An ignored signal would stay ignored in the new program.
            std::signal(SIGXFSZ, SIG_DFL); // a full-disk test of ours may ignore it
            rlimit limit;
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(fileSizeLimit);
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
#else
    Q_UNUSED(fileSizeLimit);
#endif
    process.start(SorelaneExecutable(), arguments);
    ProgramRun run;
    // The output is dropped too, and a program still running is killed when process is destroyed.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = ProgramOutputText(process.readAllStandardOutput());
    run.err = ProgramOutputText(process.readAllStandardError());
    return run;
}
