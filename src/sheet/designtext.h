#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

// A sheet text as the page lays it out and the window's red outline measures it: in its
// font in window pixels, by the font's design, the same on every system and device.

// `font` in window pixels, as a screen at 96 per inch resolves it: a size in points is made
// a whole number of pixels there (16 points are 21 pixels, not 21.33).
QFont WindowPixelFont(QFont font);

// Measures of `font` (in window pixels) are taken on this font, so many times larger: a
// system that places glyphs at whole pixels only (Windows) would round every advance at a
// field's small size.
constexpr int kDesignScale = 16;
QFont DesignFont(QFont font);

// In window pixels.
qreal DesignAdvance(const QFont &font, const QString &text);
// With the painter in window pixels.
void DrawDesignText(QPainter &painter, const QPointF &baseline, const QFont &font,
                    const QString &text);
