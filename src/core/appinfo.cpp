/*
 * Works out where the program keeps its data, who is using it and what executable is running, and
 * turns this into captions, a version file and window positions. The folder, the name and the date
 * start from the executable's path, though SORELANE_HOME, when set, replaces the folder. Nothing
 * is cached here, so each call looks at the environment and the disk again. Geometry_Restore lets
 * an Error reach its caller, while Version_LOG catches it and hands back a text to show.
 */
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
#include <QStandardPaths>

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

namespace {

QString executablePath()
{
    // Qt knows the path only once the application object exists. Before that, Linux can still
    // follow its own link to the running file; other systems get an empty text, which Exe_Name and
    // App_FolderFor test for.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
#ifdef Q_OS_LINUX
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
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
        // The folder is made on first use. A relative SORELANE_HOME is resolved against the
        // current directory.
        QDir().mkpath(home);
        return withSlash(QDir(QDir::fromNativeSeparators(home)).absolutePath());
    }
    return App_FolderFor(QFileInfo(executablePath()).absolutePath());
}

QString App_FolderFor(const QString &executableFolder)
{
    // Installed (under /usr, /opt, a DESTDIR), the executable's folder is never ours, not
    // even for root, who could write there.
    const QString mark = Installed_Mark();
    // The empty test matters: filePath() of an empty mark gives the folder itself, which exists,
    // so a build without install rules would pass for an installation.
    const bool installed =
        !mark.isEmpty() && QFileInfo::exists(QDir(executableFolder).filePath(mark));
    if (!installed && !executableFolder.isEmpty() && QFileInfo(executableFolder).isWritable())
        return withSlash(executableFolder);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return withSlash(data);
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
#ifdef Q_OS_WIN
    const QString fromEnvironment = qEnvironmentVariable("USERNAME");
#else
    const QString fromEnvironment = qEnvironmentVariable("USER");
#endif
    // A name that fails the check is not repaired: the next source is tried, first the user
    // database on Unix, then the fixed name.
    if (usableUserName(fromEnvironment))
        return fromEnvironment;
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
    return QStringLiteral(SORELANE_FILE_VERSION);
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
    // The default is the executable's name in lower case with no folder before it, such as
    // "sorelane.version".
    const QString path =
        file.isEmpty() ? Ascii_Lower(Exe_Name(false)) + QStringLiteral(".version") : file;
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
