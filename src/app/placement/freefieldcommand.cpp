/*
 * Takes a free text field off the sheet and makes it again from its noted number, prefix, text and
 * place. The field is looked up by name each time, because redo() creates another widget.
 */
#include "app/placement/freefieldcommand.h"

#include "app/dialogs/dialogs.h"
#include "core/error.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

AddFreeFieldCommand::AddFreeFieldCommand(Sheet *sheet, Dialogs *dialogs, SheetEdit *field)
    : QUndoCommand(QStringLiteral("Ajouter un champ texte")), m_sheet(sheet), m_dialogs(dialogs),
      m_name(field->objectName()), m_number(field->property("tag").toInt()),
      m_madeWith(field->text()), m_text(field->text()), m_geometry(field->geometry())
{
    // A field named NOTE_12 with tag 12 gives the prefix NOTE, since creation takes prefix and
    // number separately.
    const QString suffix = QStringLiteral("_%1").arg(m_number);
    m_prefix = m_name.endsWith(suffix) ? m_name.chopped(suffix.size()) : m_name;
}

QString AddFreeFieldCommand::typedText() const
{
    const SheetEdit *field = m_done ? m_sheet->edit(m_name) : nullptr;
    return field && field->text() != m_madeWith ? field->text() : QString();
}

void AddFreeFieldCommand::undo()
{
    SheetEdit *field = m_sheet->edit(m_name);
    if (!field)
        return;
    // Read at this moment, so that what was typed or moved since comes back with redo().
    m_text = field->text();
    m_geometry = field->geometry();
    m_sheet->removeFreeField(field);
    m_done = false;
}

void AddFreeFieldCommand::redo()
{
    // Pushed just after the field was made: there is nothing to do yet.
    if (m_done)
        return;
    try {
        SheetEdit *field = m_sheet->createFreeField(m_number, m_prefix, m_text, m_geometry.x(),
                                                    m_geometry.y(), m_geometry.width());
        field->setGeometry(m_geometry);
        // Reached only when creation succeeded; after an error m_done stays false and a later
        // redo() tries again.
        m_done = true;
    } catch (const Error &error) {
        m_dialogs->error(QStringLiteral("ERR:Create_CompoEdit =>") + error.text());
    }
}
