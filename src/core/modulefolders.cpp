#include "core/modulefolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The install rules name the installed module folder relative to the installed executable.
#ifndef SORELANE_INSTALLED_MODULES
#define SORELANE_INSTALLED_MODULES ""
#endif

QStringList Module_Folders()
{
    const QString executableFolder = QCoreApplication::applicationDirPath();
    QStringList folders{executableFolder};
    const QString installed = QStringLiteral(SORELANE_INSTALLED_MODULES);
    if (!installed.isEmpty()) {
        const QString folder = QDir::cleanPath(QDir(executableFolder).filePath(installed));
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

QString Module_Find(const QStringList &folders, const QString &file)
{
    for (const QString &folder : folders) {
        const QString candidate = QDir(folder).filePath(file);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

QString Module_FoldersText(const QStringList &folders)
{
    QStringList shown;
    for (const QString &folder : folders)
        shown.append(QDir::toNativeSeparators(QDir::cleanPath(folder)));
    return shown.join(QStringLiteral(", "));
}
