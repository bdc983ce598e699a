/*
 * Turns a failed fetch into one French sentence for the user. Failures of the connection are
 * looked up in a table by Qt's error code, and answers with an unsuccessful HTTP status are sorted
 * by status ranges. Both paths put the host into the sentence and then add the technical detail in
 * brackets through the same helper.
 */
#include "app/online/network/networkerrors.h"

#include <QUrl>

namespace {

struct ErrorText
{
    QNetworkReply::NetworkError error;
    const char *text; // %1: the host
};

// The first entry with the error code wins. Sentences about the proxy or the local network carry
// no %1, since the server is not at fault there.
const ErrorText kErrorTexts[] = {
    {QNetworkReply::ConnectionRefusedError, "Le serveur %1 refuse la connexion"},
    {QNetworkReply::RemoteHostClosedError, "Le serveur %1 a fermé la connexion avant de répondre"},
    {QNetworkReply::HostNotFoundError,
     "Le serveur %1 est introuvable : adresse inconnue, ou pas de réseau"},
    {QNetworkReply::TimeoutError, "Le serveur %1 ne répond pas"},
    {QNetworkReply::OperationCanceledError, "La demande au serveur %1 a été abandonnée"},
    {QNetworkReply::SslHandshakeFailedError, "La connexion sécurisée au serveur %1 a échoué"},
    {QNetworkReply::TemporaryNetworkFailureError, "Le réseau n'est pas disponible"},
    {QNetworkReply::NetworkSessionFailedError, "Le réseau n'est pas disponible"},
    {QNetworkReply::TooManyRedirectsError, "Le serveur %1 renvoie sans fin vers d'autres adresses"},
    {QNetworkReply::InsecureRedirectError, "Le serveur %1 renvoie vers une adresse non sûre"},
    {QNetworkReply::ProxyConnectionRefusedError, "Le proxy refuse la connexion"},
    {QNetworkReply::ProxyConnectionClosedError, "Le proxy a fermé la connexion"},
    {QNetworkReply::ProxyNotFoundError, "Le proxy est introuvable"},
    {QNetworkReply::ProxyTimeoutError, "Le proxy ne répond pas"},
    {QNetworkReply::ProxyAuthenticationRequiredError, "Le proxy demande une identification"},
    {QNetworkReply::ContentAccessDenied, "Le serveur %1 refuse l'accès au fichier"},
    {QNetworkReply::ContentNotFoundError, "Le fichier est introuvable sur le serveur %1"},
    {QNetworkReply::AuthenticationRequiredError, "Le serveur %1 demande une identification"},
    {QNetworkReply::ProtocolUnknownError, "L'adresse %1 n'est pas une adresse web"},
    {QNetworkReply::InternalServerError, "Le serveur %1 est en panne"},
    {QNetworkReply::ServiceUnavailableError, "Le serveur %1 n'est pas disponible pour l'instant"},
};

QString withDetail(const QString &sentence, const QString &detail)
{
    // Both values go in with one arg call, so a "%2" inside the sentence is not taken for a place
    // to fill.
    return detail.isEmpty() ? sentence : QStringLiteral("%1 (%2)").arg(sentence, detail);
}

} // namespace

QString Network_ErrorText(QNetworkReply::NetworkError error, const QUrl &url,
                          const QString &clientText)
{
    for (const ErrorText &entry : kErrorTexts) {
        if (entry.error == error) {
            const QString sentence = QString::fromUtf8(entry.text);
            // QString::arg prints a warning when the text has no place marker, hence the test
            // before the host is filled in.
            return withDetail(sentence.contains(QLatin1String("%1")) ? sentence.arg(url.host())
                                                                     : sentence,
                              clientText);
        }
    }
    // Codes missing from the table still name the host, and the client's text tells them apart.
    return withDetail(QStringLiteral("Erreur réseau avec le serveur %1").arg(url.host()),
                      clientText);
}

QString Http_StatusText(int status, const QString &reason, const QUrl &url)
{
    // The reason phrase may be empty, as in HTTP/2; trimming then leaves "HTTP 404" without a
    // trailing space.
    const QString detail = QStringLiteral("HTTP %1 %2").arg(status).arg(reason).trimmed();
    QString sentence;
    // The single codes must be tested before the final branch, which takes what is left, such as
    // 400 or 429. A 503 with reason "Service Unavailable" reads "Le serveur … est en panne (HTTP
    // 503 Service Unavailable)".
    if (status == 404 || status == 410)
        sentence = QStringLiteral("Le fichier est introuvable sur le serveur %1");
    else if (status >= 300 && status < 400)
        sentence = QStringLiteral("Le serveur %1 renvoie vers une autre adresse");
    else if (status == 401 || status == 403)
        sentence = QStringLiteral("Le serveur %1 refuse l'accès au fichier");
    else if (status >= 500)
        sentence = QStringLiteral("Le serveur %1 est en panne");
    else
        sentence = QStringLiteral("Le serveur %1 refuse la demande");
    return withDetail(sentence.arg(url.host()), detail);
}
