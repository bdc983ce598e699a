#include "app/online/httptextfetch.h"

#include "app/online/networkerrors.h"
#include "core/error.h"
#include "core/textfile.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace {

struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

QNetworkRequest versionRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    // The headers the published files have always been fetched with.
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    // No compressed answer: the size limit then holds for what is decoded too.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    return request;
}

QString tooLargeText(const QUrl &url, const HttpFetchLimits &limits)
{
    return QStringLiteral("La réponse de %1 dépasse %2 Ko")
        .arg(url.host())
        .arg(limits.maxBytes / 1024);
}

} // namespace

QString Http_GetText(QNetworkAccessManager &client, const QUrl &url, const HttpFetchLimits &limits)
{
    const std::unique_ptr<QNetworkReply, ReplyDeleter> reply(client.get(versionRequest(url)));
    QByteArray body;
    QString failure;
    QEventLoop loop;
    const auto giveUp = [&](const QString &why) {
        if (failure.isEmpty())
            failure = why;
        reply->abort();
    };
    const auto tooLarge = [&] { giveUp(tooLargeText(url, limits)); };

    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer); // a limit, not a hint
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        giveUp(QStringLiteral("Pas de réponse de %1 en %2 secondes")
                   .arg(url.host(), QString::number(limits.timeoutMs / 1000.0)));
    });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits.maxBytes)
            tooLarge();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        body += reply->read(limits.maxBytes + 1 - body.size());
        if (body.size() > limits.maxBytes)
            tooLarge();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    if (!reply->isFinished()) {
        deadline.start(limits.timeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!failure.isEmpty())
        throw Error(failure);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        throw Error(Http_StatusText(
            status.toInt(),
            QString::fromLatin1(
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()),
            url));
    }
    if (reply->error() != QNetworkReply::NoError)
        throw Error(Network_ErrorText(reply->error(), url, reply->errorString()));

    body += reply->read(limits.maxBytes + 1 - body.size());
    if (body.size() > limits.maxBytes)
        throw Error(tooLargeText(url, limits));
    // Read as the version file is written: Windows-1252, or UTF-8 / UTF-16 after a mark.
    return TextFile_Decode(body);
}
