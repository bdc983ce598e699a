#include "sheet/textstart.h"

#include "document/designtext.h"
#include "document/pagecontent.h"
#include "sheet/sheetedit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

TextStart::TextStart(QLineEdit *edit)
    : QObject(edit), m_edit(edit), m_sheetEdit(qobject_cast<SheetEdit *>(edit))
{
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, &TextStart::keep);
    // A selection made by the program is left for what it is made for (a paste over it).
    connect(edit, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!(m_sheetEdit ? m_sheetEdit->hasSelectedText() : m_edit->hasSelectedText()))
            keep();
    });
}

bool TextStart::userIsIn() const
{
    // Another window or a pop-up menu leaves the user in the field: it stays the window's
    // focus, though not the application's.
    const QWidget *window = m_edit->window();
    return m_edit->hasFocus() || window->focusWidget() == m_edit;
}

int TextStart::caret() const
{
    return m_sheetEdit ? m_sheetEdit->cursorPosition() : m_edit->cursorPosition();
}

void TextStart::toStart()
{
    if (m_sheetEdit)
        m_sheetEdit->setCursorPosition(0);
    else
        m_edit->setCursorPosition(0);
}

void TextStart::keep()
{
    if (!m_typing && !userIsIn() && caret() != 0)
        toStart();
}

bool TextStart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return false;
    switch (event->type()) {
    case QEvent::FocusOut: {
        // Within the window the focus has gone elsewhere, whatever the window still says; a
        // menu gives it back. A field being destroyed loses the focus too, once it is no
        // line edit any more: it is left alone then.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason &&
            reason != Qt::ActiveWindowFocusReason && qobject_cast<QLineEdit *>(watched))
            toStart();
        break;
    }
    case QEvent::WindowActivate:
        // Back from another window, perhaps by a click that gave another field the focus.
        keep();
        break;
    default:
        break;
    }
    return false;
}

namespace {

// The outline is asked at every paint, the caret's blinks included: a measure is kept for
// each text, font and width last seen, the result depending on nothing else.
struct OverflowMeasure
{
    QString text;
    QFont font;
    int width = -1;
    bool overflows = false;
};

bool measuredOverflow(const QString &text, const QFont &font, int width)
{
    // The line of text starts a margin into the text area and shows through all of it.
    constexpr int kKept = 64;
    static auto *const kept = new OverflowMeasure[kKept]; // outlives the fonts' database
    static int next = 0;
    for (int i = 0; i < kKept; ++i) {
        const OverflowMeasure &m = kept[i];
        if (m.width == width && m.text.size() == text.size() && m.text == text && m.font == font)
            return m.overflows;
    }
    OverflowMeasure &m = kept[next];
    next = (next + 1) % kKept;
    m = {text, font, width, DesignAdvance(font, text) > width - kFieldLineMarginX};
    return m.overflows;
}

} // namespace

bool TextOverflows(const QLineEdit *edit, const QRect &area)
{
    return TextOverflows(edit->displayText(), edit->font(), area);
}

bool TextOverflows(const QString &text, const QFont &font, const QRect &area)
{
    if (text.isEmpty())
        return false;
    // Past what the box can show, the rest of the text changes nothing.
    return measuredOverflow(DesignFittingPart(text, area.width()), font, area.width());
}
