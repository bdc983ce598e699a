// "Placer les champs sur les cadres": every unlocked field fitted into the box it lies on.
#pragma once

#include "app/partcontext.h"
#include "app/placement/placementplan.h"

#include <QObject>
#include <QStringList>

class DetectedBoxes;
class Placement;

class AutoPlacement : public QObject
{
    Q_OBJECT

public:
    AutoPlacement(const PartContext &context, Placement *placement, DetectedBoxes *boxes);
    ~AutoPlacement() override;

    // Fits each field into the box whose inside overlaps it most, with the boxes of its line
    // beside it that it covers, clear of their lines; a field with no box near, or that the
    // box would squeeze, stays where it is. On a new picture of the form (turned, shifted,
    // another scale), where more fields find their boxes so, the whole layout, free text
    // fields, stamp and label included, is first carried by the one transform that takes
    // most fields onto boxes, and then fitted. One step of "Annuler le placement" undoes it
    // all. A summary says what was done and which fields found no box. Chosen while the
    // boxes are still searched, it runs when they come, a busy cursor showing meanwhile;
    // chosen again then, it is still run once.
    void placeOnBoxes();
    // Chosen and waiting for the boxes.
    bool isWaiting() const { return m_waiting; }

    // The summary of a placement in place, in French.
    static QString summary(const PlacementPlan &tally);

private:
    void updateEntry();
    void boxesFound();
    void stopWaiting();
    void place();

    const PartContext &m_context;
    Placement *m_placement;
    DetectedBoxes *m_boxes;
    bool m_waiting = false;
};
