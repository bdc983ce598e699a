#include "document/printablefont.h"

#ifdef Q_OS_WIN
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QStringList>
#endif

namespace {

#ifdef Q_OS_WIN
bool isTrueType(const QString &family)
{
    if (!QFontDatabase::hasFamily(family) || !QFontDatabase::isSmoothlyScalable(family))
        return false;
    QFont font(family);
    font.setStyleStrategy(QFont::ForceOutline);
    const QRawFont raw = QRawFont::fromFont(font);
    return raw.isValid() && raw.familyName().compare(family, Qt::CaseInsensitive) == 0 &&
           !raw.fontTable("glyf").isEmpty();
}

QString trueTypeSubstitute(QFont::StyleHint hint)
{
    QStringList wanted;
    if (hint == QFont::Serif)
        wanted << QStringLiteral("Times New Roman");
    else if (hint == QFont::Monospace || hint == QFont::TypeWriter)
        wanted << QStringLiteral("Courier New");
    wanted << QStringLiteral("Arial") << QStringLiteral("Microsoft Sans Serif")
           << QStringLiteral("Tahoma") << QStringLiteral("Segoe UI");
    // Then any family of the system, one made for text (with a bold face) before the
    // others, such as a font of mathematical signs.
    QStringList others;
    for (const QString &family : QFontDatabase::families())
        (QFontDatabase::styles(family).contains(QStringLiteral("Bold")) ? wanted : others)
            << family;
    wanted << others;
    for (const QString &family : std::as_const(wanted)) {
        if (isTrueType(family))
            return family;
    }
    return QString();
}
#endif

} // namespace

QFont PrintableFont(QFont font)
{
#ifdef Q_OS_WIN
    // Asked of the font database once a family: only the sheet's few families come here,
    // all on the GUI thread.
    static QHash<QString, QString> substitutes;
    const QString family = font.family();
    const QString key = family + QLatin1Char('/') + QString::number(int(font.styleHint()));
    auto found = substitutes.constFind(key);
    if (found == substitutes.constEnd()) {
        const bool installed =
            QFontDatabase::hasFamily(family) && QFontDatabase::isSmoothlyScalable(family);
        found =
            substitutes.insert(key, installed ? QString() : trueTypeSubstitute(font.styleHint()));
    }
    if (!found->isEmpty()) {
        font.setFamilies({family, *found});
        font.setStyleStrategy(QFont::ForceOutline);
    }
#endif
    return font;
}
