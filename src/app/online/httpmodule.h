#pragma once

#include "app/online/httpfetcher.h"

#include <QStringList>
#include <memory>

// Finds the HTTP module (sorelane_http) and makes its client: at the first fetch, never at
// the start, which then does not load Qt Network and the libraries it pulls in.

// The module is looked for in Module_Folders(). Other folders to look in, for a test
// program that does not lie beside the module; an empty list restores the default ones.
void HttpModule_SetFolders(const QStringList &folders);

// A new client of the module. Throws Error, with a French text that names `host` (the
// server that cannot be asked), when the module is missing, cannot be loaded, or is not
// the one of this program.
std::unique_ptr<HttpFetcher> HttpModule_NewFetcher(const QString &host);
