/*
 * Runs an external tool to its end and hands back its standard output or an error text. Normally
 * QProcess does it all; under Wine the call goes through the Unix shell, which leaves output,
 * errors and status in temporary files that are polled for. Paths among the arguments are not
 * converted here: callers pass them through HostToolPath() first.
 */
#include "hosttool.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

// An unreadable file gives the same empty result as an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#ifdef Q_OS_WIN
// Wine's own calls of its kernel32; absent on Windows itself.
using UnixFileName = char *(CDECL *)(LPCWSTR);
using DosFileName = WCHAR *(CDECL *)(LPCSTR);

// Null when kernel32 does not export the name, which is how Wine is told from Windows; test the
// result before calling it.
template <typename Function> Function wineCall(const char *name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32"), name)));
}

bool underWine()
{
    return wineCall<UnixFileName>("wine_get_unix_file_name") != nullptr;
}

// The shell writes the tool's output and then its status to files, the status last and
// whole (renamed), and the test waits for that file.
bool runUnderWine(const QString &program, const QStringList &arguments, QByteArray *output,
                  QString *error)
{
    const auto dosName = wineCall<DosFileName>("wine_get_dos_file_name");
    WCHAR *shell = dosName ? dosName("/bin/sh") : nullptr;
    if (!shell) {
        *error = QStringLiteral("/bin/sh cannot be reached from Wine");
        return false;
    }
    const QString shellPath = QString::fromWCharArray(shell);
    // Wine allocates the returned name on the process heap, so it is copied and then freed there,
    // not with free() or delete.
    HeapFree(GetProcessHeap(), 0, shell);

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString err = dir.filePath(QStringLiteral("err"));
    const QString status = dir.filePath(QStringLiteral("status"));
    // After -c and the script, "sh" becomes $0 and the three file paths $1 to $3. The shift by 3
    // leaves the program and its arguments as "$@", which keeps arguments with spaces whole.
    QStringList shellArguments{
        QStringLiteral("-c"),
        QStringLiteral("out=$1 err=$2 status=$3; shift 3; \"$@\" >\"$out\" 2>\"$err\"; "
                       "echo $? >\"$status.part\" && mv \"$status.part\" \"$status\""),
        QStringLiteral("sh"),
        HostToolPath(out),
        HostToolPath(err),
        HostToolPath(status),
        program};
    shellArguments += arguments;
    if (!QProcess::startDetached(shellPath, shellArguments)) {
        *error = QStringLiteral("%1 could not be started through %2").arg(program, shellPath);
        return false;
    }
    // A detached process cannot be waited for, so the status file is looked for every 10 ms until
    // the minute is over.
    const QDeadlineTimer deadline(60000);
    while (!QFileInfo::exists(status)) {
        if (deadline.hasExpired()) {
            *error = QStringLiteral("%1 did not end within a minute").arg(program);
            return false;
        }
        QThread::msleep(10);
    }
    // Text that is no number would read as 0 and pass for success, hence the rename that shows the
    // file only once it is complete. A program the shell cannot find gives 127 and fails here.
    const int code = readFile(status).trimmed().toInt();
    if (code != 0) {
        *error = QStringLiteral("%1 failed: status %2 %3")
                     .arg(program, QString::number(code), QString::fromUtf8(readFile(err)));
        return false;
    }
    if (output)
        *output = readFile(out);
    return true;
}
#endif

} // namespace

QString HostToolPath(const QString &path)
{
#ifdef Q_OS_WIN
    if (const auto unixName = wineCall<UnixFileName>("wine_get_unix_file_name")) {
        // Made absolute with backslashes, the DOS form that Wine translates. If it returns null,
        // the path goes back unchanged.
        const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
        if (char *name = unixName(reinterpret_cast<LPCWSTR>(native.utf16()))) {
            const QString result = QString::fromUtf8(name);
            HeapFree(GetProcessHeap(), 0, name);
            return result;
        }
    }
#endif
    return path;
}

bool RunHostTool(const QString &program, const QStringList &arguments, QByteArray *output,
                 QString *error)
{
#ifdef Q_OS_WIN
    if (underWine())
        return runUnderWine(program, arguments, output, error);
#endif
    QProcess process;
    process.start(program, arguments);
    // False both when the program could not start and when the time ran out; in the latter case
    // the destructor of QProcess kills it.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = QStringLiteral("%1 failed: %2 %3")
                     .arg(program, process.errorString(),
                          QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}
