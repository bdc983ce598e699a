#include "app/lists/listbox.h"

#include "app/dialogs/dialogs.h"
#include "app/lists/listreadahead.h"
#include "core/asciicase.h"
#include "core/frenchorder.h"
#include "core/listfile.h"

#include <QFileInfo>
#include <QListWidget>

namespace {

void fill(QListWidget *list, const QStringList &sorted)
{
    list->setSortingEnabled(false);
    list->clear();
    list->addItems(sorted);
}

} // namespace

void ListBox_SetItems(QListWidget *list, const QStringList &items)
{
    fill(list, FrenchOrder_Sorted(items));
}

bool ListBox_AddIfAbsent(QListWidget *list, const QString &text, Dialogs *announce)
{
    if (text.isEmpty())
        return false;
    for (int i = 0; i < list->count(); ++i) {
        if (Ascii_SameText(list->item(i)->text(), text))
            return false;
    }
    // After the entries that sort before it or with it; the list is in order.
    int low = 0;
    int high = list->count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (FrenchOrder_Compare(text, list->item(middle)->text()) < 0)
            high = middle;
        else
            low = middle + 1;
    }
    const int row = low;
    list->setSortingEnabled(false);
    list->insertItem(row, text);
    if (announce)
        announce->information(QStringLiteral("\"%1\" ajouté à la liste").arg(text));
    return true;
}

QStringList ListBox_Items(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

bool ListBox_ReadFile(QListWidget *list, const QString &path, ListReadAhead *readAhead)
{
    if (!QFileInfo::exists(path))
        return false;
    // Read ahead, the sorted lines come a part at a time, each added as it comes.
    if (readAhead && readAhead->take(path, [list](const QStringList &part, bool fresh) {
            if (fresh) {
                list->setSortingEnabled(false);
                list->clear();
            }
            list->addItems(part);
        }))
        return true;
    // Sorted as views into the file's text, so that each entry's string is made once.
    QString text;
    ListFile_ReadText(path, &text);
    fill(list, FrenchOrder_Sorted(ListFile_Lines(text)));
    return true;
}

void ListBox_WriteFile(const QListWidget *list, const QString &path)
{
    ListFile_Write(path, ListBox_Items(list));
}
