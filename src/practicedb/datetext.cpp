/*
 * Tries three date shapes in one pattern, then lets QDate check the day: "31/02/2024" matches but
 * comes back unchanged.
 */
#include "practicedb/datetext.h"

#include <QDate>
#include <QRegularExpression>

QString Practice_DateText(const QString &stored)
{
    // Named groups are numbered too, so \2 and \6 repeat the separator found: "2024-03/05" does
    // not match.
    static const QRegularExpression forms(
        QStringLiteral("^\\s*(?:(?<y1>\\d{4})([-/.])(?<m1>\\d{1,2})\\2(?<d1>\\d{1,2})"
                       "|(?<d2>\\d{1,2})([-/.])(?<m2>\\d{1,2})\\6(?<y2>\\d{4})"
                       "|(?<y3>\\d{4})(?<m3>\\d{2})(?<d3>\\d{2}))(?:[ T]\\S.*)?\\s*$"));
    const QRegularExpressionMatch match = forms.match(stored);
    if (!match.hasMatch())
        return stored;
    // Only one alternative can have matched, so the first non-empty capture is the right one.
    const auto number = [&match](const char *part) {
        for (const char form : {'1', '2', '3'}) {
            const QString captured = match.captured(QLatin1String(part) + QLatin1Char(form));
            if (!captured.isEmpty())
                return captured.toInt();
        }
        return 0;
    };
    const QDate date(number("y"), number("m"), number("d"));
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : stored;
}
