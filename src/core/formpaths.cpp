/*
 * Derives paths by editing strings, and searches folders for the application folder a path belongs
 * to. FormPaths builds its fields on Path_ReplaceExtension, which relies on fileNameStart to tell
 * a dot in the file name from one in a folder. Only Path_OtherAppFolder looks for a file on the
 * disk; the other functions work on the text alone, so what they name need not exist.
 */
#include "core/formpaths.h"

#include "core/asciicase.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isSeparator(QChar c)
{
#ifdef Q_OS_WIN
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
#else
    return c == QLatin1Char('/');
#endif
}

int fileNameStart(const QString &path)
{
    for (int i = path.size() - 1; i >= 0; --i) {
        if (isSeparator(path.at(i)))
            return i + 1;
    }
    return 0;
}

} // namespace

QString Path_ReplaceExtension(const QString &path, const QString &replacement)
{
    const int nameStart = fileNameStart(path);
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // Without any dot lastIndexOf gives -1, below every nameStart, so this test covers that case
    // as well as "a.b/form" (dot at 1, name from 4).
    if (dot < nameStart)
        return path + replacement;
    return path.left(dot) + replacement;
}

QString FormImage_FromSetting(const QString &setting, const QString &appFolder)
{
    for (QChar c : setting) {
        if (isSeparator(c))
            return setting;
    }
    return appFolder + setting;
}

bool Path_IsOnWindowsDrive(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return false;
#else
    if (path.startsWith(QLatin1String("\\\\")))
        return true;
    const QChar letter = path.isEmpty() ? QChar() : path.at(0).toLower();
    return path.size() >= 3 && letter >= QLatin1Char('a') && letter <= QLatin1Char('z') &&
           path.at(1) == QLatin1Char(':') &&
           (path.at(2) == QLatin1Char('\\') || path.at(2) == QLatin1Char('/'));
#endif
}

QString Path_OtherAppFolder(const QString &path, const QString &appFolder,
                            const QString &settingsName)
{
    const QFileInfo file(QDir::fromNativeSeparators(path));
    if (file.isRelative())
        return QString();
    // QDir compares without regard to case on Windows, drive letters included.
    const QString inOwn =
        QDir(QDir::fromNativeSeparators(appFolder)).relativeFilePath(file.absoluteFilePath());
    // An absolute result means another drive. The slash in "../" matters: a folder named "..x"
    // inside appFolder still counts as inside.
    if (QDir::isRelativePath(inOwn) && inOwn != QLatin1String("..") &&
        !inOwn.startsWith(QLatin1String("../")))
        return QString();
    QString folder = QDir::cleanPath(file.absolutePath());
    for (;;) {
        if (QFileInfo(QDir(folder).filePath(settingsName)).isFile())
            return folder;
        // The parent of a root is the root itself, which ends the loop.
        const QString up = QDir::cleanPath(QFileInfo(folder).path());
        if (up == folder)
            return QString();
        folder = up;
    }
}

PathState FormPaths(const QString &image, const QString &user)
{
    PathState paths;
    paths.FORM_IMAGE = image;
    // The image's own separator: the folder is also a key of the settings file, which the
    // Windows program writes with backslashes.
    const int nameStart = fileNameStart(image);
    const QChar separator = nameStart > 0 ? image.at(nameStart - 1) : QLatin1Char('/');
    // "/a/Form.png" gives "/a/Form/"; the final separator is cut below, otherwise the name taken
    // after it would be empty instead of "FORM".
    paths.DOSSIER_MODELES = Path_ReplaceExtension(image, QString(separator));
    const QString folder = paths.DOSSIER_MODELES.left(paths.DOSSIER_MODELES.size() - 1);
    paths.NOM_MODELES = Ascii_Upper(folder.mid(fileNameStart(folder)));
    paths.FORM_INI =
        Path_ReplaceExtension(image, QStringLiteral("@") + user + QStringLiteral(".INI"));
    return paths;
}
