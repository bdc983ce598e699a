#pragma once

#include <QLineEdit>

class TextStart;

// A single-line field of the sheet: the text fields, the tick fields and the free text
// fields. It can turn typed text to capitals and has the two looks of the sheet: a
// single-line border (or none) and a flat or 3D frame.
class SheetEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit SheetEdit(QWidget *parent);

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

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateMargins();
    // The text area without the frame's margins.
    QRect contentsArea() const;

    bool m_tickField = false;
    bool m_upperCase = false;
    bool m_border = true;
    bool m_threeD = false;
    // A field the user is not in shows its text from the start, as it prints.
    TextStart *m_start;
};
