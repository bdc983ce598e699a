// "Placer les champs sur les cadres": every unlocked field fitted into the box it lies on.
#pragma once

#include "app/partcontext.h"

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
    // box would squeeze, stays where it is. One step of "Annuler le placement" undoes it all.
    // A summary says how many were moved, or that all were already on their boxes, and which
    // stayed. Chosen while the boxes are still searched, it runs when they come, a busy cursor
    // showing meanwhile; chosen again then, it is still run once.
    void placeOnBoxes();
    // Chosen and waiting for the boxes.
    bool isWaiting() const { return m_waiting; }

    struct Tally
    {
        int placed = 0;         // moved or resized onto their boxes
        int alreadyPlaced = 0;  // already where their boxes put them
        QStringList withoutBox; // with no box near
        QStringList tooSmall;   // their box would squeeze them
    };
    // The summary, in French.
    static QString summary(const Tally &tally);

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
