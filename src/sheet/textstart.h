#pragma once

#include <QObject>

class QFont;
class QLineEdit;
class QRect;
class SheetEdit;

// Keeps a line edit of the sheet showing its text from the start while the user is not in
// it, as the page prints it. Whatever moves its cursor meanwhile is undone: a text set again
// (which puts the cursor at its end without any change to tell), or a focus given to another
// field while the window was in the background, which the field is never told of.
class TextStart : public QObject
{
    Q_OBJECT

public:
    explicit TextStart(QLineEdit *edit);

    // Keys sent to the field without the focus are the user's too.
    void setTyping(bool typing) { m_typing = typing; }
    bool userIsIn() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keep();
    // In the whole value of a sheet field, which may hold more than its line edit.
    int caret() const;
    void toStart();

    QLineEdit *m_edit;
    SheetEdit *m_sheetEdit;
    bool m_typing = false;
};

// The text shown in `edit` is wider than the line that `area`, its text area, leaves it, as
// the page measures it: only its start shows and prints.
bool TextOverflows(const QLineEdit *edit, const QRect &area);
// The same of a text in `font`.
bool TextOverflows(const QString &text, const QFont &font, const QRect &area);
