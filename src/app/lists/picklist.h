#pragma once

#include "app/partcontext.h"

#include <QObject>
#include <QString>

class EntryList;
class MRControl;
class QListView;
class QMenu;
class QWidget;
class SheetEdit;

// A hidden list that drops down under its text field and remembers what was typed there:
// entering the field shows or hides the list, a click or an arrow key on an entry copies
// it into the field and hides the list, leaving the field adds the field's text to the
// list unless it is already there. The pop-up menu deletes the selected entry or hides
// the list.
//
// Only the user's own clicks and keys pick an entry: the list filled, sorted or shortened
// by the program picks nothing.
class PickList : public QObject
{
    Q_OBJECT

public:
    struct Names
    {
        const char *menu;   // the pop-up menu
        const char *remove; // its "&Supprimer" entry
        const char *close;  // its "&Fermer" entry
    };

    // `menuOnField` puts the pop-up menu on the field instead of the list; `clickToggles`
    // runs the showing on every click in the field as well as on entering it.
    PickList(const PartContext &context, MRControl *mr, SheetEdit *field, QListView *list,
             const Names &names, bool menuOnField, bool clickToggles);

    SheetEdit *field() const { return m_field; }
    QListView *list() const { return m_list; }
    EntryList *entries() const { return m_entries; }
    QMenu *menu() const { return m_menu; }

    // Shows a hidden list or hides a shown one, and puts it under the field, as wide as it.
    void toggle();
    // Adds the field's text to the list unless an entry already equals it, telling the user.
    void learn();
    // Copies the selected entry into the field and hides the list; nothing without one.
    void pick();
    void hide();
    // Deletes the selected entry; nothing without one. No entry is selected afterwards.
    void deleteSelected();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool fieldEvent(QEvent *event);
    bool listKey(QEvent *event);
    void learnText(const QString &text);
    void learnPending();
    bool gestureUnderWay() const;
    int selectedRow() const; // -1 without one

    const PartContext &m_context;
    SheetEdit *m_field;
    QListView *m_list;
    EntryList *m_entries;
    QWidget *m_viewport;
    QMenu *m_menu = nullptr;
    MRControl *m_mr = nullptr;
    bool m_clickToggles;
    bool m_pressed = false;    // a left press on the field that may end in a click
    bool m_hasPending = false; // the field was left for a click into the list
    QString m_pending;
};
