#pragma once

#include "app/partcontext.h"

#include <QObject>

class FieldLock;
class MRControl;
class QMenu;
class SheetEdit;

// Placing the fields on the form image: one move-and-resize component serves every movable
// element of the sheet (Ctrl + drag moves, Shift + drag on the border band resizes), the
// lock keeps the edit fields from taking mouse presses, the free text fields are added
// here, and F1 tells the user the two gestures. The form image's pop-up menu is made here
// too; its "Montrer Tampon" entry belongs to the stamp commands.
class Placement : public QObject
{
    Q_OBJECT

public:
    explicit Placement(const PartContext &context);

    MRControl *mrControl() const { return m_mr; }
    FieldLock *fieldLock() const { return m_lock; }
    QMenu *imageMenu() const { return m_imageMenu; } // none in a page run

    // Applies the tick of "Verrouiller/déverrouiller les champs" to every single-line edit
    // that exists now; a free text field added later stays movable until the next toggle.
    void mnu_VERROUClick();
    // Adds the free text field numbered [NOUVEAUX] N + 1 and writes that number at once,
    // even when the field could not be made.
    void mnu_Add_CompoEditClick();
    void CapBtn_HELPClick();

    static QString placementHelp();

private:
    void attachFreeField(SheetEdit *field);

    const PartContext &m_context;
    MRControl *m_mr = nullptr;
    FieldLock *m_lock = nullptr;
    QMenu *m_imageMenu = nullptr;
};
