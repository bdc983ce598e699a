// A picture too busy to be a form: a tile of short dark strokes, across and down at random,
// repeated over the page. Its strokes cross and close many small rectangles. Needs Qt Gui.
#pragma once

#include <QImage>
#include <QRandomGenerator>
#include <QSize>

inline QImage BusyPicture(const QSize &size)
{
    constexpr int kTile = 287;
    QImage tile(kTile, kTile, QImage::Format_Grayscale8);
    tile.fill(255);
    QRandomGenerator random(7);
    for (int i = 0; i < kTile * kTile / 40; ++i) {
        const int x = random.bounded(kTile), y = random.bounded(kTile);
        const int length = 20 + random.bounded(60);
        const bool across = random.bounded(2) == 0;
        for (int k = 0; k < length; ++k) {
            const int px = across ? x + k : x, py = across ? y : y + k;
            if (px < kTile && py < kTile)
                tile.scanLine(py)[px] = 0;
        }
    }
    QImage page(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        const uchar *from = tile.constScanLine(y % kTile);
        uchar *to = page.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            to[x] = from[x % kTile];
    }
    return page;
}
