/*
 * Returns the view's EntryList, first attaching a new one, owned by the view, if needed.
 */
#include "app/lists/listbox.h"

#include "app/lists/entrylist.h"

#include <QListView>

EntryList *ListBox_Entries(QListView *list)
{
    if (auto *entries = qobject_cast<EntryList *>(list->model()))
        return entries;
    auto *entries = new EntryList(list);
    list->setModel(entries);
    return entries;
}
