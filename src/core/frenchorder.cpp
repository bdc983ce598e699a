#include "core/frenchorder.h"

#include "core/frenchkeys.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <optional>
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
class CopiesInOrder
{
public:
    CopiesInOrder(const QList<QStringView> &items, const std::vector<qsizetype> &order)
        : m_items(items), m_order(order)
    {
        m_sorted.reserve(items.size());
    }
    bool done() const { return m_sorted.size() == qsizetype(m_order.size()); }
    const QString &next()
    {
        constexpr size_t kAhead = 8;
        const size_t k = size_t(m_sorted.size());
#if defined(__GNUC__)
        if (k + kAhead < m_order.size())
            __builtin_prefetch(m_items[m_order[k + kAhead]].data());
#endif
        m_sorted.append(m_items[m_order[k]].toString());
        return m_sorted.constLast();
    }
    QStringList take() { return std::move(m_sorted); }

private:
    const QList<QStringView> &m_items;
    const std::vector<qsizetype> &m_order;
    QStringList m_sorted;
};

QStringList copiesInOrder(const QList<QStringView> &items, const std::vector<qsizetype> &order)
{
    CopiesInOrder copies(items, order);
    while (!copies.done())
        copies.next();
    return copies.take();
}

// The cheap keys' order, made into strings and checked against the collator as they are
// made: each entry after or with the one before, and two the collator holds equal equal by
// the cheap keys too, so that their stable sort kept them as a stable sort by the
// collator's keys does. Empty when the collator disagrees.
std::optional<QStringList> checkedCopies(const QList<QStringView> &items,
                                         const FrenchKeysOrder &cheap)
{
    CopiesInOrder copies(items, cheap.order);
    QString previous = copies.next();
    for (size_t i = 1; !copies.done(); ++i) {
        QString entry = copies.next();
        const int order = keyOrder(previous, entry);
        if (order > 0 || (order == 0 && !cheap.tiedWithPrevious[i]))
            return std::nullopt;
        previous = std::move(entry);
    }
    return copies.take();
}

QStringList sortedCopies(const QList<QStringView> &items)
{
    const FrenchKeysOrder cheap = FrenchKeys_Order(items);
    if (!cheap.order.empty()) {
        if (std::optional<QStringList> sorted = checkedCopies(items, cheap))
            return std::move(*sorted);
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
