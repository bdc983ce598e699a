/*
 * Turns an error number into a French reason followed by the system's own text in brackets. A
 * table gives the French wording, and a number it lacks falls back to a generic text holding the
 * number.
 */
#include "core/systemerror.h"

#include <cerrno>
#include <cstring>

namespace {

struct Reason
{
    int error;
    const char *text; // UTF-8
};

// Searched from the top by number, so order matters only for equal numbers. Entries under #ifdef
// are for codes that some platforms do not define.
const Reason kReasons[] = {
    {ENOSPC, "le disque est plein"},
#ifdef EDQUOT
    {EDQUOT, "le quota d'espace disque est atteint"},
#endif
    {EFBIG, "fichier trop grand pour la taille permise"},
    {EACCES, "l'accès est refusé"},
    {EPERM, "l'opération n'est pas permise"},
    {EROFS, "le disque est en lecture seule"},
    {EIO, "erreur d'entrée-sortie sur le disque"},
    {ENOENT, "le dossier n'existe pas"},
    {ENOTDIR, "un élément du chemin n'est pas un dossier"},
    {EISDIR, "c'est un dossier"},
    {ENAMETOOLONG, "le nom est trop long"},
    {EMFILE, "trop de fichiers sont ouverts"},
    {ENFILE, "trop de fichiers sont ouverts"},
    {EBUSY, "le fichier est occupé"},
#ifdef ETXTBSY
    {ETXTBSY, "le fichier est occupé"},
#endif
#ifdef ELOOP
    {ELOOP, "trop de liens symboliques dans le chemin"},
#endif
    {ENOMEM, "la mémoire manque"},
    {ENXIO, "le périphérique n'est pas disponible"},
    {ENODEV, "le périphérique n'est pas disponible"},
    {EINVAL, "le système de fichiers refuse l'opération"},
};

} // namespace

QString SystemError_Text(int error)
{
    // Answered before the table and strerror(), since this value is no errno.
    if (error == SystemError_NotRegularFile)
        return QStringLiteral("ce n'est pas un fichier ordinaire");
    QString text = QStringLiteral("erreur système %1").arg(error);
    for (const Reason &reason : kReasons) {
        if (reason.error == error) {
            text = QString::fromUtf8(reason.text);
            break;
        }
    }
    // With English system texts, ENOSPC gives "le disque est plein (No space left on device)".
    // strerror() answers in the locale's encoding, hence fromLocal8Bit().
    return text + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error)) +
           QLatin1Char(')');
}
