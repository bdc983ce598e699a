/*
 * Copies an EntryList into a QListWidget, then repeats the model's resets and insertions there.
 * With the widget's own sorting off, its row numbers match the model's.
 */
#include "app/lists/entrylistview.h"

#include "app/lists/entrylist.h"

#include <QListWidget>

namespace {

void refill(QListWidget *view, const EntryList *entries)
{
    view->setSortingEnabled(false); // the model's order, without case
    view->clear();
    view->addItems(entries->entries());
}

} // namespace

void ShowEntries(QListWidget *view, const EntryList *entries)
{
    refill(view, entries);
    QObject::connect(entries, &EntryList::modelReset, view,
                     [view, entries] { refill(view, entries); });
    QObject::connect(entries, &EntryList::rowsInserted, view,
                     [view, entries](const QModelIndex &, int first, int last) {
                         // Ascending, so each row's predecessors are already in place when it is
                         // inserted.
                         for (int row = first; row <= last; ++row)
                             view->insertItem(row, entries->entries().at(row));
                     });
}
