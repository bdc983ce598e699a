/*
 * Offers, in the pop-up menu of each field that is not a tick field, a checkable entry that sets
 * the field's `fitted` flag in the document. Fields present at construction and those the sheet
 * creates later are watched alike; the entry is built anew for each menu, so its tick comes from
 * the document.
 */
#include "app/print/fitsetting.h"

#include "document/sheetdocument.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QMenu>

FitSetting::FitSetting(const PartContext &context) : QObject(context.window), m_context(context)
{
    for (SheetEdit *edit : context.sheet->edits())
        watch(edit);
    connect(context.sheet, &Sheet::freeFieldCreated, this, &FitSetting::watch);
}

QString FitSetting::caption()
{
    return QStringLiteral("Resserrer le texte trop long pour sa case");
}

void FitSetting::watch(SheetEdit *edit)
{
    if (edit->isTickField())
        return;
    connect(edit, &SheetEdit::menuAboutToShow, this,
            [this, edit](QMenu *menu) { addEntry(edit, menu); });
}

void FitSetting::addEntry(SheetEdit *edit, QMenu *menu)
{
    const QString name = edit->objectName();
    QAction *entry = menu->addAction(caption());
    entry->setObjectName(QStringLiteral("mnu_AJUSTE"));
    entry->setCheckable(true);
    // Set before `toggled` is connected, so that showing the present state does not write it back
    // to the document.
    entry->setChecked(m_context.sheet->document()->field(name)->fitted);
    connect(entry, &QAction::toggled, this,
            [this, name](bool on) { m_context.sheet->document()->setFitted(name, on); });
}
