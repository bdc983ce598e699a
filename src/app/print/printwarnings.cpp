#include "app/print/printwarnings.h"

#include "document/fieldcatalogue.h"

namespace {

// A text is named as the user knows its field, with the part of the form it lies in, and
// the start of what it holds, as the user typed it.
QString fieldLine(const SheetPage::PlacedText &placed)
{
    constexpr int kShown = 30;
    const QString place = FieldPlace(placed.field);
    const QString field = place.isEmpty()
                              ? FieldLabel(placed.field)
                              : QStringLiteral("%1 (%2)").arg(FieldLabel(placed.field), place);
    if (placed.text.isEmpty())
        return QStringLiteral("- %1").arg(field);
    const QString start =
        placed.text.size() > kShown ? placed.text.left(kShown) + QChar(0x2026) : placed.text;
    return QStringLiteral("- %1 : « %2 »").arg(field, start);
}

} // namespace

QString PrintWarnings::text(const QString &target) const
{
    QStringList parts;
    parts << QStringLiteral("Avant d'imprimer sur %1 :").arg(target);
    if (!cut.isEmpty()) {
        parts << QString() << QStringLiteral("Texte plus large que sa case, coupé à l'impression :")
              << cut;
    }
    if (!fitted.isEmpty()) {
        parts << QString() << QStringLiteral("Texte resserré ou réduit pour tenir dans sa case :")
              << fitted;
    }
    if (!outside.isEmpty()) {
        parts << QString() << QStringLiteral("Hors de la zone imprimable de l'imprimante :")
              << outside;
    }
    return parts.join(QLatin1Char('\n'));
}

PrintWarnings FindPrintWarnings(const SheetPage &page, const QPaintDevice *device,
                                const QSizeF &printable, const PagePlacement &placement)
{
    // Half a device pixel of rounding is no reason to stop a print.
    const QRectF area = QRectF(QPointF(0, 0), printable).adjusted(-0.5, -0.5, 0.5, 0.5);
    PrintWarnings warnings;
    for (const SheetPage::PlacedText &placed : page.placedTexts(device, placement)) {
        if (placed.cut)
            warnings.cut << fieldLine(placed);
        else if (placed.fitted)
            warnings.fitted << fieldLine(placed);
        if (!placed.ink.isEmpty() && !area.contains(placed.ink))
            warnings.outside << fieldLine(placed);
    }
    return warnings;
}
