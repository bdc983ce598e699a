#include "app/lists/listbox.h"

#include "app/dialogs/dialogs.h"
#include "core/asciicase.h"
#include "core/listfile.h"

#include <QCollator>
#include <QFileInfo>
#include <QListWidget>

#include <algorithm>

namespace {

QCollator caseBlindCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

void ListBox_SetItems(QListWidget *list, const QStringList &items)
{
    const QCollator collator = caseBlindCollator();
    QStringList sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(), [&collator](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
    list->setSortingEnabled(false);
    list->clear();
    list->addItems(sorted);
}

bool ListBox_AddIfAbsent(QListWidget *list, const QString &text, Dialogs *announce)
{
    if (text.isEmpty())
        return false;
    for (int i = 0; i < list->count(); ++i) {
        if (Ascii_SameText(list->item(i)->text(), text))
            return false;
    }
    // After the entries that sort before it or with it.
    const QCollator collator = caseBlindCollator();
    int row = list->count();
    while (row > 0 && collator.compare(text, list->item(row - 1)->text()) < 0)
        --row;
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

bool ListBox_ReadFile(QListWidget *list, const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    ListBox_SetItems(list, ListFile_Read(path));
    return true;
}

void ListBox_WriteFile(const QListWidget *list, const QString &path)
{
    ListFile_Write(path, ListBox_Items(list));
}
