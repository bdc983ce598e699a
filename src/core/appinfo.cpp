#include "core/appinfo.h"

#include "core/asciicase.h"
#include "core/bounds.h"
#include "core/cp1252.h"
#include "core/error.h"
#include "core/strtoint.h"
#include "core/textfile.h"

#include "buildinfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <atomic>
#include <optional>

// The install rules name the desktop entry and where it lies from the installed executable.
#ifndef SORELANE_APP_ID
#define SORELANE_APP_ID "sorelane"
#endif
#ifndef SORELANE_INSTALLED_MARK
#define SORELANE_INSTALLED_MARK ""
#endif

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <lmcons.h>
#endif

namespace {

QString executablePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
#if defined(Q_OS_LINUX)
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
#elif defined(Q_OS_WIN)
    wchar_t path[MAX_PATH + 1];
    const DWORD size = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    return size > 0 && size <= MAX_PATH
               ? QDir::fromNativeSeparators(QString::fromWCharArray(path, int(size)))
               : QString();
#else
    return QString();
#endif
}

QString withSlash(QString folder)
{
    // Callers put a file name straight after the folder, as FormImage_FromSetting does, so the
    // slash must be there, and only once.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// The executable's own folder as the Windows program names it; the folder as it is
// elsewhere, where case makes another file.
QString ownFolderName(const QString &folder)
{
#ifdef Q_OS_WIN
    QString name = QDir::toNativeSeparators(QDir::cleanPath(folder)).toLower();
    if (!name.endsWith(u'\\'))
        name += u'\\';
    return name;
#else
    return withSlash(folder);
#endif
}

// Installed, the executable's folder is never ours. Windows has no mark to look for (the
// installer puts nothing of its own beside the program): a folder that cannot be written,
// or one under Program Files, where an administrator could write but a user cannot.
bool installedIn(const QString &executableFolder)
{
#ifdef Q_OS_WIN
    if (!QFileInfo(executableFolder).isWritable())
        return true;
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(executableFolder)) + u'/';
    for (const char *variable : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
        const QString programs = qEnvironmentVariable(variable);
        if (programs.isEmpty())
            continue;
        const QString under = QDir::cleanPath(QDir::fromNativeSeparators(programs)) + u'/';
        if (folder.startsWith(under, Qt::CaseInsensitive))
            return true;
    }
    return false;
#else
    // Under /usr, /opt, a DESTDIR, even root, who could write there.
    const QString mark = Installed_Mark();
    if (!mark.isEmpty() && QFileInfo::exists(QDir(executableFolder).filePath(mark)))
        return true;
    return !QFileInfo(executableFolder).isWritable();
#endif
}

// A run that writes nothing leaves the application folder unmade.
std::atomic<bool> leaveUnmade{false};

// Made for the user alone: it keeps the patients' identities. An existing folder keeps
// the permissions it has. Under %APPDATA% on Windows the folder is the user's already.
void makePrivateFolder(const QString &folder)
{
    if (leaveUnmade || QFileInfo(folder).isDir())
        return;
#ifdef Q_OS_WIN
    QDir().mkpath(folder);
#else
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
}

QString perUserFolder()
{
#ifdef Q_OS_WIN
    const QString roaming = qEnvironmentVariable("APPDATA");
    if (!roaming.isEmpty()) {
        const QString folder = QDir::toNativeSeparators(
            QDir::cleanPath(QDir::fromNativeSeparators(roaming) + QStringLiteral("/Sorelane")));
        if (!leaveUnmade)
            QDir().mkpath(folder);
        return folder + u'\\';
    }
#endif
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    makePrivateFolder(data);
    return withSlash(data);
}

// The folder an executable lying there keeps its files in, and whether that is the per-user
// data folder.
struct FolderChoice
{
    QString folder;
    bool perUser = false;
};

FolderChoice chooseFolder(const QString &executableFolder)
{
    if (!executableFolder.isEmpty() && !installedIn(executableFolder))
        return {ownFolderName(executableFolder), false};
    return {perUserFolder(), true};
}

// Chosen once a run: a folder that can no longer be written later in the run must make the
// saves fail there, not send them elsewhere.
QMutex choiceMutex;
std::optional<FolderChoice> choice;
QString choiceExecutableFolder; // empty: the executable's own
QString madeHome;               // the SORELANE_HOME made this run

FolderChoice chosenFolder()
{
    QMutexLocker locker(&choiceMutex);
    if (!choice) {
        choice = chooseFolder(choiceExecutableFolder.isEmpty()
                                  ? QFileInfo(executablePath()).absolutePath()
                                  : choiceExecutableFolder);
    }
    return *choice;
}

// The four-part file version of the executable's version resource, as Windows shows it in
// the file's properties; empty without one.
QString resourceFileVersion(const QString &file)
{
#ifdef Q_OS_WIN
    const std::wstring path = QDir::toNativeSeparators(file).toStdWString();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return QString();
    QByteArray block(qsizetype(size), '\0');
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data()))
        return QString();
    void *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.constData(), L"\\", &value, &length) || !value ||
        length < sizeof(VS_FIXEDFILEINFO))
        return QString();
    const auto *info = static_cast<const VS_FIXEDFILEINFO *>(value);
    if (info->dwSignature != 0xFEEF04BD)
        return QString();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(HIWORD(info->dwFileVersionMS))
        .arg(LOWORD(info->dwFileVersionMS))
        .arg(HIWORD(info->dwFileVersionLS))
        .arg(LOWORD(info->dwFileVersionLS));
#else
    Q_UNUSED(file);
    return QString();
#endif
}

// The name the system gives the user who runs the program; the environment elsewhere.
QString systemUserName()
{
#ifdef Q_OS_WIN
    wchar_t name[UNLEN + 1];
    DWORD size = UNLEN + 1;
    if (GetUserNameW(name, &size) && size > 0)
        return QString::fromWCharArray(name, int(size) - 1); // the count holds the final NUL
    return qEnvironmentVariable("USERNAME");
#else
    return qEnvironmentVariable("USER");
#endif
}

// The longest name the Windows program could read, and nothing that would leave the
// folder when the name becomes part of a file name.
bool usableUserName(const QString &name)
{
    if (name.isEmpty() || name.size() > 255)
        return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            return false;
    }
    return true;
}

} // namespace

QString App_Folder()
{
    const QString home = qEnvironmentVariable("SORELANE_HOME");
    if (!home.isEmpty()) {
        // Made at the first use only: one removed later in the run must make the saves
        // fail, not come back empty to take them.
        QMutexLocker locker(&choiceMutex);
        if (home != madeHome) {
            if (!leaveUnmade)
                QDir().mkpath(home);
            madeHome = home;
        }
        return withSlash(QDir(QDir::fromNativeSeparators(home)).absolutePath());
    }
    return chosenFolder().folder;
}

void App_LeaveFolderUnmade()
{
    leaveUnmade = true;
}

bool App_FolderIsPrivate(const QString &path)
{
#ifdef Q_OS_WIN
    // %APPDATA% is the user's alone already.
    Q_UNUSED(path);
    return false;
#else
    if (!qEnvironmentVariableIsEmpty("SORELANE_HOME"))
        return false;
    const FolderChoice chosen = chosenFolder();
    return chosen.perUser && QDir::cleanPath(QFileInfo(path).absoluteFilePath())
                                 .startsWith(QDir::cleanPath(chosen.folder) + u'/');
#endif
}

void App_ChooseFolderAgainForTests(const QString &executableFolder)
{
    QMutexLocker locker(&choiceMutex);
    choice.reset();
    choiceExecutableFolder = executableFolder;
    madeHome.clear();
}

QString App_FolderFor(const QString &executableFolder)
{
    return chooseFolder(executableFolder).folder;
}

QString Installed_Mark()
{
    return QStringLiteral(SORELANE_INSTALLED_MARK);
}

QString App_Id()
{
    return QStringLiteral(SORELANE_APP_ID);
}

QString Get_UserName()
{
    const QString fromSystem = systemUserName();
    if (usableUserName(fromSystem))
        return fromSystem;
#ifdef Q_OS_UNIX
    if (const passwd *entry = getpwuid(geteuid())) {
        const QString fromDatabase = QString::fromLocal8Bit(entry->pw_name);
        if (usableUserName(fromDatabase))
            return fromDatabase;
    }
#endif
    return QStringLiteral("Inconnu");
}

QString Exe_Name(bool upper)
{
    // Only the last suffix goes: "sorelane.new.exe" gives "sorelane.new". The name is empty when
    // the path is unknown, and the fallback keeps captions and the version file's name usable.
    QString name = QFileInfo(executablePath()).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("sorelane");
    return upper ? Ascii_Upper(name) : name;
}

QString Exe_Date()
{
    const QDateTime modified = QFileInfo(executablePath()).lastModified();
    // In Qt's format "MM" is the month and "mm" would be minutes. 5 March 2024 gives "05-03-24".
    return modified.isValid() ? modified.toString(QStringLiteral("dd-MM-yy")) : QString();
}

QString File_Version()
{
    static const QString version = [] {
        const QString fromResource = File_VersionOf(executablePath());
        return fromResource.isEmpty() ? QStringLiteral(SORELANE_FILE_VERSION) : fromResource;
    }();
    return version;
}

QString File_VersionOf(const QString &file)
{
    return file.isEmpty() ? QString() : resourceFileVersion(file);
}

QString Caption_Line(const QString &freeText)
{
    // One arg() call with all four texts fills the places in a single pass, so a "%1" inside
    // freeText stays as typed. Chained calls would replace it.
    return QStringLiteral("%1 %2 | Ardemix ***{:- %3 | %4")
        .arg(Exe_Name(true), File_Version(), freeText, Exe_Date());
}

QString Version_LOG(const QString &text, const QString &file)
{
    // In the application folder: started from a desktop menu, the current directory is the
    // user's home.
    const QString path =
        file.isEmpty() ? App_Folder() + Ascii_Lower(Exe_Name(false)) + QStringLiteral(".version")
                       : file;
    const QString line = (text.isEmpty() ? File_Version() : text) + QStringLiteral("\r\n");
    // Like the list files: UTF-8 with its mark rather than losing characters.
    const TextEncoding encoding =
        Cp1252_CanEncode(line) ? TextEncoding::Windows1252 : TextEncoding::Utf8;
    try {
        // The same line again changes nothing; a replacement would cost a flush to the disk
        // at every start.
        const QByteArray bytes = TextFile_Encode(line, encoding);
        QByteArray present;
        if (TextFile_Read(path, &present) && present == bytes)
            return QString();
        TextFile_Write(path, bytes);
    } catch (const Error &e) {
        return QStringLiteral("ERR:wk_ini | Version_LOG =>") + e.text();
    }
    return QString();
}

QStringList Split_String(QString text, const QString &separator)
{
    QStringList parts;
    // An empty separator is found wherever the search starts, so `start` would never advance and
    // the loop below would not end.
    if (separator.isEmpty()) { // nothing to cut at
        if (!text.isEmpty())
            parts.append(text);
        return parts;
    }
    qsizetype start = 0;
    // Empty parts between separators are kept, but a separator at the very end adds none: "a::b"
    // gives "a", "" and "b", while "a:b:" gives "a" and "b".
    for (qsizetype at; (at = text.indexOf(separator, start)) >= 0; start = at + separator.size())
        parts.append(text.sliced(start, at - start));
    if (start < text.size())
        parts.append(text.sliced(start));
    return parts;
}

QString Geometry_ToText(const QRect &geometry)
{
    return QStringLiteral("%1:%2:%3:%4")
        .arg(geometry.x())
        .arg(geometry.y())
        .arg(geometry.width())
        .arg(geometry.height());
}

QRect Geometry_Restore(const QString &stored, const QRect &current, const QRect &workArea)
{
    const QStringList parts = Split_String(stored, QStringLiteral(":"));
    // Parts after the fourth are ignored.
    if (parts.size() < 4)
        return current;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        if (!StrToInt(parts[i], &v[i]))
            throw Error(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(parts[i]));
        // The first two parts are places and may be negative; the last two are sizes, where a
        // negative value becomes 0.
        v[i] = i < 2 ? Bounded_Coordinate(v[i]) : Bounded_Size(v[i]);
    }
    int left = v[0];
    // With a work area 1920 wide and a current width of 800, a stored left of 2500 becomes 1920 -
    // 800 = 1120.
    if (left > workArea.width()) // compared before the width is restored
        left = workArea.width() - current.width();
    const int top = qMax(v[1], 0);
    const int width = qMin(v[2], workArea.width());
    const int height = qMin(v[3], workArea.height());
    return QRect(left, top, width, height);
}
