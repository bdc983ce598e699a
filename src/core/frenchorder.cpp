#include "core/frenchorder.h"

#include "core/frenchkeys.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <thread>
#include <utility>
#include <vector>

namespace {

QCollator frenchCollator()
{
    QCollator c{QLocale(QLocale::French, QLocale::France)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// One a thread: the lists are also sorted on a worker thread, and a QCollator sets itself
// up at its first use. On Windows, one for every thread, set up before any shares it and
// never destroyed: MinGW ran the threads' thread_local destructors at the process's exit,
// after Qt's own data had gone, and the program then faulted or never ended.
const QCollator &collator()
{
#ifdef Q_OS_WIN
    static const QCollator *const french = [] {
        auto *c = new QCollator(frenchCollator());
        c->compare(u"a", u"b");
        return c;
    }();
    return *french;
#else
    thread_local const QCollator french = frenchCollator();
    return french;
#endif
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

// The collator's order of the items. A sort key per entry, made once, compares far faster
// than the collator.
std::vector<qsizetype> collatorKeyOrder(const QList<QStringView> &items)
{
    const QCollator &c = collator();
    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
#ifdef Q_OS_WIN
    // There the order is the system's comparison, a Windows list box's. Qt's sort keys are
    // not: it compares their bytes two at a time, and the unwritten half of the key too.
    std::stable_sort(order.begin(), order.end(), [&items, &c](qsizetype a, qsizetype b) {
        return c.compare(items[a], items[b]) < 0;
    });
#else
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(items.size()));
    for (QStringView item : items)
        keys.push_back(c.sortKey(item.toString()));
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
    });
#endif
    return order;
}

// The strings are made in their sorted order, so that whoever goes through the list next
// finds them one after the other in memory. Their texts lie all over the source: each is
// asked of the memory a few entries ahead.
class CopiesInOrder
{
public:
    CopiesInOrder(const QList<QStringView> &items, const std::vector<qsizetype> *order,
                  size_t begin, size_t end)
        : m_items(items), m_order(order), m_next(begin), m_end(end)
    {
    }
    bool done() const { return m_next == m_end; }
    size_t at() const { return m_next; } // the place next() makes
    QString next()
    {
        constexpr size_t kAhead = 8;
#if defined(__GNUC__)
        if (m_order && m_next + kAhead < m_end)
            __builtin_prefetch(m_items[(*m_order)[m_next + kAhead]].data());
#endif
        const size_t i = m_next++;
        return m_items[m_order ? (*m_order)[i] : qsizetype(i)].toString();
    }

private:
    const QList<QStringView> &m_items;
    const std::vector<qsizetype> *m_order; // none: the items' own order
    size_t m_next;
    size_t m_end;
};

// Hands the strings out `partSize` at a time.
class Parts
{
public:
    Parts(qsizetype partSize, const std::function<void(QStringList)> &part)
        : m_partSize(partSize), m_part(part)
    {
    }
    void add(QString entry)
    {
        if (m_made.isEmpty())
            m_made.reserve(m_partSize);
        m_made.append(std::move(entry));
        if (m_made.size() == m_partSize)
            flush();
    }
    void flush()
    {
        if (!m_made.isEmpty())
            m_part(std::exchange(m_made, QStringList()));
    }

private:
    const qsizetype m_partSize;
    const std::function<void(QStringList)> &m_part;
    QStringList m_made;
};

void handOut(CopiesInOrder copies, Parts &parts)
{
    while (!copies.done())
        parts.add(copies.next());
    parts.flush();
}

// Whether two neighbours of the cheap keys' order are in the collator's: the second after
// or with the first, and equal by the cheap keys when the collator holds them equal, so
// that the keys' stable sort kept them as a stable sort by the collator's keys does.
bool agree(const QString &first, const QString &second, bool tied)
{
    const int order = keyOrder(first, second);
    return order < 0 || (order == 0 && tied);
}

// A part of the cheap keys' order, made into strings and checked as they are made.
struct Half
{
    size_t begin;
    size_t end;
    QStringList sorted;
    bool agrees = true;
};

void makeAndCheck(const QList<QStringView> &items, const FrenchKeysOrder &cheap, Half &half)
{
    CopiesInOrder copies(items, &cheap.order, half.begin, half.end);
    half.sorted.reserve(qsizetype(half.end - half.begin));
    half.sorted.append(copies.next());
    while (!copies.done()) {
        const size_t i = copies.at();
        QString entry = copies.next();
        if (!agree(half.sorted.constLast(), entry, cheap.tiedWithPrevious[i])) {
            half.agrees = false;
            return;
        }
        half.sorted.append(std::move(entry));
    }
}

// The cheap keys' order, made into strings checked against the collator and handed out as
// they are; false as soon as the collator disagrees. A long list is made in two halves at
// once, the second on a thread of its own (making the strings waits mostly on the memory),
// and handed out when the first is.
bool handOutChecked(const QList<QStringView> &items, const FrenchKeysOrder &cheap, Parts &parts)
{
    constexpr size_t kHalvesFrom = 20000;
    const size_t n = cheap.order.size();
    Half second{n >= kHalvesFrom ? n / 2 : n, n, {}};
    std::thread helper;
    if (second.begin < n)
        helper = std::thread([&] { makeAndCheck(items, cheap, second); });
    CopiesInOrder copies(items, &cheap.order, 0, second.begin);
    QString previous = copies.next();
    bool agrees = true;
    while (agrees && !copies.done()) {
        const size_t i = copies.at();
        QString entry = copies.next();
        agrees = agree(previous, entry, cheap.tiedWithPrevious[i]);
        parts.add(std::exchange(previous, std::move(entry)));
    }
    if (helper.joinable())
        helper.join();
    if (!agrees)
        return false;
    if (second.begin < n && (!second.agrees || !agree(previous, second.sorted.constFirst(),
                                                      cheap.tiedWithPrevious[second.begin])))
        return false;
    parts.add(std::move(previous));
    for (QString &entry : second.sorted)
        parts.add(std::move(entry));
    parts.flush();
    return true;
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
    return FrenchOrder_Sorted(QList<QStringView>(items.cbegin(), items.cend()));
}

QStringList FrenchOrder_Sorted(const QList<QStringView> &items)
{
    QStringList sorted;
    FrenchOrder_SortedParts(
        items, qMax(items.size(), qsizetype(1)),
        [&sorted](QStringList part) { sorted.append(std::move(part)); },
        [&sorted] { sorted.clear(); });
    return sorted;
}

void FrenchOrder_SortedParts(const QList<QStringView> &items, qsizetype partSize,
                             const std::function<void(QStringList)> &part,
                             const std::function<void()> &restart)
{
    const size_t n = size_t(items.size());
    if (n == 0) {
        part(QStringList());
        return;
    }
    if (n < 2 || inOrder(items)) {
        Parts parts(partSize, part);
        handOut(CopiesInOrder(items, nullptr, 0, n), parts);
        return;
    }
    const FrenchKeysOrder cheap = FrenchKeys_Order(items);
    if (!cheap.order.empty()) {
        Parts parts(partSize, part);
        if (handOutChecked(items, cheap, parts))
            return;
        // Some parts may have gone out: whatever was kept, the whole order follows.
        restart();
    }
    const std::vector<qsizetype> order = collatorKeyOrder(items);
    Parts parts(partSize, part);
    handOut(CopiesInOrder(items, &order, 0, n), parts);
}
