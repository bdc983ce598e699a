/*
 * Finds a library in an ordered list of folders, loads it and resolves its factory function.
 * Module_Folders() supplies a list, Module_Find() picks the first match, and Module_Load() keeps
 * its successes in a table shared by all callers. Module_FoldersText() renders such a list for
 * display.
 */
#include "core/modulefolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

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
        // Cleaned so that the comparison below sees plain paths: "../lib" from /opt/bin gives
        // /opt/lib, and "../bin" gives /opt/bin again, which is not added twice.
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

LoadedModule Module_Load(const QStringList &folders, const QString &file, const char *factory)
{
    static QMutex mutex;
    static QHash<QString, LoadedModule> loaded; // by file and folders
    // Held through the search and the load, so a second thread asking for the same module waits
    // and then finds it in the table.
    const QMutexLocker lock(&mutex);
    const QString key = file + QLatin1Char('\n') + folders.join(QLatin1Char('\n'));
    if (const auto found = loaded.constFind(key); found != loaded.constEnd())
        return *found;

    LoadedModule module;
    module.path = Module_Find(folders, file);
    if (module.path.isEmpty())
        return module;
    // Destroying a QLibrary does not unload the library, so the factory's address stays valid
    // after this local is gone.
    QLibrary library(module.path);
    if (!library.load()) {
        module.failure = LoadedModule::Failure::Unloadable;
        module.reason = library.errorString();
        return module;
    }
    module.factory = reinterpret_cast<void *>(library.resolve(factory));
    module.failure = module.factory ? LoadedModule::Failure::None : LoadedModule::Failure::NotOurs;
    // Only successes are kept: after a failure, the next call searches and loads afresh.
    if (module.factory)
        loaded.insert(key, module);
    return module;
}
