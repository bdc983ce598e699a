#pragma once

#include "document/combcells.h"
#include "sheet/valuewindow.h"

#include <QLineEdit>

class QMenu;
class TextStart;

// A single-line field of the sheet: the text fields, the tick fields and the free text
// fields. It can turn typed text to capitals and has the two looks of the sheet: a
// single-line border (or none) and a flat or 3D frame.
class SheetEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit SheetEdit(QWidget *parent);

    // The whole value. A line edit lays out and paints all it holds at every key and every
    // blink of the caret: of a huge value it is handed only the part that can show, around
    // the caret, while editing, selection, copy, undo and the outline see the whole.
    QString value() const { return m_long ? m_window.value() : QLineEdit::text(); }
    void setValue(const QString &value);

    // QLineEdit's own, here the whole value's. Through a QLineEdit, only the part of a huge
    // value that the field holds is seen.
    QString text() const { return value(); }
    void setText(const QString &text) { setValue(text); }
    QString displayText() const { return value(); }
    void clear();
    int cursorPosition() const { return int(selection().caret); }
    void setCursorPosition(int position);
    bool hasSelectedText() const;
    QString selectedText() const;
    void selectAll();
    void undo();
    void redo();

    // A tick field holds "X" when its box is ticked.
    bool isTickField() const { return m_tickField; }
    void setTickField(bool tick) { m_tickField = tick; }

    bool upperCase() const { return m_upperCase; }
    void setUpperCase(bool upper);

    bool hasBorder() const { return m_border; }
    void setBorder(bool border);

    bool threeD() const { return m_threeD; }
    void setThreeD(bool threeD);

    // Where the text starts inside the field, as the printed page needs it.
    QRect textArea() const;

    // The text is wider than the field as it prints: only its start shows and prints. The
    // field is then outlined in red, on screen only.
    bool textOverflows() const;

    // Printed one character a cell: more characters than cells overflow.
    const CombCells &combCells() const { return m_combCells; }
    void setCombCells(const CombCells &cells);

    // A text wider than the field shows and prints condensed, then smaller, rather than cut;
    // it overflows only when it does not fit even so. While the user is in the field, it
    // shows as typed.
    bool fitted() const { return m_fitted; }
    void setFitted(bool fitted);

Q_SIGNALS:
    // The field's pop-up menu is about to show: others may add their entries.
    void menuAboutToShow(QMenu *menu);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Selection
    {
        qsizetype anchor;
        qsizetype caret;
    };
    // In the whole value.
    Selection selection() const;
    // The window placed around `caret` again, the selection shown as far as it reaches;
    // with `keepView`, the text showing where it showed.
    void place(qsizetype anchor, qsizetype caret, bool keepView = false);
    // After anything that moves the caret or selects: the window follows.
    void settle();
    void shownChanged(const QString &now);
    bool longValueKey(QKeyEvent *event);
    void copyWhole();
    void cutWhole();
    void replaceSelection(const QString &with);
    void announce();
    // Characters that can show on either side of the caret.
    qsizetype reach() const;

    // The text condensed or smaller as it prints; false when it shows as the line edit has it.
    bool paintFitted();
    void updateMargins();
    // The text area without the frame's margins.
    QRect contentsArea() const;

    bool m_tickField = false;
    bool m_upperCase = false;
    bool m_border = true;
    bool m_threeD = false;
    CombCells m_combCells;
    bool m_fitted = false;
    // A field the user is not in shows its text from the start, as it prints.
    TextStart *m_start;

    // Whether the field keeps its value itself, the line edit holding a window of it: from a
    // huge value on, until the program sets one of normal length.
    bool m_long = false;
    ValueWindow m_window;
    // The line edit's text as last carried into the value.
    QString m_shown;
    // Where the selection starts when it runs on past the window (else -1), and what of the
    // window it covers.
    qsizetype m_anchor = -1;
    int m_clipStart = 0;
    int m_clipEnd = 0;
    bool m_placing = false;
    bool m_settleQueued = false;
};
