/*
 * Reaches the SQL code through a separately loaded module, so that Qt SQL is needed only when such
 * a database is opened. SqlModule_OpenSource() has loadFactory() find the module's factory
 * function, calls it and takes over the source it returns. Each way of failing to load becomes a
 * PracticeError with its own text.
 */
#include "practicedb/sqlmodule.h"

#include "core/modulefolders.h"
#include "practicedb/practiceerror.h"
#include "practicedb/sqlsourcemodule.h"

#include <QDir>

// The build names the module's file.
#ifndef SORELANE_SQL_MODULE_FILE
#define SORELANE_SQL_MODULE_FILE "sorelane_sql.so"
#endif

namespace {

QStringList g_folders; // empty: the default ones

// The factory of the module, loaded at the first call.
SqlSourceFactory loadFactory()
{
    // Looked up at each call, so folders set by SqlModule_SetFolders() count from the next one; an
    // empty list brings the default folders back.
    const QStringList folders = g_folders.isEmpty() ? Module_Folders() : g_folders;
    const QString file = QStringLiteral(SORELANE_SQL_MODULE_FILE);
    const LoadedModule module = Module_Load(folders, file, SORELANE_SQL_FACTORY);
    switch (module.failure) {
    case LoadedModule::Failure::None:
        break;
    case LoadedModule::Failure::Missing:
        throw PracticeError(QStringLiteral("module %1 introuvable").arg(file),
                            QStringLiteral("cherché dans %1").arg(Module_FoldersText(folders)));
    case LoadedModule::Failure::Unloadable:
        throw PracticeError(QStringLiteral("module %1 impossible à charger")
                                .arg(QDir::toNativeSeparators(module.path)),
                            module.reason);
    case LoadedModule::Failure::NotOurs:
        throw PracticeError(QStringLiteral("le module %1 n'est pas celui de ce programme")
                                .arg(QDir::toNativeSeparators(module.path)),
                            QString());
    }
    // A looked-up symbol carries no parameter types, so the cast holds only while the module's
    // function and SqlSourceFactory agree. Change both together, along with kSqlSourceInterface.
    return reinterpret_cast<SqlSourceFactory>(module.factory);
}

} // namespace

std::unique_ptr<PracticeSource> SqlModule_OpenSource(PracticeFileKind kind, const QString &path,
                                                     const QString &odbcDriver)
{
    // The factory releases its pointer, and this one becomes the owner. The source's code lies in
    // the module, which has to stay loaded as long as the source exists.
    std::unique_ptr<PracticeSource> source(
        loadFactory()(kSqlSourceInterface, kind, path, odbcDriver));
    // Null is the factory's answer to another interface version; failures to open the database
    // arrive as exceptions instead.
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
