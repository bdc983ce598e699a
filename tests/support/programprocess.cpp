#include "programprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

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
                       const QProcessEnvironment &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("SORELANE_HOME"), home);
    env.insert(environment);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home);
    process.start(SorelaneExecutable(), arguments);
    ProgramRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = ProgramOutputText(process.readAllStandardOutput());
    run.err = ProgramOutputText(process.readAllStandardError());
    return run;
}
