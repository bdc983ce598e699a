// Snapping a field's edges to the form's boxes while it is moved or resized with the mouse.
#pragma once

#include "app/partcontext.h"

#include <QObject>
#include <QPointer>
#include <QRect>

class BoxOutline;
class DetectedBoxes;
class MRControl;

// An edge that comes within 4 pixels of the same edge of a box's inside snaps to it while
// the field is dragged, and a tick field moved snaps by its centre to the middle of its
// square; Alt held at that moment leaves the field where the pointer puts it. The box
// snapped to is outlined until the drag ends. Only the text, tick, free text and
// date fields snap, and only while the form image shows.
class BoxSnapping : public QObject
{
    Q_OBJECT

public:
    BoxSnapping(const PartContext &context, MRControl *mr, DetectedBoxes *boxes);
    ~BoxSnapping() override;

    BoxOutline *outline() const { return m_outline; }

private:
    QRect adjust(QWidget *control, const QRect &geometry, Qt::Edges moving,
                 Qt::KeyboardModifiers keys);
    bool snaps(const QWidget *control) const;

    const PartContext &m_context;
    QPointer<MRControl> m_mr;
    DetectedBoxes *m_boxes;
    BoxOutline *m_outline;
};
