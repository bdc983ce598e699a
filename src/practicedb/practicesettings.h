#pragma once

#include <QString>

// The practice program's settings file "korvane.ini" lies in the Windows folder:
// [KORVANE] DOSSIER_WINDOWS of the program settings file when set, else the system's
// Windows folder on Windows; elsewhere empty (the default) means there is no practice
// program, so the result is empty too.
QString Korvane_SettingsFile();

// How a Jet file is read: [KORVANE] ACCES_JET of the program settings file, "ODBC" (Qt's
// ODBC driver, the default on Windows) or "MDBTOOLS" (the MDBTools library, read only, the
// default elsewhere).
enum class JetAccess
{
    Odbc,
    MdbTools,
};
JetAccess Korvane_JetAccess();

// The ODBC driver that opens a Jet file: [KORVANE] PILOTE_ODBC of the program settings
// file; by default, on Windows the first Access driver installed (empty when there is
// none), elsewhere empty.
QString Korvane_OdbcDriver();
