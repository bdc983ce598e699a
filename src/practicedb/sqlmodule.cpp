#include "practicedb/sqlmodule.h"

#include "core/modulefolders.h"
#include "practicedb/practiceerror.h"
#include "practicedb/sqlsourcemodule.h"

#include <QDir>
#include <QLibrary>

// The build names the module's file.
#ifndef SORELANE_SQL_MODULE_FILE
#define SORELANE_SQL_MODULE_FILE "sorelane_sql.so"
#endif

namespace {

QStringList g_folders; // empty: the default ones

// The factory of the first module found, searched again until one was loaded.
SqlSourceFactory findFactory()
{
    static QStringList searched;
    static SqlSourceFactory factory = nullptr;
    const QStringList folders = g_folders.isEmpty() ? Module_Folders() : g_folders;
    if (factory && searched == folders)
        return factory;
    factory = nullptr;
    searched = folders;

    const QString file = QStringLiteral(SORELANE_SQL_MODULE_FILE);
    const QString path = Module_Find(folders, file);
    if (path.isEmpty())
        throw PracticeError(QStringLiteral("module %1 introuvable").arg(file),
                            QStringLiteral("cherché dans %1").arg(Module_FoldersText(folders)));
    // Never unloaded: the sources it made are deleted later.
    QLibrary library(path);
    if (!library.load())
        throw PracticeError(
            QStringLiteral("module %1 impossible à charger").arg(QDir::toNativeSeparators(path)),
            library.errorString());
    factory = reinterpret_cast<SqlSourceFactory>(library.resolve(SORELANE_SQL_FACTORY));
    if (!factory)
        throw PracticeError(QStringLiteral("le module %1 n'est pas celui de ce programme")
                                .arg(QDir::toNativeSeparators(path)),
                            QString());
    return factory;
}

} // namespace

std::unique_ptr<PracticeSource> SqlModule_OpenSource(PracticeFileKind kind, const QString &path,
                                                     const QString &odbcDriver)
{
    std::unique_ptr<PracticeSource> source(
        findFactory()(kSqlSourceInterface, kind, path, odbcDriver));
    if (!source)
        throw PracticeError(QStringLiteral("le module %1 n'est pas celui de ce programme")
                                .arg(QStringLiteral(SORELANE_SQL_MODULE_FILE)),
                            QString());
    return source;
}

void SqlModule_SetFolders(const QStringList &folders)
{
    g_folders = folders;
}
