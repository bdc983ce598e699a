/*
 * Builds ODBC connection strings, putting a value in braces only when its content would be misread
 * bare; the driver name gets them unconditionally.
 */
#include "practicedb/odbcconnectionstring.h"

namespace {

QString braced(const QString &value)
{
    // A closing brace inside would end the value, so it is doubled: a}b becomes {a}}b}.
    return QLatin1Char('{') + QString(value).replace(QLatin1Char('}'), QStringLiteral("}}")) +
           QLatin1Char('}');
}

bool needsBraces(const QString &value)
{
    if (value.isEmpty())
        return false;
    if (value.front().isSpace() || value.back().isSpace())
        return true;
    for (const QChar c : value) {
        if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}') ||
            c == QChar(0))
            return true;
    }
    return false;
}

} // namespace

QString Odbc_Value(const QString &value)
{
    return needsBraces(value) ? braced(value) : value;
}

QString Odbc_JetConnectionString(const QString &driver, const QString &path)
{
    return QStringLiteral("DRIVER=") + braced(driver) + QStringLiteral(";DBQ=") + Odbc_Value(path);
}
