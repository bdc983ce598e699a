#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QToolButton;

// A date field of the sheet: a masked line edit for "dd/MM/yyyy" that may stay empty, with
// a calendar button on its right that opens a pop-up calendar. The border is painted here
// and encloses the button, as on the paper-form program it stands for.
//
// Events, for the main window and the move-and-resize code:
// - keys: every key press on the line edit is first announced by keyPressed(), then handled
//   by the line edit as usual (it is never swallowed). An event filter on lineEdit() works
//   as well.
// - mouse: every press, move, release and double click on the line edit or the button is
//   first sent to this widget, in its coordinates, with the event's own buttons and
//   modifiers, so an event filter installed on the DateEdit sees the whole gesture. When
//   such a filter returns true the child never gets the event. Mouse tracking is on, so
//   moves without a button arrive too.
// - cursor: a cursor set on the DateEdit shows over the line edit and the button as well;
//   unsetCursor() gives the line edit its text cursor back.
class DateEdit : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kButtonWidth = 20;

    explicit DateEdit(QWidget *parent = nullptr);

    // What the field shows; empty when no digit has been typed. A partly typed date keeps
    // its blanks as spaces ("12/0 /    ").
    QString text() const;
    // A text without any digit empties the field; "d/M/yyyy" is written "dd/MM/yyyy".
    void setText(const QString &text);
    // The date the text shows, or today when it is no valid date.
    QDate date() const;
    // An invalid date empties the field.
    void setDate(const QDate &date);
    void clear();

    QString calendarTitle() const { return m_calendarTitle; }
    void setCalendarTitle(const QString &title);

    bool isButtonFlat() const { return m_buttonFlat; }
    void setButtonFlat(bool flat);
    bool isButtonVisible() const { return m_buttonVisible; }
    void setButtonVisible(bool visible);
    bool isFrameVisible() const { return m_frameVisible; }
    void setFrameVisible(bool visible);
    bool threeD() const { return m_threeD; }
    void setThreeD(bool threeD);

    // The text's font is the widget's own font(): setFont() reaches the line edit.
    QLineEdit *lineEdit() const { return m_edit; }
    // The calendar button, made when the field is first shown: none before.
    QToolButton *button() const { return m_button; }

    // The pop-up calendar, made at its first opening.
    QCalendarWidget *calendar() const { return m_calendar; }
    bool isCalendarOpen() const;
    void openCalendar();

    // Where the line edit draws its text, in this widget's coordinates: the text's top-left
    // corner is the rectangle's, its baseline lies the font's ascent below that top.
    QRect textRect() const;

    // The date is wider than the field as it prints, without frame or button: only its
    // start shows and prints. The field is then outlined in red, on screen only.
    bool textOverflows() const;

Q_SIGNALS:
    void textChanged(const QString &text);
    // A date picked in the calendar, or a complete valid date typed by the user.
    void dateAccepted(const QDate &date);
    // A date picked in the calendar only (typing does not emit it).
    void datePicked(const QDate &date);
    // On leaving the field with a text that is not a valid date, complete or partial.
    void invalidDate(const QString &text);
    void doubleClicked();
    void keyPressed(QKeyEvent *event);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int frameWidth() const;
    QRect editContents(const QRect &editRect) const;
    void makeButton();
    void layoutChildren();
    void setMaskShown(bool shown);
    void announceText();
    void onTextEdited();
    void onLeave();
    void pickDate(const QDate &date);
    bool forwardMouse(QWidget *child, QMouseEvent *event);

    QLineEdit *m_edit;
    QToolButton *m_button = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    QString m_calendarTitle;
    QString m_lastText;
    bool m_buttonFlat = false;
    bool m_buttonVisible = true;
    bool m_frameVisible = true;
    bool m_threeD = false;
    bool m_reachedSelf = false;
};
