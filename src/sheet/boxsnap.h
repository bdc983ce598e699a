// Snapping a field's edges to the form's boxes while it is moved or resized with the mouse.
#pragma once

#include <QList>
#include <QRect>

// How near, in pixels, an edge must come to a box's edge to snap to it.
constexpr int kSnapReach = 4;

struct BoxSnap
{
    QRect rect;   // the field's rectangle after snapping
    int box = -1; // the box snapped to, an index in the list given; -1 when none
};

// The rectangle of a field being dragged, with its moving edges snapped to the boxes near it.
// `insides` are the boxes' insides (FormBox::inside(), in the field's coordinates): a field
// snaps into a box, kBoxClearance clear of its lines, where fitIntoBox puts it. `moving` are the
// edges the drag moves: all four for a move, which keeps the size, or those of the border being
// dragged for a resize, which moves them alone. Each moving edge snaps to the same edge of a box
// (left to left, ...) when it lies within `reach` of it; a box that gives both a horizontal and a
// vertical snap is preferred, then the nearest edge. Boxes farther than `reach` from the rectangle
// are not considered.
BoxSnap snapToBoxes(const QRect &rect, Qt::Edges moving, const QList<QRect> &insides,
                    int reach = kSnapReach);

// The same for a tick field moved, whose X stands in the middle of the field: it snaps to a
// square, the inside of a box no larger than the field with `reach` pixels about it, when
// its centre comes within `reach` of that inside, and then lies where fitIntoBox centres
// it. The square that moves it least wins.
BoxSnap snapCentreToBoxes(const QRect &rect, const QList<QRect> &insides, int reach = kSnapReach);
