// Fitting a field into the form's box it lies on ("Placer les champs sur les cadres").
#pragma once

#include <QList>
#include <QRect>

// How far, in pixels, a fitted field stays from the lines of its box.
constexpr int kFitClearance = 1;

struct BoxFit
{
    int box = -1; // the box the field lies on, an index in the list given; -1 when none
    QRect rect;   // the field fitted into it; the field as it was when no box is near
};

// Where a field of that size lies centred on a box's inside, `clearance` pixels in from its
// lines: a tick field on its square.
QPoint centredOnBox(const QSize &field, const QRect &inside, int clearance = kFitClearance);

// The box a field lies on and the field fitted into it. `insides` are the boxes' insides
// (FormBox::inside(), in the field's coordinates). A box is near when, in each direction, the
// field and the inside overlap over half of the shorter of the two, and, in a direction the
// field may be resized, over half of the inside: a field is not stretched over a frame far
// larger than itself. Of the boxes near, the one whose inside overlaps the field most for
// its size (intersection over union), so that a frame around several boxes does not win over
// the box the field lies on. The field then takes the inside, `clearance` pixels clear of the
// lines, in the directions it may be resized; in the others it keeps its size and is centred
// on the inside (a tick field on its square).
BoxFit fitIntoBox(const QRect &field, const QList<QRect> &insides,
                  Qt::Orientations resizable = Qt::Horizontal | Qt::Vertical,
                  int clearance = kFitClearance);
