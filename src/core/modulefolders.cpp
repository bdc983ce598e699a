#include "core/modulefolders.h"

#include <QCoreApplication>
#include <QDir>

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
