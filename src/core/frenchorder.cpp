#include "core/frenchorder.h"

#include "core/frenchkeys.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <optional>
#include <thread>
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
    CopiesInOrder(const QList<QStringView> &items, const std::vector<qsizetype> &order,
                  size_t begin, size_t end)
        : m_items(items), m_order(order), m_next(begin), m_end(end)
    {
        m_sorted.reserve(qsizetype(end - begin));
    }
    bool done() const { return m_next == m_end; }
    size_t at() const { return m_next; } // of the entry next() makes
    const QString &next()
    {
        constexpr size_t kAhead = 8;
#if defined(__GNUC__)
        if (m_next + kAhead < m_end)
            __builtin_prefetch(m_items[m_order[m_next + kAhead]].data());
#endif
        m_sorted.append(m_items[m_order[m_next++]].toString());
        return m_sorted.constLast();
    }
    QStringList take()
    {
        return std::move(m_sorted);
    }

private:
    const QList<QStringView> &m_items;
    const std::vector<qsizetype> &m_order;
    size_t m_next;
    size_t m_end;
    QStringList m_sorted;
};

QStringList copiesInOrder(const QList<QStringView> &items, const std::vector<qsizetype> &order)
{
    CopiesInOrder copies(items, order, 0, order.size());
    while (!copies.done())
        copies.next();
    return copies.take();
}

// Whether two neighbours of the cheap keys' order are in the collator's: the second after
// or with the first, and equal by the cheap keys when the collator holds them equal, so
// that the keys' stable sort kept them as a stable sort by the collator's keys does.
bool agree(const QString &first, const QString &second, bool tied)
{
    const int order = keyOrder(first, second);
    return order < 0 || (order == 0 && tied);
}

// One part of the cheap keys' order, made into strings and checked as they are made.
struct Part
{
    size_t begin;
    size_t end;
    QStringList sorted;
    bool agrees = true;
};

void makeAndCheck(const QList<QStringView> &items, const FrenchKeysOrder &cheap, Part &part)
{
    CopiesInOrder copies(items, cheap.order, part.begin, part.end);
    QString previous = copies.next();
    while (!copies.done()) {
        const size_t i = copies.at();
        QString entry = copies.next();
        if (!agree(previous, entry, cheap.tiedWithPrevious[i])) {
            part.agrees = false;
            return;
        }
        previous = std::move(entry);
    }
    part.sorted = copies.take();
}

// The cheap keys' order, made into strings checked against the collator; nothing when the
// collator disagrees. A long list is made in two halves at once, the second on a thread of
// its own: making the strings waits mostly on the memory.
std::optional<QStringList> checkedCopies(const QList<QStringView> &items,
                                         const FrenchKeysOrder &cheap)
{
    constexpr size_t kHalvesFrom = 20000;
    const size_t n = cheap.order.size();
    if (n < kHalvesFrom) {
        Part all{0, n, {}};
        makeAndCheck(items, cheap, all);
        return all.agrees ? std::optional<QStringList>(std::move(all.sorted)) : std::nullopt;
    }
    Part first{0, n / 2, {}};
    Part second{n / 2, n, {}};
    std::thread helper([&] { makeAndCheck(items, cheap, second); });
    makeAndCheck(items, cheap, first);
    helper.join();
    if (!first.agrees || !second.agrees ||
        !agree(first.sorted.constLast(), second.sorted.constFirst(), cheap.tiedWithPrevious[n / 2]))
        return std::nullopt;
    first.sorted.append(std::move(second.sorted));
    return std::move(first.sorted);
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
