// A field printed one character a cell of the comb box it lies on, turned on and off from
// the field's pop-up menu.
#pragma once

#include "app/partcontext.h"
#include "document/combcells.h"

#include <QObject>
#include <QRect>

class DetectedBoxes;
class QMenu;
class SheetEdit;
struct PanelBox;

// The cells under a field, from the comb boxes that lie across its line (a number's groups
// are boxes side by side), their left sides from the field's left; none when no comb box
// lies under it.
CombCells CombCellsUnder(const QRect &field, const QList<PanelBox> &boxes);

class CombSetting : public QObject
{
    Q_OBJECT

public:
    CombSetting(const PartContext &context, DetectedBoxes *boxes);

    static QString caption();

private:
    void watch(SheetEdit *edit);
    void addEntry(SheetEdit *edit, QMenu *menu);
    void setComb(const QString &name, bool on);

    const PartContext &m_context;
    DetectedBoxes *m_boxes;
};
