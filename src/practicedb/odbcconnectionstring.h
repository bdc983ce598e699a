#pragma once

#include <QString>

// A value of an ODBC connection string, put in braces with every "}" doubled when it holds
// a character that would end it or start another attribute, so that a file name can never
// add attributes of its own. Other values stay as they are: some drivers read no braces.
QString Odbc_Value(const QString &value);

// "DRIVER={driver};DBQ=path", the driver always in braces.
QString Odbc_JetConnectionString(const QString &driver, const QString &path);
