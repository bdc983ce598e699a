#pragma once

#include <QList>

class DateEdit;
class QWidget;
class Sheet;
class SheetEdit;

// The sheet as it goes to paper: the pop-up lists hidden, every edit frameless and flat,
// the date editors bare (no frame, no button) and the pregnancy date showing exactly when
// the maternity box is ticked.
class PrintLook
{
public:
    explicit PrintLook(Sheet *sheet) : m_sheet(sheet) {}

    // Takes the sheet into its printing look, remembering what it changes.
    void apply();
    // Gives back exactly what apply() changed.
    void restore();

private:
    struct EditLook
    {
        SheetEdit *edit;
        bool border;
        bool threeD;
    };
    struct DateLook
    {
        DateEdit *date;
        bool frame;
        bool button;
        bool hidden;
    };

    Sheet *m_sheet;
    QList<QWidget *> m_hiddenLists; // the lists that were showing
    QList<EditLook> m_edits;
    QList<DateLook> m_dates;
};
