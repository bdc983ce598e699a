// Undo and redo of every change of a field's place or size, and of the image panel's.
#pragma once

#include "app/partcontext.h"
#include "app/placement/geometrycommand.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QRect>

class MRControl;
class QUndoStack;
class SheetEdit;

// One stack for the drags, the keyboard placement, the automatic placement, the free text
// fields added and the calibration of the image panel: "Annuler le placement" (Ctrl+Alt+Z)
// and "Rétablir le placement" (Ctrl+Alt+Y). Typing in a field keeps the line edit's own
// undo. The lock disables both entries. A new form image starts an empty stack: its layout
// replaces every place.
class PlacementUndo : public QObject
{
    Q_OBJECT

public:
    explicit PlacementUndo(const PartContext &context);

    QUndoStack *stack() const { return m_stack; }

    // Records a drag of any control of `mr` but `ignored` (the form image, which always
    // fills its panel).
    void trackDrags(MRControl *mr, const QWidget *ignored);

    // Changes already made, as one step. `key` and `continues`: see GeometryCommand; a
    // step continues the one before it only when that one is still the last done.
    void record(const QString &text, const QList<GeometryChange> &changes,
                const QString &key = QString(), bool continues = false);
    // Makes the changes and records them as one step.
    void apply(const QString &text, const QList<GeometryChange> &changes,
               const QString &key = QString(), bool continues = false);
    // The image panel moved or resized from the presentation window's box `box`; changes
    // from the same box in quick succession (a held arrow, digits typed) are one step.
    void recordPanel(const QString &box, const QRect &before, const QRect &after);
    // A free text field the user has just added.
    void recordFreeFieldAdded(SheetEdit *field);

    // Undoing the addition of a free text field that holds a typed text asks first.
    void undo();
    void redo();
    void clear();

    // Puts the field, stamp, label or image panel of that name in its place.
    void place(const QString &name, const QRect &rect) const;

private:
    void updateEntries();
    bool isLocked() const;

    const PartContext &m_context;
    QUndoStack *m_stack;
    QHash<const QWidget *, QRect> m_dragStart;
    QString m_lastKey; // the key of the last step recorded, while it is the last done
    int m_lastIndex = -1;
    QElapsedTimer m_lastPanelChange;
};
