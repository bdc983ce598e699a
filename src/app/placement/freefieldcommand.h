// Adding a free text field as a step of placing: undone, the field is taken off the sheet.
#pragma once

#include <QRect>
#include <QString>
#include <QUndoCommand>

class Dialogs;
class Sheet;
class SheetEdit;

// The program has no command that removes a free text field: undoing its addition is the
// removal, and redoing it puts the field back with its number, text and place.
class AddFreeFieldCommand : public QUndoCommand
{
public:
    // `field` has just been added.
    AddFreeFieldCommand(Sheet *sheet, Dialogs *dialogs, SheetEdit *field);

    void undo() override;
    void redo() override;

    const QString &fieldName() const { return m_name; }
    // The text the field holds now, when it is not the one it was made with.
    QString typedText() const;

private:
    Sheet *m_sheet;
    Dialogs *m_dialogs;
    QString m_name;
    QString m_prefix;
    int m_number;
    QString m_madeWith;
    QString m_text;
    QRect m_geometry;
    bool m_done = true; // the field is on the sheet
};
