// The HTTP module (sorelane_http): the program's HTTP client on Qt Network, behind the
// plain interface of httpfetcher.h, so that only a fetch loads Qt Network.

#include "app/online/httpfetcher.h"
#include "app/online/network/networkerrors.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace {

struct ReplyDeleter
{
    // Qt asks for deleteLater rather than delete on a reply, as events for it may still be
    // pending.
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
    // Redirects come back as plain 3xx answers, which get() then reports as failures.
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

class NetworkFetcher : public HttpFetcher
{
public:
    // Connects directly, whatever proxy is set for the application or the system.
    NetworkFetcher() { m_client.setProxy(QNetworkProxy::NoProxy); }

    HttpFetchResult get(const QUrl &url, const HttpFetchLimits &limits) override
    {
        const std::unique_ptr<QNetworkReply, ReplyDeleter> reply(m_client.get(versionRequest(url)));
        HttpFetchResult result;
        QByteArray &body = result.body;
        QString &failure = result.failure;
        QEventLoop loop;
        // The first reason is kept. It must be stored before abort(), which emits finished and
        // leaves the reply with a cancellation error that would otherwise hide the real cause.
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
            // Dividing by 1000.0 keeps fractions: 15000 ms reads "15", 1500 ms reads "1.5".
            giveUp(QStringLiteral("Pas de réponse de %1 en %2 secondes")
                       .arg(url.host(), QString::number(limits.timeoutMs / 1000.0)));
        });
        QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
            // An announced length over the limit ends the fetch before the body is read. The
            // header may be absent, so the bytes are counted as well.
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > limits.maxBytes)
                tooLarge();
        });
        QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
            // Reads at most one byte past the limit, enough to prove the excess without storing
            // more. With 65536 allowed, the body stops at 65537 bytes.
            body += reply->read(limits.maxBytes + 1 - body.size());
            if (body.size() > limits.maxBytes)
                tooLarge();
        });
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

        // A reply that has already finished will not emit finished again, so entering the loop
        // would wait until the deadline for nothing.
        if (!reply->isFinished()) {
            deadline.start(limits.timeoutMs);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        // Tested first, because after an abort the reply's own status and error no longer tell why
        // the fetch ended.
        if (!failure.isEmpty())
            return {QByteArray(), failure};

        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The status goes before error(): an unfollowed redirect is no error to Qt and would pass
        // as a success. The attribute is invalid when no HTTP answer came.
        if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
            return {
                QByteArray(),
                Http_StatusText(
                    status.toInt(),
                    QString::fromLatin1(
                        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()),
                    url)};
        }
        if (reply->error() != QNetworkReply::NoError)
            return {QByteArray(), Network_ErrorText(reply->error(), url, reply->errorString())};

        // Takes what readyRead did not deliver, such as the whole body when the loop was skipped,
        // under the same limit.
        body += reply->read(limits.maxBytes + 1 - body.size());
        if (body.size() > limits.maxBytes)
            return {QByteArray(), tooLargeText(url, limits)};
        return result;
    }

private:
    QNetworkAccessManager m_client;
};

} // namespace

extern "C" Q_DECL_EXPORT HttpFetcher *sorelane_http_new_fetcher(int interfaceVersion)
{
    // Refused before an object exists, since calling virtual methods through a different interface
    // layout would be undefined.
    if (interfaceVersion != kHttpFetcherInterface)
        return nullptr;
    return new NetworkFetcher;
}
