/*
 * Turns a driver's error text into the reason shown to the user, by searching it for a known
 * fragment and puting that row's French before the driver's own words. The table holds all the
 * knowledge: another reason needs another row and no other change here. Nothing is kept between
 * calls.
 */
#include "practicedb/practicereason.h"

namespace {

struct KnownReason
{
    const char *driverText; // found anywhere in the driver's text, without regard to case
    const char *french;
};

// SQLite's texts, unixODBC's, then those of Microsoft's Access driver. The first found wins:
// the more particular texts come before the general ones.
const KnownReason kKnownReasons[] = {
    {"database is locked", "la base est verrouillée par un autre programme"},
    {"database table is locked", "la base est verrouillée par un autre programme"},
    {"attempt to write a readonly database", "la base ne peut être que lue"},
    {"database disk image is malformed", "le fichier de la base est endommagé"},
    {"file is not a database", "ce fichier n'est pas une base de données"},
    {"no such table", "une table attendue manque dans la base"},
    {"no such column", "une colonne attendue manque dans la base"},
    {"unable to open database file", "le fichier de la base ne peut être ouvert"},
    {"database or disk is full", "le disque est plein"},
    {"disk I/O error", "erreur de lecture ou d'écriture sur le disque"},
    {"Data source name not found", "pilote ODBC introuvable (non installé ou mal nommé)"},
    {"Can't open lib", "le pilote ODBC ne peut être chargé"},
    {"Driver does not support this function", "le pilote ODBC ne sait pas exécuter cette demande"},
    {"already in use", "la base est ouverte en exclusivité par un autre programme"},
    {"could not lock file", "la base est verrouillée par un autre programme"},
    {"Operation must use an updateable query", "la base ne peut être que lue"},
    {"Unrecognized database format", "format de base de données inconnu"},
    {"Disk or network error", "erreur de disque ou de réseau"},
    {"Could not find file", "le fichier de la base est introuvable"},
};

} // namespace

QString Practice_ShownReason(const QString &driverText)
{
    const QString text = driverText.trimmed();
    for (const KnownReason &known : kKnownReasons) {
        // The trimmed text "database is locked" gives "la base est verrouillée par un autre
        // programme (database is locked)". Both places are filled by one arg() call, so a "%1"
        // within the driver's text is left alone.
        if (text.contains(QLatin1String(known.driverText), Qt::CaseInsensitive))
            return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(known.french), text);
    }
    // An unknown reason goes back untrimmed, and an empty one stays empty, which PracticeError
    // takes as no reason to show.
    return driverText;
}
