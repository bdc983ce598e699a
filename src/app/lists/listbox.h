#pragma once

#include <QString>
#include <QStringList>

class Dialogs;
class ListReadAhead;
class QListWidget;

// The sorted list boxes of the program (shortcuts, cities, funds, stamp texts) keep their
// entries in French alphabetical order without regard to case, whatever the process
// locale. QListWidget's own sorting minds case, so these functions switch it off and place
// every entry themselves; entries that compare equal keep the order they came in.

// Replaces the entries by `items`, sorted.
void ListBox_SetItems(QListWidget *list, const QStringList &items);
QStringList ListBox_Items(const QListWidget *list);

// The list's plain list file: read into the list when it exists (a missing file leaves the
// list as it is; returns whether it was read), and written whole from the list. Lines of
// the file that `readAhead` holds serve instead of a read while the file holds them.
bool ListBox_ReadFile(QListWidget *list, const QString &path, ListReadAhead *readAhead = nullptr);
void ListBox_WriteFile(const QListWidget *list, const QString &path); // throws Error

// Adds `text` in its sorted place unless it is empty or an entry already equals it, the
// letters a to z compared without case (blanks and accented letters count as they are).
// When `announce` is given it tells the user "\"<text>\" ajouté à la liste". Returns
// whether the text was added.
bool ListBox_AddIfAbsent(QListWidget *list, const QString &text, Dialogs *announce = nullptr);
