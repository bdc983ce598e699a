/*
 * Applies the menu's display choices to the sheet: the font, the frames, and which parts are
 * shown. Each command is bound to a member function and called through the context's guarded().
 * Apart from the font, the handlers read the tick as it stands and set the matching state instead
 * of flipping it, so running one twice with the same tick changes nothing more. Frames of text
 * fields go through the document, while the other settings are made directly on the widgets.
 */
#include "app/decorations/decorations.h"

#include "app/commands.h"
#include "app/dialogs/dialogs.h"
#include "app/dialogs/fontface.h"
#include "app/partcontext.h"
#include "document/sheetdocument.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QLabel>

Decorations::Decorations(const PartContext &context) : QObject(context.window), m_context(context)
{
    setObjectName(QStringLiteral("Decorations"));
    const struct
    {
        Command name;
        void (Decorations::*handler)();
    } entries[] = {
        {Command::mnu_POLICE, &Decorations::mnu_POLICEClick},
        {Command::mnu_Border, &Decorations::mnu_BorderClick},
        {Command::mnu_3D, &Decorations::mnu_3DClick},
        {Command::mnu_CacheImage, &Decorations::mnu_CacheImageClick},
        {Command::mnu_Note_Show, &Decorations::mnu_Note_ShowClick},
        {Command::mnu_Oriente_Show, &Decorations::mnu_Oriente_ShowClick},
        {Command::Hide_NAME, &Decorations::Hide_NAMEClick},
        {Command::Hide_DATES, &Decorations::Hide_DATESClick},
    };
    for (const auto &entry : entries) {
        // Copied because the lambda outlives the constructor, and the entries array does not.
        const auto handler = entry.handler;
        context.commands->bind(entry.name, [this, handler] {
            m_context.guarded(QString(), [this, handler] { (this->*handler)(); });
        });
    }
}

bool Decorations::ticked(Command command) const
{
    return m_context.commands->isChecked(command);
}

void Decorations::mnu_POLICEClick()
{
    Sheet *sheet = m_context.sheet;
    // NOM's font is the starting point for the dialog, so the sheet must have a field of that
    // name.
    QFont font = FontFace(sheet->edit(QStringLiteral("NOM"))->font());
    m_context.dialogs->chooseFont(font, nullptr, QStringLiteral("Police"));
    // However the dialog closed: after Cancel it holds NOM's font, which all fields take.
    for (SheetEdit *edit : sheet->edits())
        edit->setFont(FontWithFace(edit->font(), font));
    for (DateEdit *date : sheet->dateEdits())
        date->setFont(FontWithFace(date->font(), font));
}

void Decorations::mnu_BorderClick()
{
    const bool border = ticked(Command::mnu_Border);
    // Through the document, so that it holds the frames without waiting for a save.
    SheetDocument *doc = m_context.sheet->document();
    // setFrame() takes both properties at once, so the 3D value is read back from the document and
    // passed unchanged. A field with threeD true that gets a border is set to (true, true).
    for (SheetEdit *edit : m_context.sheet->edits())
        doc->setFrame(edit->objectName(), border, doc->field(edit->objectName())->threeD);
    for (DateEdit *date : m_context.sheet->dateEdits())
        date->setFrameVisible(border);
}

// The counterpart of mnu_BorderClick(): here the border is the value kept. Date fields are left
// alone, as they follow the border tick only.
void Decorations::mnu_3DClick()
{
    const bool threeD = ticked(Command::mnu_3D);
    SheetDocument *doc = m_context.sheet->document();
    for (SheetEdit *edit : m_context.sheet->edits())
        doc->setFrame(edit->objectName(), doc->field(edit->objectName())->border, threeD);
}

void Decorations::mnu_CacheImageClick()
{
    // Inverted, because the tick means text alone: ticked hides the image.
    m_context.panel->image()->setVisible(!ticked(Command::mnu_CacheImage));
}

void Decorations::mnu_Note_ShowClick()
{
    m_context.sheet->note()->setVisible(ticked(Command::mnu_Note_Show));
}

void Decorations::mnu_Oriente_ShowClick()
{
    m_context.sheet->oriente()->setVisible(ticked(Command::mnu_Oriente_Show));
}

void Decorations::Hide_NAMEClick()
{
    m_context.sheet->edit(QStringLiteral("NOM"))->setVisible(!ticked(Command::Hide_NAME));
}

void Decorations::Hide_DATESClick()
{
    // Clearing shows DDG too, whatever the maternity tick says.
    const bool hidden = ticked(Command::Hide_DATES);
    for (DateEdit *date : m_context.sheet->dateEdits())
        date->setVisible(!hidden);
}
