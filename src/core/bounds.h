#pragma once

#include <algorithm>

// What a file may give for a place, a size or a font size. Widgets live in int coordinates
// and add them up (a right edge is x + width; a printed place is x times the printer's
// resolution), so a value read from a file is kept to a range that no screen or page comes
// near and from which no such sum leaves an int.
constexpr int kCoordinateLimit = 100000; // pixels
constexpr int kFontSizeLimit = 1000;     // points

constexpr int Bounded_Coordinate(int value)
{
    return std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
}

constexpr int Bounded_Size(int value)
{
    return std::clamp(value, 0, kCoordinateLimit);
}

// Zero and below keep their meaning (no size given).
constexpr int Bounded_FontSize(int value)
{
    return std::min(value, kFontSizeLimit);
}
