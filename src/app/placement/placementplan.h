// Where "Placer les champs sur les cadres" puts each field: fitted into its box where it lies,
// or, on a new picture of the form, first carried with the whole layout onto it.
#pragma once

#include "app/placement/geometrycommand.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <QTransform>

class QWidget;

struct PlacementPlan
{
    QList<GeometryChange> changes;
    int placed = 0;         // moved or resized onto their boxes
    int alreadyPlaced = 0;  // already where their boxes put them
    QStringList withoutBox; // with no box near
    QStringList tooSmall;   // their box would squeeze them

    int onBoxes() const { return placed + alreadyPlaced; }
};

// Each field fitted into the box it lies on; one without a box, or that its box would
// squeeze, stays.
PlacementPlan planInPlace(const QList<QWidget *> &fields, const QList<QRect> &insides);

// Each field carried by `map` and then fitted into the box it lies on there; one without a
// box, or that its box would squeeze, stays where `map` carried it. `others` (the stamp, the
// "orienté" label) lie on no box and are only carried, by their centres.
PlacementPlan planCarried(const QList<QWidget *> &fields, const QList<QWidget *> &others,
                          const QList<QRect> &insides, const QTransform &map);

// The sentence that says how the form was realigned and what became of the fields, in French.
// `centre` is the point of the layout whose shift is told (its middle), in window pixels.
QString realignedSummary(const PlacementPlan &plan, const QTransform &map, const QPointF &centre);
