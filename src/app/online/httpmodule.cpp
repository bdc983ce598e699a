/*
 * Turns the HTTP module on disk into a client. The folders to search come from shared state under
 * a mutex, the module is loaded from them, and its factory is then asked for a client of this
 * program's interface version. Each way this can fail ends in an Error whose text opens with the
 * server's name, so the caller can show it as it is.
 */
#include "app/online/httpmodule.h"

#include "core/error.h"
#include "core/modulefolders.h"

#include <QDir>
#include <QMutex>

// The build names the module's file.
#ifndef SORELANE_HTTP_MODULE_FILE
#define SORELANE_HTTP_MODULE_FILE "sorelane_http.so"
#endif

namespace {

QMutex g_mutex;
QStringList g_folders; // empty: the default ones

QString moduleFile()
{
    return QStringLiteral(SORELANE_HTTP_MODULE_FILE);
}

QString cannotAsk(const QString &host)
{
    return QStringLiteral("Impossible de joindre le serveur %1 : ").arg(host);
}

QString notOurs(const QString &host, const QString &path)
{
    // The arg call applies to the second literal only, so a percent sign in the host is left
    // alone.
    return cannotAsk(host) + QStringLiteral("le module réseau %1 n'est pas celui de ce programme")
                                 .arg(QDir::toNativeSeparators(path));
}

// The module, loaded at the first call; throws Error when there is none to use.
LoadedModule loadModule(const QString &host)
{
    QStringList folders;
    {
        // The list is copied under the lock and the lock released before loading, so a slow load
        // does not block HttpModule_SetFolders.
        const QMutexLocker lock(&g_mutex);
        folders = g_folders.isEmpty() ? Module_Folders() : g_folders;
    }
    const LoadedModule module = Module_Load(folders, moduleFile(), SORELANE_HTTP_FACTORY);
    switch (module.failure) {
    case LoadedModule::Failure::None:
        break;
    case LoadedModule::Failure::Missing:
        throw Error(cannotAsk(host) +
                    QStringLiteral("le module réseau %1 est introuvable (cherché dans %2)")
                        .arg(moduleFile(), Module_FoldersText(folders)));
    case LoadedModule::Failure::Unloadable:
        throw Error(cannotAsk(host) +
                    QStringLiteral("le module réseau %1 ne peut être chargé (%2)")
                        .arg(QDir::toNativeSeparators(module.path), module.reason));
    case LoadedModule::Failure::NotOurs:
        throw Error(notOurs(host, module.path));
    }
    return module;
}

} // namespace

void HttpModule_SetFolders(const QStringList &folders)
{
    const QMutexLocker lock(&g_mutex);
    g_folders = folders;
}

std::unique_ptr<HttpFetcher> HttpModule_NewFetcher(const QString &host)
{
    const LoadedModule module = loadModule(host);
    const auto factory = reinterpret_cast<HttpFetcherFactory>(module.factory);
    std::unique_ptr<HttpFetcher> fetcher(factory(kHttpFetcherInterface));
    // A module can load and export the factory yet refuse the interface version, which gets the
    // same message as NotOurs.
    if (!fetcher)
        throw Error(notOurs(host, module.path));
    return fetcher;
}
