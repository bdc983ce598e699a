#include "app/online/httptextfetch.h"

#include "app/online/httpmodule.h"
#include "core/error.h"
#include "core/textfile.h"

#include <QUrl>

HttpClient::HttpClient(QObject *parent) : QObject(parent) {}

HttpClient::~HttpClient() = default;

HttpFetcher &HttpClient::fetcher(const QUrl &url)
{
    if (!m_fetcher)
        m_fetcher = HttpModule_NewFetcher(url.host());
    return *m_fetcher;
}

QString Http_GetText(HttpClient &client, const QUrl &url, const HttpFetchLimits &limits)
{
    const HttpFetchResult result = client.fetcher(url).get(url, limits);
    if (!result.failure.isEmpty())
        throw Error(result.failure);
    // Read as the version file is written: Windows-1252, or UTF-8 / UTF-16 after a mark.
    return TextFile_Decode(result.body);
}
