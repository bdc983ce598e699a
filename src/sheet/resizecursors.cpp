/*
 * Holds one cursor shape per resize direction and maps each grip zone to its shape. Opposite edges
 * or corners share one entry, so setCursor changes both.
 */
#include "sheet/resizecursors.h"

#include <algorithm>
#include <iterator>

Qt::CursorShape ResizeCursors::cursor(int index) const
{
    // An index out of range reads as the plain arrow.
    return index >= 0 && index < Count ? m_shapes[index] : Qt::ArrowCursor;
}

void ResizeCursors::setCursor(int index, Qt::CursorShape shape)
{
    if (index >= 0 && index < Count)
        m_shapes[index] = shape;
}

std::optional<Qt::CursorShape> ResizeCursors::forZone(MR::ResizeZone zone) const
{
    switch (zone) {
    case MR::zBottomLeft:
    case MR::zTopRight:
        return m_shapes[SizeNESW];
    case MR::zTopLeft:
    case MR::zBottomRight:
        return m_shapes[SizeNWSE];
    case MR::zTop:
    case MR::zBottom:
        return m_shapes[SizeNS];
    case MR::zLeft:
    case MR::zRight:
        return m_shapes[SizeWE];
    case MR::zNone:
        break;
    }
    return std::nullopt;
}

bool ResizeCursors::operator==(const ResizeCursors &other) const
{
    // Two sets are equal when all four shapes match in order.
    return std::equal(std::begin(m_shapes), std::end(m_shapes), std::begin(other.m_shapes));
}
