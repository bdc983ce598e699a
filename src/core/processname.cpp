/*
 * Answers what a process id stands for in three ways: nothing when no such process runs, an empty
 * name when one runs but its executable cannot be learnt, else the file name without its folder.
 * Windows asks through a process handle; elsewhere existence is tested first, and Linux then looks
 * in /proc.
 */
#include "core/processname.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <iterator>
#include <qt_windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

std::optional<QString> Process_ExecutableName(qint64 pid)
{
    // To kill(), zero and negative numbers mean process groups, so they must not get that far.
    if (pid <= 0)
        return std::nullopt;
#ifdef Q_OS_WIN
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED ? std::optional<QString>(QString())
                                                     : std::nullopt;
    DWORD code = 0;
    wchar_t image[MAX_PATH * 4];
    DWORD size = DWORD(std::size(image));
    // A process that has ended can still be opened while someone holds a handle to it, so the exit
    // code decides.
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    const bool named = running && QueryFullProcessImageNameW(process, 0, image, &size);
    CloseHandle(process);
    if (!running)
        return std::nullopt;
    return named ? QFileInfo(QString::fromWCharArray(image, int(size))).fileName() : QString();
#else
    // Signal 0 sends nothing and only tests; EPERM still proves that the process exists.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return std::nullopt;
#ifdef Q_OS_LINUX
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    QString exe = QFile::symLinkTarget(proc + QStringLiteral("exe"));
    if (!exe.isEmpty()) {
        // An executable replaced by an update while it runs.
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
        return QFileInfo(exe).fileName();
    }
    // Another user's process: its name alone, cut at 15 bytes.
    QFile comm(proc + QStringLiteral("comm"));
    if (comm.open(QIODevice::ReadOnly))
        return QString::fromLocal8Bit(comm.readAll().trimmed());
#endif
    return QString();
#endif
}
