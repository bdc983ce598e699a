/*
 * Turns pointer positions into grip zones and drags into new rectangles. MR_Zone tests a point
 * against the four bands; MR_Step then asks the moves... helpers which edges that zone shifts.
 * Nothing is stored between calls, so each step is computed from the rectangle and pointer offset
 * at the press.
 */
#include "sheet/mrgeometry.h"

#include <algorithm>

namespace {

bool inBand(int value)
{
    // For width 100 the right band takes x from 94 to 100: x = 93 leaves 7, just outside.
    return value >= 0 && value < MR::kBandWidth;
}

bool movesLeft(MR::ResizeZone zone)
{
    return zone == MR::zTopLeft || zone == MR::zBottomLeft || zone == MR::zLeft;
}

bool movesTop(MR::ResizeZone zone)
{
    return zone == MR::zTopLeft || zone == MR::zTopRight || zone == MR::zTop;
}

bool movesRight(MR::ResizeZone zone)
{
    return zone == MR::zBottomRight || zone == MR::zTopRight || zone == MR::zRight;
}

bool movesBottom(MR::ResizeZone zone)
{
    return zone == MR::zBottomLeft || zone == MR::zBottomRight || zone == MR::zBottom;
}

} // namespace

MR::ResizeZone MR_Zone(int x, int y, int width, int height)
{
    const bool left = inBand(x);
    const bool top = inBand(y);
    const bool right = inBand(width - x);
    const bool bottom = inBand(height - y);
    // The order decides for points on two opposite bands at once.
    if (left && bottom)
        return MR::zBottomLeft;
    if (left && top)
        return MR::zTopLeft;
    if (bottom && right)
        return MR::zBottomRight;
    if (top && right)
        return MR::zTopRight;
    if (left)
        return MR::zLeft;
    if (top)
        return MR::zTop;
    if (right)
        return MR::zRight;
    if (bottom)
        return MR::zBottom;
    return MR::zNone;
}

QRect MR_Step(MR::ResizeZone zone, const QRect &start, int dx, int dy, const QSize &minimum)
{
    // Clamping to the start size keeps a control already below minimum from growing when touched;
    // start must not have a negative size.
    const int minWidth = std::clamp(minimum.width(), 0, start.width());
    const int minHeight = std::clamp(minimum.height(), 0, start.height());
    int left = start.x();
    int top = start.y();
    int width = start.width();
    int height = start.height();
    if (movesLeft(zone)) {
        // With x 10, width 50, minimum 17 and dx 40, shift is 33: left 43, width 17, right edge
        // still at 60.
        const int shift = std::min(dx, start.width() - minWidth);
        left += shift;
        width -= shift;
    } else if (movesRight(zone)) {
        width = std::max(start.width() + dx, minWidth);
    }
    if (movesTop(zone)) {
        const int shift = std::min(dy, start.height() - minHeight);
        top += shift;
        height -= shift;
    } else if (movesBottom(zone)) {
        height = std::max(start.height() + dy, minHeight);
    }
    return QRect(left, top, width, height);
}
