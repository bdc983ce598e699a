#include "sheet/sheetedit.h"

#include "document/designtext.h"
#include "document/pagecontent.h"
#include "document/pagerenderer.h"
#include "document/textfit.h"
#include "sheet/textstart.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>
#include <algorithm>
#include <limits>

namespace {

// A value longer than this is kept by the field, the line edit holding a window of it; one of
// this length still lays out within a small part of a frame at each key.
constexpr qsizetype kLongValue = 16384;

bool matchesAny(QKeyEvent *event, std::initializer_list<QKeySequence::StandardKey> keys)
{
    return std::any_of(keys.begin(), keys.end(), [event](auto key) { return event->matches(key); });
}

// Turns typed and pasted text to capitals, as the edit control of the sheet does.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

SheetEdit::SheetEdit(QWidget *parent) : QLineEdit(parent)
{
    // The frame is painted here so that border and 3D can be switched independently.
    setFrame(false);
    setAutoFillBackground(false);
    // Values from files are never cut (a line edit keeps 32767 characters by default).
    setMaxLength(std::numeric_limits<int>::max());
    updateMargins();
    // Carried into the value before anyone else hears of the change.
    connect(this, &QLineEdit::textChanged, this, &SheetEdit::shownChanged);
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (m_placing)
            return;
        const int caret = QLineEdit::cursorPosition();
        const bool selected = QLineEdit::hasSelectedText();
        if (m_anchor >= 0) {
            // The selection still runs on past the window while it starts at its edge.
            const int start = QLineEdit::selectionStart();
            const int shownAnchor = start == caret ? QLineEdit::selectionEnd() : start;
            const int edge = m_anchor < m_window.offset() ? 0 : int(m_window.length());
            if (!selected || shownAnchor != edge)
                m_anchor = -1;
        }
        m_clipStart = selected ? QLineEdit::selectionStart() : caret;
        m_clipEnd = selected ? QLineEdit::selectionEnd() : caret;
    });
    m_start = new TextStart(this);
}

void SheetEdit::setValue(const QString &value)
{
    if (value.size() <= kLongValue) {
        // A short value goes to the line edit as it is, which tells the change, if any.
        const bool untold = m_long && QLineEdit::text() == value;
        m_long = false;
        m_window.reset(QString());
        m_anchor = -1;
        QLineEdit::setText(value);
        m_shown = QLineEdit::text();
        if (untold)
            announce();
        return;
    }
    QString whole = value;
    if (const QValidator *v = validator()) {
        // As the line edit does with a text set.
        int position = 0;
        v->validate(whole, position);
    }
    const bool changed = !m_long || whole != m_window.value();
    m_long = true;
    m_window.reset(whole);
    // The caret at the end, as a text set leaves it, unless the user is elsewhere.
    const qsizetype caret = m_start->userIsIn() ? whole.size() : 0;
    place(caret, caret);
    if (changed)
        announce();
}

void SheetEdit::clear()
{
    if (!m_long) {
        QLineEdit::clear();
        return;
    }
    place(0, m_window.size());
    replaceSelection(QString());
}

void SheetEdit::setCursorPosition(int position)
{
    if (m_long)
        place(position, position);
    else
        QLineEdit::setCursorPosition(position);
}

bool SheetEdit::hasSelectedText() const
{
    const Selection s = selection();
    return s.anchor != s.caret;
}

QString SheetEdit::selectedText() const
{
    if (!m_long)
        return QLineEdit::selectedText();
    const Selection s = selection();
    return m_window.value().mid(std::min(s.anchor, s.caret), std::abs(s.caret - s.anchor));
}

void SheetEdit::selectAll()
{
    if (m_long)
        place(0, m_window.size());
    else
        QLineEdit::selectAll();
}

void SheetEdit::undo()
{
    if (!m_long) {
        QLineEdit::undo();
        return;
    }
    const qsizetype caret = m_window.undo();
    if (caret < 0)
        return;
    place(caret, caret);
    announce();
}

void SheetEdit::redo()
{
    if (!m_long) {
        QLineEdit::redo();
        return;
    }
    const qsizetype caret = m_window.redo();
    if (caret < 0)
        return;
    place(caret, caret);
    announce();
}

SheetEdit::Selection SheetEdit::selection() const
{
    const qsizetype offset = m_long ? m_window.offset() : 0;
    const int caret = QLineEdit::cursorPosition();
    if (!QLineEdit::hasSelectedText())
        return {offset + caret, offset + caret};
    const int start = QLineEdit::selectionStart();
    const int shownAnchor = start == caret ? QLineEdit::selectionEnd() : start;
    qsizetype anchor = offset + shownAnchor;
    if (m_long && m_anchor >= 0 && shownAnchor == (m_anchor < offset ? 0 : int(m_window.length())))
        anchor = m_anchor;
    return {anchor, offset + caret};
}

qsizetype SheetEdit::reach() const
{
    // A glyph that shows takes a quarter of a pixel at the least, as the page cuts a text.
    return qsizetype(std::max(textArea().width(), 1)) * 4 + 16;
}

void SheetEdit::place(qsizetype anchor, qsizetype caret, bool keepView)
{
    anchor = std::clamp<qsizetype>(anchor, 0, m_window.size());
    caret = std::clamp<qsizetype>(caret, 0, m_window.size());
    // Where the caret shows: the text is to stay where it is.
    const QRect line = textArea().adjusted(kFieldLineMarginX, 0, -kFieldLineMarginX, 0);
    const int caretX = cursorRect().center().x();
    keepView = keepView && isVisible();
    m_window.placeAround(caret, reach());
    const QString shown = m_window.shown();
    const qsizetype offset = m_window.offset();
    const int shownCaret = int(caret - offset);
    const int shownAnchor = int(std::clamp(anchor, offset, m_window.end()) - offset);
    m_placing = true;
    {
        const QSignalBlocker quiet(this);
        const auto select = [this](int from, int to) {
            if (from == to)
                QLineEdit::setCursorPosition(to);
            else
                QLineEdit::setSelection(from, to - from);
        };
        if (QLineEdit::text() != shown)
            QLineEdit::setText(shown);
        select(shownAnchor, shownCaret);
        if (keepView) {
            // The line edit scrolls its text only as it paints, from where it was scrolled:
            // painted with the caret beyond one edge, it scrolls to show the caret at the
            // other; painted then with the caret at what is to show at the left edge, it
            // shows the caret where it was. A caret out of sight comes to the edge it is
            // past, as the line edit brings it.
            QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
            const auto paintOnce = [&] { render(&pixel, QPoint(), QRegion(0, 0, 1, 1)); };
            if (caretX >= line.right()) {
                QLineEdit::setCursorPosition(0);
                paintOnce();
            } else if (caretX <= line.left()) {
                QLineEdit::setCursorPosition(int(shown.size()));
                paintOnce();
            } else {
                const int shift = cursorRect().center().x() - caretX;
                const int left = cursorPositionAt(QPoint(line.left() + shift, line.center().y()));
                QLineEdit::setCursorPosition(int(shown.size()));
                paintOnce();
                QLineEdit::setCursorPosition(left);
                paintOnce();
            }
            select(shownAnchor, shownCaret);
        }
    }
    m_placing = false;
    m_shown = QLineEdit::text();
    m_anchor = anchor != offset + shownAnchor ? anchor : -1;
    m_clipStart = std::min(shownAnchor, shownCaret);
    m_clipEnd = std::max(shownAnchor, shownCaret);
    update();
}

void SheetEdit::settle()
{
    m_settleQueued = false;
    if (!m_long || m_placing)
        return;
    // All the field holds selected, by whatever means (Ctrl+A, a triple click, the focus
    // come by Tab, a menu): all of the value is.
    if (m_anchor < 0 && QLineEdit::selectionLength() == m_window.length() &&
        m_window.length() < m_window.size()) {
        place(0, m_window.size());
        return;
    }
    const Selection s = selection();
    if (!m_window.serves(s.caret, reach()))
        place(s.anchor, s.caret, true);
}

void SheetEdit::shownChanged(const QString &now)
{
    if (m_placing)
        return;
    if (!m_long) {
        if (now.size() > kLongValue) {
            // Grown huge in the field (a paste): from here on the field keeps the value.
            m_long = true;
            m_window.reset(m_shown);
            m_window.showWhole();
            m_window.shownChanged(now);
            m_anchor = -1;
            if (!m_settleQueued) {
                m_settleQueued = true;
                QMetaObject::invokeMethod(this, &SheetEdit::settle, Qt::QueuedConnection);
            }
        }
        m_shown = now;
        return;
    }
    if (now == m_shown)
        return;
    bool done = false;
    if (m_anchor >= 0) {
        const qsizetype offset = m_window.offset();
        const qsizetype caret = offset + (m_anchor < offset ? m_clipEnd : m_clipStart);
        done = m_window.shownSelectionReplaced(now, QLineEdit::cursorPosition(), m_clipStart,
                                               m_clipEnd, std::min(m_anchor, caret),
                                               std::max(m_anchor, caret));
        m_anchor = -1;
    }
    if (!done)
        m_window.shownChanged(now);
    m_shown = now;
    // Changed from outside an event of the field (a paste from the menu): the window follows
    // once the line edit is done.
    if (!m_settleQueued) {
        m_settleQueued = true;
        QMetaObject::invokeMethod(this, &SheetEdit::settle, Qt::QueuedConnection);
    }
}

void SheetEdit::announce()
{
    Q_EMIT textChanged(QLineEdit::text());
}

void SheetEdit::copyWhole()
{
    if (hasSelectedText())
        QApplication::clipboard()->setText(selectedText());
}

void SheetEdit::replaceSelection(const QString &with)
{
    const Selection s = selection();
    const qsizetype from = std::min(s.anchor, s.caret);
    const qsizetype to = std::max(s.anchor, s.caret);
    if (from == to && with.isEmpty())
        return;
    m_window.replace(from, to, with);
    place(from + with.size(), from + with.size());
    announce();
}

bool SheetEdit::longValueKey(QKeyEvent *event)
{
    const qsizetype end = m_window.size();
    const Selection s = selection();
    using K = QKeySequence;
    if (matchesAny(event, {K::MoveToStartOfLine, K::MoveToStartOfBlock, K::MoveToStartOfDocument}))
        place(0, 0);
    else if (matchesAny(event, {K::MoveToEndOfLine, K::MoveToEndOfBlock, K::MoveToEndOfDocument}))
        place(end, end);
    else if (matchesAny(event,
                        {K::SelectStartOfLine, K::SelectStartOfBlock, K::SelectStartOfDocument}))
        place(s.anchor, 0);
    else if (matchesAny(event, {K::SelectEndOfLine, K::SelectEndOfBlock, K::SelectEndOfDocument}))
        place(s.anchor, end);
    else if (event->matches(K::SelectAll))
        place(0, end);
    else if (event->matches(K::Copy))
        copyWhole();
    else if (event->matches(K::Cut))
        cutWhole();
    else if (event->matches(K::Undo))
        undo();
    else if (event->matches(K::Redo))
        redo();
    else
        return false;
    event->accept();
    return true;
}

void SheetEdit::cutWhole()
{
    if (isReadOnly() || !hasSelectedText())
        return;
    copyWhole();
    replaceSelection(QString());
}

bool SheetEdit::textOverflows() const
{
    // Measured in the box as it prints, without the frame that the page leaves off.
    if (!m_combCells.isEmpty())
        return CombOverflows(value(), m_combCells);
    if (m_fitted) {
        const int width = contentsArea().width();
        return FitText(font(), DesignFittingPart(value(), width), width).result ==
               TextFit::Result::StillCut;
    }
    return TextOverflows(value(), font(), contentsArea());
}

void SheetEdit::setFitted(bool fitted)
{
    if (fitted == m_fitted)
        return;
    m_fitted = fitted;
    update();
}

bool SheetEdit::paintFitted()
{
    if (!m_fitted || !m_combCells.isEmpty() || hasFocus())
        return false;
    // Fitted as the page fits it, in the box it prints in, and drawn as the page draws it.
    const int width = contentsArea().width();
    const QString shown = DesignFittingPart(value(), width);
    const TextFit fit = FitText(font(), shown, width);
    if (fit.result == TextFit::Result::AsIs)
        return false;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    PageText line;
    line.text = shown;
    line.font = fit.font;
    line.box = textArea();
    line.alignment = QStyle::visualAlignment(layoutDirection(), alignment());
    const PageRenderer::Line laid = PageRenderer::layOut(line);
    painter.setClipRect(line.box);
    painter.setPen(palette().color(QPalette::Text));
    DrawDesignText(painter, laid.baseline, fit.font, shown);
    return true;
}

void SheetEdit::setCombCells(const CombCells &cells)
{
    if (cells == m_combCells)
        return;
    m_combCells = cells;
    update();
}

void SheetEdit::keyPressEvent(QKeyEvent *event)
{
    m_start->setTyping(true);
    if (!m_long || !longValueKey(event)) {
        settle();
        QLineEdit::keyPressEvent(event);
        settle();
    }
    m_start->setTyping(false);
}

void SheetEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    settle();
}

void SheetEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    settle();
}

void SheetEdit::mouseMoveEvent(QMouseEvent *event)
{
    QLineEdit::mouseMoveEvent(event);
    settle();
}

void SheetEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    settle();
}

void SheetEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    settle();
}

void SheetEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_long) {
        // QLineEdit's own menu, open to others' entries.
        if (QMenu *menu = createStandardContextMenu()) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            Q_EMIT menuAboutToShow(menu);
            menu->popup(event->globalPos());
        }
        return;
    }
    // The line edit's own menu, in its words, acting on the whole value.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [menu, this](const char *text, QKeySequence::StandardKey key, bool enabled,
                                  auto run) {
        QString caption = QCoreApplication::translate("QLineEdit", text);
        if (key != QKeySequence::UnknownKey)
            caption += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
        QAction *action = menu->addAction(caption);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, run);
    };
    const bool editable = !isReadOnly();
    const Selection s = selection();
    const bool selected = s.anchor != s.caret;
    add("&Undo", QKeySequence::Undo, editable && m_window.canUndo(), &SheetEdit::undo);
    add("&Redo", QKeySequence::Redo, editable && m_window.canRedo(), &SheetEdit::redo);
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, editable && selected, &SheetEdit::cutWhole);
    add("&Copy", QKeySequence::Copy, selected, &SheetEdit::copyWhole);
    add("&Paste", QKeySequence::Paste, editable && !QApplication::clipboard()->text().isEmpty(),
        [this] {
            settle();
            QLineEdit::paste();
        });
    add("Delete", QKeySequence::UnknownKey, editable && selected,
        [this] { replaceSelection(QString()); });
    menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, std::abs(s.caret - s.anchor) < m_window.size(),
        &SheetEdit::selectAll);
    Q_EMIT menuAboutToShow(menu);
    menu->popup(event->globalPos());
}

void SheetEdit::setUpperCase(bool upper)
{
    if (upper == m_upperCase)
        return;
    m_upperCase = upper;
    setValidator(upper ? new UpperCaseValidator(this) : nullptr);
}

void SheetEdit::setBorder(bool border)
{
    if (border == m_border)
        return;
    m_border = border;
    updateMargins();
    update();
}

void SheetEdit::setThreeD(bool threeD)
{
    if (threeD == m_threeD)
        return;
    m_threeD = threeD;
    updateMargins();
    update();
}

void SheetEdit::updateMargins()
{
    const int frame = m_border ? (m_threeD ? 2 : 1) : 0;
    setTextMargins(frame, 0, frame, 0);
}

QRect SheetEdit::contentsArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

QRect SheetEdit::textArea() const
{
    return contentsArea().marginsRemoved(textMargins());
}

void SheetEdit::paintEvent(QPaintEvent *event)
{
    if (!paintFitted())
        QLineEdit::paintEvent(event);
    QPainter painter(this);
    if (textOverflows()) {
        painter.setPen(QPen(QColor(0xd0, 0x10, 0x10), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        return;
    }
    if (!m_border)
        return;
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (!m_threeD) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(r);
        return;
    }
    // Sunken bevel: dark above and left, light below and right.
    const QColor dark = palette().color(QPalette::Dark);
    const QColor shadow = palette().color(QPalette::Shadow);
    const QColor light = palette().color(QPalette::Light);
    const QColor mid = palette().color(QPalette::Midlight);
    painter.setPen(dark);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(light);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    const QRect inner = r.adjusted(1, 1, -1, -1);
    painter.setPen(shadow);
    painter.drawLine(inner.topLeft(), inner.topRight());
    painter.drawLine(inner.topLeft(), inner.bottomLeft());
    painter.setPen(mid);
    painter.drawLine(inner.bottomLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomRight());
}
