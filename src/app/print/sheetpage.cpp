/*
 * Turns the sheet's widgets into page content that can be drawn without them. capture() walks the
 * edits, the date editors, the label and the stamp, skips what is hidden, and stores each box and
 * clip in the coordinates of `client`. The helpers above it do that conversion. addFormImage()
 * adds the picture of the form to a page already captured, and should be given the same `client`
 * so that picture and texts line up.
 */
#include "app/print/sheetpage.h"

#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The part of `rect` (in `widget`'s coordinates) that shows through every parent up to
// `client`, in `client`'s coordinates: a field beyond the image panel's edge is cut as on
// screen.
QRect visibleRect(const QWidget *widget, const QRect &rect, const QWidget *client)
{
    // Each turn moves the rectangle into the parent's coordinates, then cuts it to the parent,
    // `client` included. A field 40 wide at x = 90 in a panel 100 wide becomes 90 to 130, then 90
    // to 100: 10 pixels show. When `client` is not among the parents, the result is empty.
    QRect r = rect & widget->rect();
    const QWidget *w = widget;
    while (w && w != client) {
        r.translate(w->pos());
        w = w->parentWidget();
        if (!w)
            return QRect();
        r &= w->rect();
    }
    return r;
}

QPoint offsetIn(const QWidget *widget, const QWidget *client)
{
    // mapTo() needs `client` to be a parent of `widget`, at any depth.
    return widget->mapTo(client, QPoint(0, 0));
}

// The text box of a line edit without frame or text margins: the date editors'.
QRect lineEditContents(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = 0;
    option.midLineWidth = 0;
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
}

Qt::Alignment drawnAlignment(const QWidget *widget, Qt::Alignment alignment)
{
    // In a right-to-left widget, left and right swap unless the alignment is absolute, so the
    // stored value is the side really drawn.
    return QStyle::visualAlignment(widget->layoutDirection(), alignment);
}

PageText::Kind kindOf(const SheetEdit *edit, const QList<SheetEdit *> &freeFields)
{
    // The tick test comes first: a tick field that is also a free field counts as a tick.
    if (edit->isTickField())
        return PageText::Kind::Tick;
    return freeFields.contains(edit) ? PageText::Kind::Free : PageText::Kind::Text;
}

} // namespace

SheetPage SheetPage::capture(const Sheet &sheet, const QWidget *client)
{
    SheetPage page;
    PageContent &content = page.m_content;
    const QList<SheetEdit *> freeFields = sheet.freeFields();
    for (const SheetEdit *edit : sheet.edits()) {
        // Asks whether the edit would show if `client` did, so the window itself need not be on
        // screen.
        if (!edit->isVisibleTo(client))
            continue;
        const QRect box = edit->textArea();
        const QPoint offset = offsetIn(edit, client);
        // The active palette is named so that the colour stays the same when the window loses
        // focus. The clip takes the box before its shift, because visibleRect() does its own.
        content.addText({kindOf(edit, freeFields), edit->objectName(), edit->displayText(),
                         edit->font(), edit->palette().color(QPalette::Active, QPalette::Text),
                         box.translated(offset), drawnAlignment(edit, edit->alignment()),
                         visibleRect(edit, box, client),
                         ShiftedCombCells(edit->combCells(), offset.x()), edit->fitted()});
    }
    for (const DateEdit *date : sheet.dateEdits()) {
        if (!date->isVisibleTo(client))
            continue;
        // The text box comes from the inner line edit, but the clip is that editor's whole
        // rectangle, not just its text box.
        const QLineEdit *edit = date->lineEdit();
        content.addText({PageText::Kind::Date, date->objectName(), date->text(), edit->font(),
                         edit->palette().color(QPalette::Active, QPalette::Text),
                         lineEditContents(edit).translated(offsetIn(edit, client)),
                         drawnAlignment(edit, edit->alignment()),
                         visibleRect(edit, edit->rect(), client)});
    }
    if (const QLabel *oriente = sheet.oriente(); oriente && oriente->isVisibleTo(client)) {
        // The label's margin lies inside its contents rectangle and has to be taken off
        // separately.
        QRect box = oriente->contentsRect();
        const int margin = oriente->margin();
        box.adjust(margin, margin, -margin, -margin);
        content.addText(
            {PageText::Kind::Label, oriente->objectName(), oriente->text(), oriente->font(),
             oriente->palette().color(QPalette::Active, oriente->foregroundRole()),
             box.translated(offsetIn(oriente, client)),
             drawnAlignment(oriente, oriente->alignment()), visibleRect(oriente, box, client)});
    }
    if (const StampLabel *note = sheet.note(); note && note->isVisibleTo(client)) {
        PageStamp stamp = note->pageStamp(true);
        stamp.box.translate(offsetIn(note, client));
        stamp.clip = visibleRect(note, note->rect(), client);
        content.addStamp(stamp);
    }
    return page;
}

void SheetPage::addFormImage(const FormImage *image, const QWidget *client)
{
    if (!image || image->picture().isNull())
        return;
    // The picture fills its panel (the panel lays it out only once shown).
    const QWidget *panel = image->parentWidget();
    m_content.formPicture = image->picture();
    // The box keeps the panel's full size, so a panel partly out of view cuts the picture through
    // the clip instead of shrinking it.
    m_content.formBox = QRect(offsetIn(panel, client), panel->size());
    m_content.formClip = visibleRect(panel, panel->rect(), client);
}
