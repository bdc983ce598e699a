#pragma once

#include "sheet/mrgeometry.h"

#include <Qt>

#include <optional>

// The four sizing cursors shown over the grip bands of a control, by the direction of the
// edge or corner under the pointer.
class ResizeCursors
{
public:
    enum Index
    {
        SizeNESW,
        SizeNWSE,
        SizeNS,
        SizeWE,
        Count
    };

    // For the bottom-left and top-right corners.
    Qt::CursorShape sizeNESW() const { return m_shapes[SizeNESW]; }
    // For the top-left and bottom-right corners.
    Qt::CursorShape sizeNWSE() const { return m_shapes[SizeNWSE]; }
    // For the top and bottom bands.
    Qt::CursorShape sizeNS() const { return m_shapes[SizeNS]; }
    // For the left and right bands.
    Qt::CursorShape sizeWE() const { return m_shapes[SizeWE]; }

    Qt::CursorShape cursor(int index) const;
    // Indexes outside 0 to 3 are ignored.
    void setCursor(int index, Qt::CursorShape shape);

    // The cursor of a zone; none for zNone.
    std::optional<Qt::CursorShape> forZone(MR::ResizeZone zone) const;

    bool operator==(const ResizeCursors &other) const;
    bool operator!=(const ResizeCursors &other) const { return !(*this == other); }

private:
    Qt::CursorShape m_shapes[Count] = {Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                       Qt::SizeHorCursor};
};
