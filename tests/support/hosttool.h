#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Running the tools the tests read the program's files with (poppler's), also from a test
// built for Windows and run under Wine, where they are the Linux ones: Wine starts a Linux
// program from a Windows one, but neither gives it the Windows one's pipes nor waits for it.

// The path as the tool reads it: the Unix path under Wine, else the path itself.
QString HostToolPath(const QString &path);

// Runs `program` (found on the tools' own PATH) and waits up to a minute. False with
// `error` set when it could not run or did not end with 0; `output`, when given, gets what
// it wrote on its standard output.
bool RunHostTool(const QString &program, const QStringList &arguments, QByteArray *output,
                 QString *error);
