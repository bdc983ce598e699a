#pragma once

#include <QString>

class QNetworkAccessManager;
class QUrl;

// How long a fetch may take and how much it may read before it is given up.
struct HttpFetchLimits
{
    int timeoutMs = 15000;
    qint64 maxBytes = 64 * 1024;
};

// One GET of `url`, waited for on the calling thread with user input held back. Answers the
// whole body exactly as received, decoded from Windows-1252, or from the encoding that its
// byte-order mark names (the mark dropped). A connection failure, an answer other than 2xx
// (redirects are not followed), the time limit or the size limit throws Error with a French
// text that names the server, the client's own message only as a detail.
QString Http_GetText(QNetworkAccessManager &client, const QUrl &url,
                     const HttpFetchLimits &limits = {});
