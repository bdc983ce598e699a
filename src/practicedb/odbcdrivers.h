#pragma once

#include <QString>
#include <QStringList>

// Microsoft's ODBC drivers for a Jet file, the preferred first: the Access Database
// Engine's, which exists in 64 bits, then the Jet driver that ships with Windows, which is
// 32-bit only and so serves only a 32-bit program.
QStringList Odbc_AccessDrivers();

// The names of the ODBC drivers installed on the machine; none off Windows, where the
// driver manager's list is not looked at.
QStringList Odbc_InstalledDrivers();

// The first Access driver of `installed`; empty when there is none.
QString Odbc_ChooseAccessDriver(const QStringList &installed);

// The French message of a Windows without an Access driver: what to install.
QString Odbc_MissingAccessDriverText();

// What is said when no ODBC driver is there for a Jet file: on Windows the text above,
// elsewhere which setting names one.
QString Odbc_NoDriverText();
