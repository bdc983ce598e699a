/*
 * Finds the practice program's settings file, the way to read Jet files and the ODBC driver for
 * them. In each case a value of the KORVANE section goes before the platform's default, and it is
 * asked for again at each call.
 */
#include "practicedb/practicesettings.h"

#include "core/asciicase.h"
#include "core/ini.h"
#include "practicedb/odbcdrivers.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

const QString kSection = QStringLiteral("KORVANE");

QString windowsFolder()
{
    const QString chosen = Ini_ReadString(kSection, QStringLiteral("DOSSIER_WINDOWS"), QString());
    if (!chosen.isEmpty())
        return chosen;
#ifdef Q_OS_WIN
    wchar_t folder[MAX_PATH + 1];
    const UINT size = GetWindowsDirectoryW(folder, MAX_PATH + 1);
    // The call returns 0 on failure and the size it needs when the buffer is too small: only a
    // length up to MAX_PATH means the folder was written.
    if (size > 0 && size <= MAX_PATH)
        return QString::fromWCharArray(folder, int(size));
#endif
    return QString();
}

} // namespace

QString Korvane_SettingsFile()
{
    const QString folder = windowsFolder();
    // QDir would take an empty path as the current folder.
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(QStringLiteral("korvane.ini"));
}

JetAccess Korvane_JetAccess()
{
#ifdef Q_OS_WIN
    const JetAccess usual = JetAccess::Odbc;
#else
    const JetAccess usual = JetAccess::MdbTools;
#endif
    // " odbc " reads as ODBC; an unknown or empty value falls to the platform's default without an
    // error.
    const QString value =
        Ascii_Upper(Ini_ReadString(kSection, QStringLiteral("ACCES_JET"), QString()).trimmed());
    if (value == QLatin1String("ODBC"))
        return JetAccess::Odbc;
    if (value == QLatin1String("MDBTOOLS"))
        return JetAccess::MdbTools;
    return usual;
}

QString Korvane_OdbcDriver()
{
    const QString driver = Ini_ReadString(kSection, QStringLiteral("PILOTE_ODBC"), QString());
    if (!driver.isEmpty())
        return driver;
#ifdef Q_OS_WIN
    return Odbc_ChooseAccessDriver(Odbc_InstalledDrivers());
#else
    // MDBTools' own ODBC driver cannot serve Qt's: none is assumed.
    return QString();
#endif
}
