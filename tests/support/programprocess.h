#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The program itself run as a user runs it from a terminal, on a machine without a display.
struct ProgramRun
{
    int exitCode = -1; // -1 when it did not end normally within a minute
    QString out;
    QString err;
};

// What the program wrote on a pipe or a file: UTF-8 (only a console gets wide characters).
QString ProgramOutputText(const QByteArray &bytes);

// The executable at the top of the build tree.
QString SorelaneExecutable();

// Runs it with `home` as its application folder and current directory; `environment` is
// added to (and overrides) the test's own. A `fileSizeLimit` in bytes (not on Windows) is
// the run's RLIMIT_FSIZE, as "ulimit -f" sets it, with SIGXFSZ as the system leaves it.
ProgramRun RunSorelane(const QString &home, const QStringList &arguments,
                       const QProcessEnvironment &environment = QProcessEnvironment(),
                       qint64 fileSizeLimit = -1);
