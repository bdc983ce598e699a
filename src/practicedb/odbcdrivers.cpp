/*
 * Chooses an ODBC driver for a Jet file by comparing a short list of preferred names with the
 * installed ones, and words the message for when there is none. The choice depends only on the
 * list it is given, so it works the same on every system.
 */
#include "practicedb/odbcdrivers.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <odbcinst.h>
#include <vector>
#endif

QStringList Odbc_AccessDrivers()
{
    return {QStringLiteral("Microsoft Access Driver (*.mdb, *.accdb)"),
            QStringLiteral("Microsoft Access Driver (*.mdb)")};
}

QStringList Odbc_InstalledDrivers()
{
    QStringList names;
#ifdef Q_OS_WIN
    // Each name ends with a NUL, the list with another; 32767 characters hold hundreds.
    std::vector<wchar_t> buffer(0x7FFF, L'\0');
    WORD used = 0;
    // One character less than the buffer is offered, so the last one stays zero and the walk below
    // always meets an end.
    if (!SQLGetInstalledDriversW(buffer.data(), WORD(buffer.size() - 1), &used))
        return names;
    // For "A", NUL, "BC", NUL, NUL the entries start at 0 and 2, and the zero at 5 ends the loop.
    for (const wchar_t *entry = buffer.data(); *entry; entry += wcslen(entry) + 1)
        names.append(QString::fromWCharArray(entry));
#endif
    return names;
}

QString Odbc_ChooseAccessDriver(const QStringList &installed)
{
    // The driver manager finds a driver whatever the case of its name.
    for (const QString &wanted : Odbc_AccessDrivers()) {
        // The preferred names drive the loop, so the order of `installed` has no effect, and the
        // result has our spelling of the name.
        if (installed.contains(wanted, Qt::CaseInsensitive))
            return wanted;
    }
    return QString();
}

QString Odbc_MissingAccessDriverText()
{
    return QStringLiteral(
        "aucun pilote ODBC Microsoft Access n'est installé sur cet ordinateur. Installez le "
        "« Microsoft Access Database Engine 2016 Redistributable » de Microsoft en 64 bits "
        "(AccessDatabaseEngine_X64.exe), qui apporte le pilote « Microsoft Access Driver "
        "(*.mdb, *.accdb) », puis relancez Sorelane. D'ici là, la feuille se remplit et "
        "s'imprime sans l'import du patient");
}

QString Odbc_NoDriverText()
{
#ifdef Q_OS_WIN
    return Odbc_MissingAccessDriverText();
#else
    return QStringLiteral(
        "aucun pilote ODBC n'est nommé pour la base Jet : indiquez-le en [KORVANE] PILOTE_ODBC "
        "de sorelane.INI, ou retirez [KORVANE] ACCES_JET=ODBC pour lire la base avec la "
        "bibliothèque MDBTools");
#endif
}
