/*
 * Answers where the practice program keeps its settings and how a Jet file is to be opened. Each
 * call reads the settings again, and each has a fallback for a missing entry: an empty path, or
 * the platform's usual access or driver.
 */
#include "practicedb/practicesettings.h"

#include "core/asciicase.h"
#include "core/ini.h"

#include <QDir>

namespace {

const QString kSection = QStringLiteral("KORVANE");

QString windowsFolder()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("WINDIR");
#else
    return Ini_ReadString(kSection, QStringLiteral("DOSSIER_WINDOWS"), QString());
#endif
}

} // namespace

QString Korvane_SettingsFile()
{
    const QString folder = windowsFolder();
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
    // Case and outer blanks do not matter: " odbc " counts as ODBC. An unknown word gives the
    // platform's default instead of an error.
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
#ifdef Q_OS_WIN
    const QString usual = QStringLiteral("Microsoft Access Driver (*.mdb)");
#else
    const QString usual = QStringLiteral("MDBTools");
#endif
    const QString driver = Ini_ReadString(kSection, QStringLiteral("PILOTE_ODBC"), usual);
    // An entry that reads as empty also falls back, so the connection string is not left without a
    // driver name.
    return driver.isEmpty() ? usual : driver;
}
