#include "core/frenchorder.h"

#include "core/frenchkeys.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// One a thread: the lists are also sorted on a worker thread, and a QCollator sets itself
// up at its first use.
const QCollator &collator()
{
    thread_local const QCollator french = [] {
        QCollator c{QLocale(QLocale::French, QLocale::France)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return french;
}

template <typename List> bool inOrder(const List &items)
{
    const QCollator &c = collator();
    for (qsizetype i = 1; i < items.size(); ++i) {
        if (c.compare(items[i - 1], items[i]) > 0)
            return false;
    }
    return true;
}

// The order of the collator's own sort keys. Its comparison differs only for an empty
// text, which it puts before any other where the keys hold it equal to a text of
// ignorable characters.
int keyOrder(const QString &a, const QString &b)
{
    const QCollator &c = collator();
    if (a.isEmpty() || b.isEmpty())
        return c.sortKey(a).compare(c.sortKey(b));
    return c.compare(a, b);
}

// Whether `sorted`, in the order of the cheap keys, is what a stable sort by the
// collator's keys gives: each entry after or with the one before, and two the collator
// holds equal equal by the cheap keys too, so that the stable sort kept their order.
bool collatorAgrees(const QStringList &sorted, const std::vector<bool> &tiedWithPrevious)
{
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        const int order = keyOrder(sorted[i - 1], sorted[i]);
        if (order > 0 || (order == 0 && !tiedWithPrevious[size_t(i)]))
            return false;
    }
    return true;
}

// A sort key per entry, made once, compares far faster than the collator.
std::vector<qsizetype> collatorKeyOrder(const QList<QStringView> &items)
{
    const QCollator &c = collator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(items.size()));
    for (QStringView item : items)
        keys.push_back(c.sortKey(item.toString()));
    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
    });
    return order;
}

// The strings are made in their sorted order, so that whoever goes through the list next
// finds them one after the other in memory. Their texts lie all over the source: each is
// asked of the memory a few entries ahead.
QStringList copiesInOrder(const QList<QStringView> &items, const std::vector<qsizetype> &order)
{
    constexpr size_t kAhead = 8;
    QStringList sorted;
    sorted.reserve(items.size());
    for (size_t k = 0; k < order.size(); ++k) {
#if defined(__GNUC__)
        if (k + kAhead < order.size())
            __builtin_prefetch(items[order[k + kAhead]].data());
#endif
        sorted.append(items[order[k]].toString());
    }
    return sorted;
}

QStringList sortedCopies(const QList<QStringView> &items)
{
    const FrenchKeysOrder cheap = FrenchKeys_Order(items);
    if (!cheap.order.empty()) {
        QStringList sorted = copiesInOrder(items, cheap.order);
        if (collatorAgrees(sorted, cheap.tiedWithPrevious))
            return sorted;
    }
    return copiesInOrder(items, collatorKeyOrder(items));
}

} // namespace

int FrenchOrder_Compare(QStringView a, QStringView b)
{
    return collator().compare(a, b);
}

QStringList FrenchOrder_Sorted(QStringList items)
{
    if (items.size() < 2 || inOrder(items))
        return items;
    return sortedCopies(QList<QStringView>(items.cbegin(), items.cend()));
}

QStringList FrenchOrder_Sorted(const QList<QStringView> &items)
{
    if (items.size() < 2 || inOrder(items)) {
        QStringList copies;
        copies.reserve(items.size());
        for (QStringView item : items)
            copies.append(item.toString());
        return copies;
    }
    return sortedCopies(items);
}
