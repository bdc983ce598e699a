#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

// The order of the program's lists, which are French: French collation without regard to
// case ("école" before "Évreux" before "zoo"), the same whatever the process locale, the C
// locale of a fresh machine included. On Windows, the system's French collation, as a
// Windows list box sorts.

// Below 0, 0 or above 0 as `a` sorts before, with or after `b`.
int FrenchOrder_Compare(QStringView a, QStringView b);

// Sorted, entries that compare equal kept in the order they came. A list already in order,
// as the program writes its files, costs one comparison per entry; another is sorted by
// cheap keys made from a table of the characters' weights, and the result checked
// against the collator, entry by entry.
QStringList FrenchOrder_Sorted(QStringList items);
// The same for views (the lines of a file's text): the strings are made in sorted order.
QStringList FrenchOrder_Sorted(const QList<QStringView> &items);
// The same handed out in parts of `partSize` strings, in order, each as soon as it is made
// and checked, for a caller that puts the first parts to use while the rest are made;
// one empty part for no items. Should the check fail when parts have gone out, `restart`
// is called and all the parts follow anew.
void FrenchOrder_SortedParts(const QList<QStringView> &items, qsizetype partSize,
                             const std::function<void(QStringList)> &part,
                             const std::function<void()> &restart);
