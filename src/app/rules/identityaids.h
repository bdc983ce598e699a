#pragma once

#include "app/partcontext.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QString>

class DateEdit;
class QKeyEvent;
class SheetEdit;

// The small aids of the identity and date fields:
// - Up and Down in a date field step its date by a month, by twelve with Ctrl;
// - a double click in DATE_ACTE or DATE puts today's date into DATE_ACTE;
// - a birth date picked with DDN's calendar, or a double click in MATRICULE, starts an
//   empty MATRICULE with the birth date's "2 yy mm"; a birth date typed by hand does not;
// - a birth date that does not read as a date stays as typed, marked until it does.
class IdentityAids : public QObject
{
    Q_OBJECT

public:
    explicit IdentityAids(const PartContext &context);

    // "2", the year's last two digits and the month, as the social-security number begins.
    static QString SocialSecurityPrefix(const QDate &date);
    // The date the key steps to, or an invalid date for a key that steps nothing.
    static QDate SteppedDate(const QDate &date, int key, Qt::KeyboardModifiers modifiers);

    void DATE_ACTEKeyDown(DateEdit *field, QKeyEvent *event);
    void DATE_ACTEDblClick();
    void DDNAcceptDate(const QDate &date);
    void MATRICULEDblClick();
    void DDNInvalidDate();
    bool isBirthDateMarked() const { return m_marked; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DDNChange();
    void markBirthDate(bool marked);

    const PartContext &m_context;
    DateEdit *m_ddn;
    DateEdit *m_actDate;
    SheetEdit *m_matricule;
    bool m_marked = false;
    QColor m_unmarkedBase;
};
