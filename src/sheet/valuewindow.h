#pragma once

#include <QList>
#include <QString>

// The whole of a long value and the window of it that a line edit holds: the part that can
// show around the caret. Edits made in the window are carried into the whole value, and
// their undo is kept here, since the line edit forgets its own with every new window.
class ValueWindow
{
public:
    // A new value, its window at the start, nothing to undo.
    void reset(const QString &value);
    // The window holds all of it, as a line edit holds a value of normal length.
    void showWhole()
    {
        m_offset = 0;
        m_length = m_value.size();
    }

    const QString &value() const { return m_value; }
    qsizetype size() const { return m_value.size(); }
    qsizetype offset() const { return m_offset; }
    qsizetype length() const { return m_length; }
    qsizetype end() const { return m_offset + m_length; }
    QString shown() const { return m_value.mid(m_offset, m_length); }

    // Whether the window still serves a caret at `caret` when `reach` characters can show on
    // either side of it: it holds them, and is not grown past a few times that.
    bool serves(qsizetype caret, qsizetype reach) const;
    void placeAround(qsizetype caret, qsizetype reach);

    // The window's text, shown(), has become `now` in the line edit.
    void shownChanged(const QString &now);
    // The same, when the line edit had `from` to `to` of its window selected and the
    // selection ran on outside it, from `selectionStart` to `selectionEnd` of the value: if
    // `now`, with the caret at `caret`, is that selection replaced, the whole selection is.
    // Else false, nothing done.
    bool shownSelectionReplaced(const QString &now, qsizetype caret, qsizetype from, qsizetype to,
                                qsizetype selectionStart, qsizetype selectionEnd);
    // `from` to `to` of the value replaced by `with`; the window is to be placed again.
    void replace(qsizetype from, qsizetype to, const QString &with);

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    // Each gives the caret after it, or -1 when there was nothing to do.
    qsizetype undo();
    qsizetype redo();

private:
    struct Edit
    {
        qsizetype at;
        QString removed;
        QString inserted;
    };
    void apply(const Edit &edit);
    void record(Edit edit);

    QString m_value;
    qsizetype m_offset = 0;
    qsizetype m_length = 0;
    QList<Edit> m_undo;
    QList<Edit> m_redo;
};
