#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

namespace MR {
Q_NAMESPACE

// Where the pointer lies over a control, as the move-and-resize gestures see it.
enum ResizeZone
{
    zTopLeft,
    zBottomLeft,
    zBottomRight,
    zTopRight,
    zLeft,
    zTop,
    zRight,
    zBottom,
    zNone
};
Q_ENUM_NS(ResizeZone)

// Width of the grip band along each edge.
constexpr int kBandWidth = 7;

// The smallest width and height a resize leaves: that of a tick box, which keeps a few
// points off its bands, where a press moves it, and bands on every side.
constexpr int kGrabbableSize = 17;

} // namespace MR

// The zone of a point. x and y are measured from the control's client-area origin (inside
// its frame), width and height are the control's outer size. This asymmetry is deliberate:
// a framed field's right and bottom bands are narrower than its left and top ones, and a
// control 6 pixels high or less has every point on both the top and the bottom band (its
// ends resolve to the bottom corners, the rest to the top band).
MR::ResizeZone MR_Zone(int x, int y, int width, int height);

// The geometry after dragging the edges of a zone by (dx, dy) since the press, the
// opposite edges fixed. An edge dragged past the opposite one stops there, so that the
// size never drops below minimum (nor below zero) and the fixed edges never move.
QRect MR_Step(MR::ResizeZone zone, const QRect &start, int dx, int dy,
              const QSize &minimum = QSize(0, 0));
