// Fitting a field into the form's box it lies on ("Placer les champs sur les cadres").
#pragma once

#include <QList>
#include <QRect>

// How far, in pixels, a field fitted or snapped into a box stays from its lines. Flush, as the
// built-in layout lies on the built-in form: the field's frame is not printed and its text
// keeps its own margins.
constexpr int kBoxClearance = 0;

// The most a field may lose of its width or of its height, in percent, to fit into its box.
constexpr int kMaxSqueezePercent = 10;

// How far apart, in pixels, the insides of two boxes of one line may be for a field over both
// to keep them both: the line they share, or two lines and a little gap.
constexpr int kAdjacentGap = 6;

struct BoxFit
{
    int box = -1; // the box the field lies on, an index in the list given; -1 when none
    QRect rect;   // the field fitted into it; the field as it was when no box is near
    // The box, with the adjacent ones it covers, would squeeze the field by more than
    // kMaxSqueezePercent: `rect` is the field as it was.
    bool tooSmall = false;
};

// Where a field of that size lies centred on a box's inside, `clearance` pixels in from its
// lines: a tick field on its square.
QPoint centredOnBox(const QSize &field, const QRect &inside, int clearance = kBoxClearance);

// The box a field lies on and the field fitted into it. `insides` are the boxes' insides
// (FormBox::inside(), in the field's coordinates). A box is near when, in each direction, the
// field and the inside overlap over half of the shorter of the two, and, in a direction the
// field may be resized, over half of the inside: a field is not stretched over a frame far
// larger than itself. Of the boxes near, the one whose inside overlaps the field most for
// its size (intersection over union), so that a frame around several boxes does not win over
// the box the field lies on. The boxes of the same line beside it, within kAdjacentGap, that
// the field covers over half of are joined to it (the cells of a comb, a postcode box and
// the town's). The field then takes their union, `clearance` pixels clear of the lines, in the
// directions it may be resized; in the others it keeps its size and is centred on it (a tick
// field on its square). A field that would lose more than kMaxSqueezePercent of its width or
// height stays as it was, `tooSmall` set.
BoxFit fitIntoBox(const QRect &field, const QList<QRect> &insides,
                  Qt::Orientations resizable = Qt::Horizontal | Qt::Vertical,
                  int clearance = kBoxClearance);
