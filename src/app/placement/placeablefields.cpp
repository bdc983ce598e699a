/*
 * Decides which fields the placing commands may move and along which axes they may resize them,
 * testing the sheet's lists, the move-and-resize component and the lock afresh at each call.
 */
#include "app/placement/placeablefields.h"

#include "app/placement/fieldlock.h"
#include "app/placement/placement.h"
#include "sheet/dateedit.h"
#include "sheet/mrcontrol.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

bool IsPlaceable(const QWidget *field, const Sheet *sheet, const Placement *placement)
{
    if (!field)
        return false;
    // The form image is attached to the gestures as well, so being attached is not enough: the
    // widget must also be in one of the sheet's two lists.
    const bool onSheet = sheet->edits().contains(qobject_cast<const SheetEdit *>(field)) ||
                         sheet->dateEdits().contains(qobject_cast<const DateEdit *>(field));
    const MRControl *mr = placement->mrControl();
    return onSheet && mr->isAttached(field) && mr->isEnabledFor(field) &&
           !placement->fieldLock()->isLocked(field);
}

QList<QWidget *> PlaceableFields(const Sheet *sheet, const Placement *placement)
{
    QList<QWidget *> fields;
    for (SheetEdit *edit : sheet->edits()) {
        if (IsPlaceable(edit, sheet, placement))
            fields.append(edit);
    }
    for (DateEdit *date : sheet->dateEdits()) {
        if (IsPlaceable(date, sheet, placement))
            fields.append(date);
    }
    return fields;
}

Qt::Orientations ResizableDirections(const QWidget *field)
{
    if (const auto *edit = qobject_cast<const SheetEdit *>(field))
        return edit->isTickField() ? Qt::Orientations() : (Qt::Horizontal | Qt::Vertical);
    if (qobject_cast<const DateEdit *>(field))
        return Qt::Horizontal;
    // No direction for null or for a widget of another class, as qobject_cast gives null for both.
    return {};
}
