#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The order of the program's lists, which are French: French collation without regard to
// case ("école" before "Évreux" before "zoo"), the same whatever the process locale, the C
// locale of a fresh machine included.

// Below 0, 0 or above 0 as `a` sorts before, with or after `b`.
int FrenchOrder_Compare(QStringView a, QStringView b);

// Sorted, entries that compare equal kept in the order they came. A list already in order,
// as the program writes its files, costs one comparison per entry.
QStringList FrenchOrder_Sorted(QStringList items);
