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

// The start of `text` that can show in a box `boxWidth` window pixels wide, so that a huge
// value costs no more than a full box to lay out. A glyph that shows takes a quarter of a
// pixel at the least, even in the smallest font: a text is cut after four characters a pixel
// of its box, a few more to spare, and never inside a surrogate pair.
QString DesignFittingPart(const QString &text, int boxWidth);

// In window pixels.
qreal DesignAdvance(const QFont &font, const QString &text);
// With the painter in window pixels.
void DrawDesignText(QPainter &painter, const QPointF &baseline, const QFont &font,
                    const QString &text);
