// Placing the fields on the boxes found in the form image: snapping, automatic placement
// and keyboard placement, wired to the move-and-resize gestures and the undo of placing.
#pragma once

#include "app/partcontext.h"

#include <QObject>

class AutoPlacement;
class BoxSnapping;
class DetectedBoxes;
class KeyboardPlacement;
class Placement;

class FormBoxPlacement : public QObject
{
    Q_OBJECT

public:
    FormBoxPlacement(const PartContext &context, Placement *placement);

    DetectedBoxes *boxes() const { return m_boxes; }
    BoxSnapping *snapping() const { return m_snapping; }
    AutoPlacement *autoPlacement() const { return m_auto; }
    KeyboardPlacement *keyboard() const { return m_keyboard; }

private:
    DetectedBoxes *m_boxes;
    BoxSnapping *m_snapping;
    AutoPlacement *m_auto;
    KeyboardPlacement *m_keyboard;
};
