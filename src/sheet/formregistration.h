// Where a layout made over one picture of a form lies over another picture of the same form:
// another scanner, another resolution, the paper turned, shifted or reduced on the copier.
#pragma once

#include <QList>
#include <QRectF>
#include <QTransform>
#include <Qt>

// A field of the layout, as it lies now. A field fitted into its box is the box's inside in
// the directions it may be resized and is centred on it in the others, so its centre is the
// box's and, in the resizable directions, its size too.
struct LayoutField
{
    QRectF rect;
    Qt::Orientations sized = Qt::Horizontal | Qt::Vertical;
};

struct FormRegistration
{
    bool found = false;
    // From where the layout lies now to where it lies on the new picture: scale, rotation
    // and shift, with the little shear and unequal scales that a stretched picture gives,
    // and a small keystone where it takes the fields nearer their boxes.
    QTransform map;
    // The fields whose box agrees with the transform, by index in the list given.
    QList<int> agreeing;
};

// The one transform that carries most fields of `layout` onto boxes of `insides` (the boxes'
// insides, in the same coordinates): hypotheses from two fields far apart and two boxes of
// their shape, the one most fields agree with kept, then refined by least squares on the
// fields that agree (affine, then projective where it pays). Boxes missing or added, and fields
// that lie on no box, change nothing as long as most fields find theirs. Found only when at least
// four fields, and a third of them, agree. Rotations up to 6°, scales from 0.4 to 2.5.
FormRegistration registerLayout(const QList<LayoutField> &layout, const QList<QRectF> &insides);

// Where `field` lies once the layout has followed `map`: its centre carried, and its size
// scaled in the directions it may be resized (a tick field keeps its size, as its font).
QRectF carried(const LayoutField &field, const QTransform &map);
