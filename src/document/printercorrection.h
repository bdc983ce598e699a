#pragma once

#include <QPointF>
#include <QString>
#include <QTransform>

// The correction of one printer's paper feed and stretching, by the printer's name: an
// offset and a scale across and down, kept in the program settings file in the section
// "IMPRIMANTE <name>". It is applied at print time only: the screen and the layout file
// never change with it. The values are kept to a hundredth of a millimetre and a
// hundred-thousandth: a scale in thousandths alone moves the foot of the page by up to
// 0.4 pt.
struct PrinterCorrection
{
    qreal offsetX = 0;   // tenths of a millimetre, to the right
    qreal offsetY = 0;   // tenths of a millimetre, down
    qreal scaleX = 1000; // thousandths
    qreal scaleY = 1000;

    bool isIdentity() const
    {
        return offsetX == 0 && offsetY == 0 && scaleX == 1000 && scaleY == 1000;
    }
    bool operator==(const PrinterCorrection &other) const
    {
        return offsetX == other.offsetX && offsetY == other.offsetY && scaleX == other.scaleX &&
               scaleY == other.scaleY;
    }

    // A point the page puts at P from the paper's corner is drawn at offset + scale x P.
    // The transform does that for a painter in device pixels (`dpiX`, `dpiY` to the inch)
    // whose origin lies `origin` device pixels from the paper's corner.
    QTransform transform(const QPointF &origin, qreal dpiX, qreal dpiY) const;

    // The values as they are kept: offsets to a hundredth of a millimetre, scales to a
    // hundred-thousandth.
    static qreal keptOffset(qreal tenths);
    static qreal keptScale(qreal thousandths);

    static QString section(const QString &printer);
    // What the settings hold for `printer`; values no printer needs read as no correction.
    static PrinterCorrection load(const QString &printer);
    // Throws Error when the settings file cannot be written.
    void save(const QString &printer) const;

    static constexpr int kOffsetLimit = 500;                // 50 mm either way
    static constexpr int kScaleMin = 900, kScaleMax = 1100; // +-10 %
};
