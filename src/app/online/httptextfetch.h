#pragma once

#include "app/online/httpfetcher.h"

#include <QObject>
#include <QString>
#include <memory>

class QUrl;

// The HTTP client of the window: its HTTP module is loaded at the first fetch.
class HttpClient : public QObject
{
public:
    explicit HttpClient(QObject *parent);
    ~HttpClient() override;

    // The module's client, made at the first call. Throws Error when the module cannot be
    // used, naming the server of `url`, which then is not asked.
    HttpFetcher &fetcher(const QUrl &url);

private:
    std::unique_ptr<HttpFetcher> m_fetcher;
};

// One GET of `url`, waited for on the calling thread with user input held back. Answers the
// whole body exactly as received, decoded from Windows-1252, or from the encoding that its
// byte-order mark names (the mark dropped). A connection failure, an answer other than 2xx
// (redirects are not followed), the time limit, the size limit or a missing HTTP module
// throws Error with a French text that names the server, the client's own message only as
// a detail.
QString Http_GetText(HttpClient &client, const QUrl &url, const HttpFetchLimits &limits = {});
