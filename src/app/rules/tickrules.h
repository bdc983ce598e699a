#pragma once

#include "app/partcontext.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QMenu;
class SheetEdit;

// The tick fields of the sheet and the total: Space and double-click toggle a tick, the
// pop-up menu ticks and clears it, the complementary pairs keep exactly one box of each
// ticked and show or hide the fields that depend on them, and leaving a tariff field adds
// the tariffs up into MONTANT_TOTAL.
class TickRules : public QObject
{
    Q_OBJECT

public:
    explicit TickRules(const PartContext &context);

    // Decided by the field's toggle flag, not by its text: a flag at 0 ticks the field and
    // sets the flag, a flag at 1 clears it and resets the flag.
    void toggle(SheetEdit *field);

    void tickFocusedTriggered();
    void untickFocusedTriggered();
    void Calcule_TotalExecute();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void COCHE_MALADIEChange();
    void COCHE_MATERNITEChange();
    void COCHE_ALD_0Change();
    void COCHE_ALD_1Change();
    void COCHE_ACCESChange();
    SheetEdit *field(const char *name) const;
    SheetEdit *popupTarget() const;

    const PartContext &m_context;
    QList<SheetEdit *> m_ticks;
    QList<SheetEdit *> m_tariffs;
    QHash<const SheetEdit *, int> m_flags; // toggle flags, for this run only
    QMenu *m_popup = nullptr;
    QPointer<SheetEdit> m_popupField; // the field the pop-up menu was opened on
};
