/*
 * Builds the program's web addresses from a host read in the settings and a path fixed here. Each
 * address function reads its host again, so a changed setting counts at the next call, and
 * address() checks the host before a URL is handed out.
 */
#include "core/webaddresses.h"

#include "core/error.h"
#include "core/ini.h"

namespace {

const QString kSection = QStringLiteral("WEB");
const QString kMakerKey = QStringLiteral("SITE");
const QString kAmeliKey = QStringLiteral("AMELI");

QString hostSetting(const QString &key, const QString &def)
{
    // Trimmed because address() compares the host literally, and a stray blank would have it
    // refused.
    return Ini_ReadString(kSection, key, def).trimmed();
}

QUrl address(const QString &key, const QString &host, const QString &path)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setAuthority(host, QUrl::StrictMode);
    url.setPath(path, QUrl::StrictMode);
    // Only a host with an optional port: no user, no path or query smuggled in.
    const bool plainHost = url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() &&
                           url.authority() == host.toLower();
    if (!plainHost) {
        throw Error(QStringLiteral("Adresse web invalide dans les réglages : [%1] %2=%3")
                        .arg(kSection, key, host));
    }
    return url;
}

} // namespace

QString Web_MakerHost()
{
    return hostSetting(kMakerKey, QStringLiteral("sorelane.example"));
}

QString Web_AmeliHost()
{
    return hostSetting(kAmeliKey, QStringLiteral("www.ameli.fr"));
}

QUrl Web_VersionFileUrl()
{
    return address(kMakerKey, Web_MakerHost(), QStringLiteral("/sorelane/sorelane.version"));
}

QUrl Web_DownloadPageUrl()
{
    return address(kMakerKey, Web_MakerHost(), QStringLiteral("/sorelane"));
}

QUrl Web_ManualUrl()
{
    return address(kMakerKey, Web_MakerHost(), QStringLiteral("/sorelane/aide/"));
}

QUrl Web_AmeliActSearchUrl()
{
    return address(kAmeliKey, Web_AmeliHost(),
                   QStringLiteral("/accueil-de-la-ccam/trouver-un-acte/index.php"));
}

QUrl Web_AmeliCareSheetUrl()
{
    return address(
        kAmeliKey, Web_AmeliHost(),
        QStringLiteral(
            "/assures/soins-et-remboursements/comment-etre-rembourse/la-feuille-de-soins.php"));
}
