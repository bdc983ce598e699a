#pragma once

#include <QNetworkReply>
#include <QString>

class QUrl;

// What the user is told when a fetch from `url` fails: a French sentence of our own for
// each failure of the network client, Qt's own (English) text only as a detail after it.
QString Network_ErrorText(QNetworkReply::NetworkError error, const QUrl &url,
                          const QString &clientText);

// The same for an answer whose HTTP status is not a success; the server's reason phrase is
// a detail after our sentence.
QString Http_StatusText(int status, const QString &reason, const QUrl &url);
