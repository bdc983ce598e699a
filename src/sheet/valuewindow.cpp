#include "sheet/valuewindow.h"

#include <algorithm>

namespace {

// A window is placed with twice the reach on either side of the caret, so that the caret
// moves a whole field's width before it is placed again; typing or a paste may grow it to
// this many reaches before it is cut down.
constexpr qsizetype kPlacedReaches = 2;
constexpr qsizetype kGrownReaches = 6;

} // namespace

void ValueWindow::reset(const QString &value)
{
    m_value = value;
    m_offset = 0;
    m_length = 0;
    m_undo.clear();
    m_redo.clear();
}

bool ValueWindow::serves(qsizetype caret, qsizetype reach) const
{
    if (caret < m_offset || caret > end() || m_length > kGrownReaches * reach)
        return false;
    return (m_offset == 0 || caret - m_offset >= reach) &&
           (end() == size() || end() - caret >= reach);
}

void ValueWindow::placeAround(qsizetype caret, qsizetype reach)
{
    caret = std::clamp<qsizetype>(caret, 0, size());
    qsizetype from = std::max<qsizetype>(0, caret - kPlacedReaches * reach);
    qsizetype to = std::min(size(), caret + kPlacedReaches * reach);
    // Never half a surrogate pair at either edge.
    if (from > 0 && m_value.at(from).isLowSurrogate())
        --from;
    if (to < size() && m_value.at(to - 1).isHighSurrogate())
        ++to;
    m_offset = from;
    m_length = to - from;
}

void ValueWindow::shownChanged(const QString &now)
{
    const QString before = shown();
    const qsizetype shorter = std::min(before.size(), now.size());
    qsizetype head = 0;
    while (head < shorter && before.at(head) == now.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before.at(before.size() - 1 - tail) == now.at(now.size() - 1 - tail))
        ++tail;
    Edit edit{m_offset + head, before.mid(head, before.size() - head - tail),
              now.mid(head, now.size() - head - tail)};
    apply(edit);
    m_length = now.size();
    record(std::move(edit));
}

bool ValueWindow::shownSelectionReplaced(const QString &now, qsizetype caret, qsizetype from,
                                         qsizetype to, qsizetype selectionStart,
                                         qsizetype selectionEnd)
{
    const QString before = shown();
    const qsizetype kept = from + (before.size() - to);
    // A replacement leaves the caret after what replaced the selection.
    if (now.size() < kept || caret != now.size() - (before.size() - to) ||
        !now.startsWith(QStringView(before).left(from)) ||
        !now.endsWith(QStringView(before).mid(to)))
        return false;
    // The window now starts where the selection did when the selection began before it.
    const qsizetype offset = selectionStart < m_offset ? selectionStart : m_offset;
    Edit edit{selectionStart, m_value.mid(selectionStart, selectionEnd - selectionStart),
              now.mid(from, now.size() - kept)};
    apply(edit);
    m_offset = offset;
    m_length = now.size();
    record(std::move(edit));
    return true;
}

void ValueWindow::replace(qsizetype from, qsizetype to, const QString &with)
{
    Edit edit{from, m_value.mid(from, to - from), with};
    apply(edit);
    m_offset = 0;
    m_length = 0;
    record(std::move(edit));
}

void ValueWindow::apply(const Edit &edit)
{
    m_value.replace(edit.at, edit.removed.size(), edit.inserted);
}

void ValueWindow::record(Edit edit)
{
    if (edit.removed.isEmpty() && edit.inserted.isEmpty())
        return;
    m_redo.clear();
    // Typing and erasing go back as the line edit takes them back: a run at a time.
    if (!m_undo.isEmpty()) {
        Edit &last = m_undo.last();
        if (edit.removed.isEmpty() && edit.inserted.size() == 1 && !last.inserted.isEmpty() &&
            edit.at == last.at + last.inserted.size()) {
            last.inserted += edit.inserted;
            return;
        }
        if (edit.inserted.isEmpty() && last.inserted.isEmpty() && edit.removed.size() == 1) {
            if (edit.at + 1 == last.at) { // Backspace
                last.at = edit.at;
                last.removed.prepend(edit.removed);
                return;
            }
            if (edit.at == last.at) { // Delete
                last.removed += edit.removed;
                return;
            }
        }
    }
    m_undo.append(std::move(edit));
}

qsizetype ValueWindow::undo()
{
    if (m_undo.isEmpty())
        return -1;
    const Edit edit = m_undo.takeLast();
    m_value.replace(edit.at, edit.inserted.size(), edit.removed);
    m_redo.append(edit);
    m_offset = 0;
    m_length = 0;
    return edit.at + edit.removed.size();
}

qsizetype ValueWindow::redo()
{
    if (m_redo.isEmpty())
        return -1;
    const Edit edit = m_redo.takeLast();
    apply(edit);
    m_undo.append(edit);
    m_offset = 0;
    m_length = 0;
    return edit.at + edit.inserted.size();
}
