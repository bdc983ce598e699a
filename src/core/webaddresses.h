#pragma once

#include <QString>
#include <QUrl>

// The web addresses the program opens or reads. The hosts of the maker's site and of the
// public AMELI site are settings of the program settings file ([WEB] SITE and [WEB] AMELI,
// "host" or "host:port"); the paths are fixed. A host setting that is no plain host throws
// Error, so that nothing is sent to an address the user did not mean.

QString Web_MakerHost();
QString Web_AmeliHost();

QUrl Web_VersionFileUrl();  // the one-line version file of the published build
QUrl Web_DownloadPageUrl(); // where the published build is downloaded
QUrl Web_ManualUrl();       // the online manual
QUrl Web_AmeliActSearchUrl();
QUrl Web_AmeliCareSheetUrl();
