#pragma once

// What the program and its HTTP module (sorelane_http, loaded at the first fetch) share:
// Qt Core and standard types only, so that the program itself does not load Qt Network.
// Change kHttpFetcherInterface with anything here.

#include <QByteArray>
#include <QString>
#include <QUrl>

// How long a fetch may take and how much it may read before it is given up.
struct HttpFetchLimits
{
    int timeoutMs = 15000;
    qint64 maxBytes = 64 * 1024;
};

// What a GET gave: the body exactly as received, or why it failed.
struct HttpFetchResult
{
    QByteArray body;
    QString failure; // French, naming the server; empty on success
};

// The module's HTTP client; made by the module, deleted by the program.
class HttpFetcher
{
public:
    virtual ~HttpFetcher() = default;

    // One GET of `url`, waited for on the calling thread with user input held back. A
    // connection failure, an answer other than 2xx (redirects are not followed), the time
    // limit or the size limit is a failure, the client's own message only as a detail.
    virtual HttpFetchResult get(const QUrl &url, const HttpFetchLimits &limits) = 0;
};

constexpr int kHttpFetcherInterface = 1;

// The module's one entry point, extern "C": a new client, or null when the program was
// built with another interface than the module.
using HttpFetcherFactory = HttpFetcher *(*)(int interfaceVersion);
#define SORELANE_HTTP_FACTORY "sorelane_http_new_fetcher"
