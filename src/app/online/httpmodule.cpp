#include "app/online/httpmodule.h"

#include "core/error.h"
#include "core/modulefolders.h"

#include <QDir>
#include <QLibrary>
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
    return cannotAsk(host) + QStringLiteral("le module réseau %1 n'est pas celui de ce programme")
                                 .arg(QDir::toNativeSeparators(path));
}

struct Module
{
    QString path;
    HttpFetcherFactory factory = nullptr;
};

// The first module found, searched again until one was loaded; throws Error when there is
// none to use.
Module findModule(const QString &host)
{
    const QMutexLocker lock(&g_mutex);
    static QStringList searched;
    static Module module;
    const QStringList folders = g_folders.isEmpty() ? HttpModule_Folders() : g_folders;
    if (module.factory && searched == folders)
        return module;
    module = Module();
    searched = folders;

    const QString path = Module_Find(folders, moduleFile());
    if (path.isEmpty())
        throw Error(cannotAsk(host) +
                    QStringLiteral("le module réseau %1 est introuvable (cherché dans %2)")
                        .arg(moduleFile(), Module_FoldersText(folders)));
    // Never unloaded: the clients it made are deleted later.
    QLibrary library(path);
    if (!library.load())
        throw Error(cannotAsk(host) +
                    QStringLiteral("le module réseau %1 ne peut être chargé (%2)")
                        .arg(QDir::toNativeSeparators(path), library.errorString()));
    const auto factory =
        reinterpret_cast<HttpFetcherFactory>(library.resolve(SORELANE_HTTP_FACTORY));
    if (!factory)
        throw Error(notOurs(host, path));
    module = {path, factory};
    return module;
}

} // namespace

QStringList HttpModule_Folders()
{
    return Module_Folders();
}

void HttpModule_SetFolders(const QStringList &folders)
{
    const QMutexLocker lock(&g_mutex);
    g_folders = folders;
}

std::unique_ptr<HttpFetcher> HttpModule_NewFetcher(const QString &host)
{
    const Module module = findModule(host);
    std::unique_ptr<HttpFetcher> fetcher(module.factory(kHttpFetcherInterface));
    if (!fetcher)
        throw Error(notOurs(host, module.path));
    return fetcher;
}
