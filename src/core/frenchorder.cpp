#include "core/frenchorder.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <vector>

namespace {

const QCollator &collator()
{
    static const QCollator french = [] {
        QCollator c{QLocale(QLocale::French, QLocale::France)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return french;
}

} // namespace

int FrenchOrder_Compare(QStringView a, QStringView b)
{
    return collator().compare(a, b);
}

QStringList FrenchOrder_Sorted(QStringList items)
{
    if (items.size() < 2)
        return items;
    const QCollator &c = collator();
    bool inOrder = true;
    for (qsizetype i = 1; i < items.size() && inOrder; ++i)
        inOrder = c.compare(items[i - 1], items[i]) <= 0;
    if (inOrder)
        return items;

    // A sort key per entry, made once, compares far faster than the collator.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(items.size()));
    for (const QString &item : std::as_const(items))
        keys.push_back(c.sortKey(item));
    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
    });
    QStringList sorted;
    sorted.reserve(items.size());
    for (qsizetype i : order)
        sorted.append(std::move(items[i]));
    return sorted;
}
