/*
 * Opens files and addresses with the system's own programs, and tells whether the request was
 * taken. On Windows everything goes through ShellExecuteW; elsewhere Qt's desktop services do the
 * work, and Shell_Open first asks whether a local file has a program at all.
 */
#include "app/dialogs/shellopen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#endif

namespace {

#ifdef Q_OS_WIN
// Below 33, ShellExecuteW's answer is an error code.
bool shellExecute(const QString &file, const QString &parameters)
{
    // Named copies, so that the pointers from c_str stay valid during the call.
    const std::wstring f = file.toStdWString();
    const std::wstring p = parameters.toStdWString();
    const auto done = ShellExecuteW(nullptr, L"open", f.c_str(), p.empty() ? nullptr : p.c_str(),
                                    nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(done) > 32;
}
#endif

} // namespace

bool Shell_Open(const QUrl &url)
{
#ifdef Q_OS_WIN
    return shellExecute(url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile())
                                          : url.toString(QUrl::FullyEncoded),
                        QString());
#else
    // xdg-open, given a file no program takes, does nothing and says nothing.
    if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isDir() &&
        !Shell_HasProgramFor(url.toLocalFile()))
        return false;
    return QDesktopServices::openUrl(url);
#endif
}

// Answers false only when xdg-mime ran properly and named no program. In any doubt, with the tool
// absent, too slow or failing, it answers true so that the opening is still tried.
bool Shell_HasProgramFor(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true;
#else
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(5000)) {
        // The process is ended and waited for, since a QProcess must not be destroyed while it
        // runs.
        query.kill();
        query.waitForFinished();
        return true;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return true;
    // xdg-mime prints the default program's desktop entry, or nothing when the type has none.
    return !query.readAllStandardOutput().trimmed().isEmpty();
#endif
}

bool Shell_OpenTextFile(const QString &path)
{
#ifdef Q_OS_WIN
    // Notepad itself, with the file as its argument: no command line through a shell.
    return shellExecute(QStringLiteral("notepad.exe"),
                        Shell_QuotedArgument(QDir::toNativeSeparators(path)));
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
}

// Quotes one argument by the rules Windows programs use to split their command line. Backslashes
// are counted, not written, until the next character shows whether they must be doubled.
QString Shell_QuotedArgument(const QString &argument)
{
    // Backslashes are plain except before a quote, where each pair reads as one.
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    for (QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Doubled, plus one to escape the quote itself: one backslash before a quote becomes
        // three.
        if (c == u'"')
            backslashes = backslashes * 2 + 1;
        quoted += QString(backslashes, u'\\') + c;
        backslashes = 0;
    }
    quoted += QString(backslashes * 2, u'\\') + u'"';
    return quoted;
}
