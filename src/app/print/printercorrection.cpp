/*
 * Keeps a printer's offset and scale in an ini section of its own and turns them into the
 * transform for the page. Offsets are held in tenths of a millimetre, scales in thousandths.
 */
#include "app/print/printercorrection.h"

#include "core/ini.h"

namespace {

constexpr qreal kMillimetresPerInch = 25.4;

const QString kOffsetX = QStringLiteral("DECALAGE_X");
const QString kOffsetY = QStringLiteral("DECALAGE_Y");
const QString kScaleX = QStringLiteral("ECHELLE_X");
const QString kScaleY = QStringLiteral("ECHELLE_Y");

// Each stored value is tested alone: one out of range falls back to its neutral value, 0 here and
// 1000 for a scale, and the others stay.
int offsetOrNone(int value)
{
    return qAbs(value) <= PrinterCorrection::kOffsetLimit ? value : 0;
}

int scaleOrNone(int value)
{
    return value >= PrinterCorrection::kScaleMin && value <= PrinterCorrection::kScaleMax ? value
                                                                                          : 1000;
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
    // translate is called before scale, so the shift itself is not scaled. With a scale of 1010
    // and an origin 100 units in, the origin's part of the shift is (1.01 - 1) x 100 = 1 unit.
    t.translate(ox + (sx - 1) * origin.x(), oy + (sy - 1) * origin.y());
    t.scale(sx, sy);
    return t;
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
    c.offsetX = offsetOrNone(Ini_ReadInteger(name, kOffsetX, 0));
    c.offsetY = offsetOrNone(Ini_ReadInteger(name, kOffsetY, 0));
    c.scaleX = scaleOrNone(Ini_ReadInteger(name, kScaleX, 1000));
    c.scaleY = scaleOrNone(Ini_ReadInteger(name, kScaleY, 1000));
    return c;
}

void PrinterCorrection::save(const QString &printer) const
{
    const QString name = section(printer);
    IniBatch batch;
    Ini_WriteInteger(name, kOffsetX, offsetX);
    Ini_WriteInteger(name, kOffsetY, offsetY);
    Ini_WriteInteger(name, kScaleX, scaleX);
    Ini_WriteInteger(name, kScaleY, scaleY);
    batch.commit();
}
