/*
 * Strips a sheet's widgets to a bare look for printing and puts them back. apply() notes the
 * earlier state in three lists as it goes; restore() replays these lists in order and empties
 * them. The calls go in pairs: a second apply() before restore() would note the bare look after
 * the true one, and the replay would end on the bare one.
 */
#include "app/print/printlook.h"

#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QListView>

void PrintLook::apply()
{
    for (const char *name : {"Liste_CPAMS", "LISTE_VILLES"}) {
        if (QListView *list = m_sheet->list(QString::fromLatin1(name))) {
            // A list already hidden is not noted, or restore() would show it.
            if (!list->isHidden())
                m_hiddenLists.append(list);
            list->hide();
        }
    }
    // VILLE is one of these edits: it loses its frame here too.
    for (SheetEdit *edit : m_sheet->edits()) {
        m_edits.append({edit, edit->hasBorder(), edit->threeD()});
        edit->setBorder(false);
        edit->setThreeD(false);
    }
    for (const char *name : {"DDN", "DATE", "DATE_ACTE", "DDG"}) {
        DateEdit *date = m_sheet->dateEdit(QString::fromLatin1(name));
        if (!date)
            continue;
        // Noted before the DDG rule below, which can change whether the date is hidden.
        m_dates.append({date, date->isFrameVisible(), date->isButtonVisible(), date->isHidden()});
        if (date->objectName() == QLatin1String("DDG")) {
            const SheetEdit *maternity = m_sheet->edit(QStringLiteral("COCHE_MATERNITE"));
            date->setVisible(maternity && maternity->text() == QLatin1String("X"));
        }
        date->setFrameVisible(false);
        date->setButtonVisible(false);
    }
}

void PrintLook::restore()
{
    for (QWidget *list : std::as_const(m_hiddenLists))
        list->show();
    for (const EditLook &look : std::as_const(m_edits)) {
        look.edit->setBorder(look.border);
        look.edit->setThreeD(look.threeD);
    }
    for (const DateLook &look : std::as_const(m_dates)) {
        look.date->setFrameVisible(look.frame);
        look.date->setButtonVisible(look.button);
        look.date->setHidden(look.hidden);
    }
    m_hiddenLists.clear();
    m_edits.clear();
    m_dates.clear();
}
