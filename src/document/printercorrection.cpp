/*
 * Keeps one printer's offsets and scales in the settings, under a section named after that
 * printer, and turns them into the transform for a painter. Offsets count tenths of a millimetre
 * and scales thousandths, so a scale of 1000 leaves sizes unchanged. Loading and saving round
 * through the same two functions, so a value within the limits reads back as it was written.
 */
#include "document/printercorrection.h"

#include "core/ini.h"

#include <QLocale>
#include <cmath>

namespace {

constexpr qreal kMillimetresPerInch = 25.4;

const QString kOffsetX = QStringLiteral("DECALAGE_X");
const QString kOffsetY = QStringLiteral("DECALAGE_Y");
const QString kScaleX = QStringLiteral("ECHELLE_X");
const QString kScaleY = QStringLiteral("ECHELLE_Y");

qreal offsetOrNone(qreal value)
{
    return qAbs(value) <= PrinterCorrection::kOffsetLimit ? value : 0;
}

qreal scaleOrNone(qreal value)
{
    // A value outside the range counts as no scaling; it is not pulled to the nearest limit.
    return value >= PrinterCorrection::kScaleMin && value <= PrinterCorrection::kScaleMax ? value
                                                                                          : 1000;
}

// A whole number as the settings have always kept it; a finer value with its decimals,
// written with a point whatever the system's language.
qreal readValue(const QString &section, const QString &key, int def)
{
    bool ok = false;
    const qreal value =
        QLocale::c().toDouble(Ini_ReadString(section, key, QString()).trimmed(), &ok);
    return ok && std::isfinite(value) ? value : Ini_ReadInteger(section, key, def);
}

void writeValue(const QString &section, const QString &key, qreal value)
{
    // 12.0 goes out as the integer 12, 12.3 as text.
    if (value == std::round(value))
        Ini_WriteInteger(section, key, int(value));
    else
        Ini_WriteString(section, key, QString::number(value, 'g', 10));
}

} // namespace

QTransform PrinterCorrection::transform(const QPointF &origin, qreal dpiX, qreal dpiY) const
{
    const qreal sx = scaleX / 1000.0;
    const qreal sy = scaleY / 1000.0;
    const qreal ox = offsetX / 10.0 / kMillimetresPerInch * dpiX;
    const qreal oy = offsetY / 10.0 / kMillimetresPerInch * dpiY;
    // On paper: Q = o + s (origin + p); from the painter's origin: Q - origin.
    QTransform t;
    // QTransform applies the last call first, so a point is scaled, then moved. The (s - 1) *
    // origin part keeps the paper's corner fixed while scaling: at scale 1010 with an origin of
    // 100 pixels, the painter's zero moves by 1 pixel.
    t.translate(ox + (sx - 1) * origin.x(), oy + (sy - 1) * origin.y());
    t.scale(sx, sy);
    return t;
}

qreal PrinterCorrection::keptOffset(qreal tenths)
{
    // 12.34 becomes 12.3: steps of a hundredth of a millimetre.
    return std::round(tenths * 10) / 10;
}

qreal PrinterCorrection::keptScale(qreal thousandths)
{
    return std::round(thousandths * 100) / 100;
}

QString PrinterCorrection::section(const QString &printer)
{
    return QStringLiteral("IMPRIMANTE ") + printer;
}

PrinterCorrection PrinterCorrection::load(const QString &printer)
{
    PrinterCorrection c;
    if (printer.isEmpty())
        return c;
    const QString name = section(printer);
    // Rounded before the limit check, so the check sees the value that will be used.
    c.offsetX = offsetOrNone(keptOffset(readValue(name, kOffsetX, 0)));
    c.offsetY = offsetOrNone(keptOffset(readValue(name, kOffsetY, 0)));
    c.scaleX = scaleOrNone(keptScale(readValue(name, kScaleX, 1000)));
    c.scaleY = scaleOrNone(keptScale(readValue(name, kScaleY, 1000)));
    return c;
}

void PrinterCorrection::save(const QString &printer) const
{
    const QString name = section(printer);
    IniBatch batch;
    writeValue(name, kOffsetX, keptOffset(offsetX));
    writeValue(name, kOffsetY, keptOffset(offsetY));
    writeValue(name, kScaleX, keptScale(scaleX));
    writeValue(name, kScaleY, keptScale(scaleY));
    batch.commit();
}
