#include "core/frenchkeys.h"

#ifdef SORELANE_HAVE_ICU

#include <QMutex>
#include <QMutexLocker>
#include <QtAlgorithms>
#include <QtEndian>

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// A collation element as the case-blind order compares it: the tertiary weight, which
// holds the case, is left out.
struct Weight
{
    quint32 primary;
    quint16 secondary;
};

// The weights of single characters, asked of the collation library at their first use and
// kept for the life of the process.
class WeightTable
{
public:
    WeightTable()
    {
        UErrorCode status = U_ZERO_ERROR;
        // Set up as QCollator sets up its French case-blind collator.
        m_collator = ucol_open("fr_FR", &status);
        ucol_setAttribute(m_collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(m_collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        const UChar sample = u'a';
        m_elements = ucol_openElements(m_collator, &sample, 1, &status);
        m_ok = U_SUCCESS(status);
    }
    ~WeightTable()
    {
        if (m_elements)
            ucol_closeElements(m_elements);
        if (m_collator)
            ucol_close(m_collator);
    }
    WeightTable(const WeightTable &) = delete;
    WeightTable &operator=(const WeightTable &) = delete;

    // The weights of `c` alone, or false for a character the library may reorder with its
    // neighbours. (A pair it reads as one, such as l·, is weighed as two: the check against
    // the collator finds it.) The span stays valid while other characters are weighed; the
    // weights' address does not.
    bool weigh(char16_t c, qint32 *begin, qint32 *end)
    {
        Span &span = m_spans[c];
        if (span.begin == kNotAsked)
            span = ask(c);
        *begin = span.begin;
        *end = span.end;
        return span.begin >= 0;
    }
    const Weight &weight(qint32 at) const { return m_weights[size_t(at)]; }

private:
    static constexpr qint32 kNotAsked = -2;
    static constexpr qint32 kCannot = -1;

    struct Span
    {
        qint32 begin = kNotAsked;
        qint32 end = 0;
    };

    Span ask(char16_t c)
    {
        // A lone surrogate, a combining mark (which the library may reorder with its
        // neighbours) and the noncharacters (its own separators) are not weighed alone.
        if (!m_ok || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFDD0 && c <= 0xFDEF) || c >= 0xFFFE ||
            u_getIntPropertyValue(c, UCHAR_LEAD_CANONICAL_COMBINING_CLASS) != 0)
            return {kCannot, 0};
        UErrorCode status = U_ZERO_ERROR;
        const UChar text = c;
        ucol_setText(m_elements, &text, 1, &status);
        Span span{qint32(m_weights.size()), 0};
        for (;;) {
            const qint32 element = ucol_next(m_elements, &status);
            if (element == UCOL_NULLORDER || U_FAILURE(status))
                break;
            const quint32 e = quint32(element);
            // The library hands a 32-bit primary and a 16-bit secondary over in two halves,
            // the second marked as a continuation.
            if ((e & 0xC0) == 0xC0 && qsizetype(m_weights.size()) > span.begin) {
                m_weights.back().primary |= e >> 16;
                m_weights.back().secondary |= quint16((e >> 8) & 0xFF);
            } else {
                m_weights.push_back({e & 0xFFFF0000u, quint16(e & 0xFF00)});
            }
        }
        if (U_FAILURE(status)) {
            m_weights.resize(size_t(span.begin));
            return {kCannot, 0};
        }
        span.end = qint32(m_weights.size());
        return span;
    }

    UCollator *m_collator = nullptr;
    UCollationElements *m_elements = nullptr;
    bool m_ok = false;
    std::vector<Span> m_spans = std::vector<Span>(0x10000);
    std::vector<Weight> m_weights;
};

// The table, and the scratch map from a character to its ranks in the list being sorted,
// are shared by every sort: one at a time.
QMutex tableMutex;

WeightTable &weightTable()
{
    static WeightTable table;
    return table;
}

std::vector<quint16> &slotScratch()
{
    static std::vector<quint16> slots(0x10000);
    return slots;
}

// A character's weights as ranks among the weights of one list, each rank a byte from 1.
struct CharRanks
{
    quint32 primaryBegin = 0;
    quint32 primaryCount = 0;
    quint32 secondaryBegin = 0;
    quint32 secondaryCount = 0;
};

// An entry's primary key (rank bytes ended by 0), its first 16 bytes kept in the entry
// so that most comparisons never leave the array being sorted.
struct Entry
{
    quint64 high;
    quint64 low;
    quint32 offset; // of the rest of the key, from its 17th byte
    quint32 index;
};

constexpr int kPrefixBytes = 16;

class ListKeys
{
public:
    explicit ListKeys(const QList<QStringView> &items) : m_items(items), m_slotOf(slotScratch()) {}
    ~ListKeys()
    {
        for (char16_t c : m_characters)
            m_slotOf[c] = 0;
    }
    ListKeys(const ListKeys &) = delete;
    ListKeys &operator=(const ListKeys &) = delete;

    bool build()
    {
        std::array<quint64, 0x10000 / 64> seen{};
        qsizetype characters = 0;
        for (QStringView item : m_items) {
            characters += item.size();
            for (QChar c : item)
                seen[c.unicode() >> 6] |= quint64(1) << (c.unicode() & 63);
        }
        if (!rankCharacters(seen))
            return false;
        makeKeys(characters);
        return true;
    }

    int compare(const Entry &a, const Entry &b) const
    {
        if (a.high != b.high)
            return a.high < b.high ? -1 : 1;
        if (a.low != b.low)
            return a.low < b.low ? -1 : 1;
        // Equal first bytes: both keys end in them, or both go on.
        if (quint8(a.low) != 0) {
            const int rest = std::strcmp(reinterpret_cast<const char *>(&m_bytes[a.offset]),
                                         reinterpret_cast<const char *>(&m_bytes[b.offset]));
            if (rest != 0)
                return rest;
        }
        return compareSecondaries(m_items[a.index], m_items[b.index]);
    }

    std::vector<Entry> &entries() { return m_entries; }

private:
    bool rankCharacters(const std::array<quint64, 0x10000 / 64> &seen)
    {
        WeightTable &table = weightTable();
        std::vector<quint32> primaries;
        std::vector<quint16> secondaries;
        struct Weighed
        {
            char16_t c;
            qint32 begin;
            qint32 end;
        };
        std::vector<Weighed> weighed;
        for (int word = 0; word < int(seen.size()); ++word) {
            for (quint64 bits = seen[size_t(word)]; bits != 0; bits &= bits - 1) {
                const char16_t c = char16_t(word * 64 + qCountTrailingZeroBits(bits));
                Weighed w{c, 0, 0};
                if (!table.weigh(c, &w.begin, &w.end))
                    return false;
                weighed.push_back(w);
            }
        }
        for (const Weighed &w : weighed) {
            for (qint32 at = w.begin; at != w.end; ++at) {
                const Weight &p = table.weight(at);
                if (p.primary != 0)
                    primaries.push_back(p.primary);
                if (p.secondary != 0)
                    secondaries.push_back(p.secondary);
            }
        }
        std::sort(primaries.begin(), primaries.end());
        primaries.erase(std::unique(primaries.begin(), primaries.end()), primaries.end());
        std::sort(secondaries.begin(), secondaries.end());
        secondaries.erase(std::unique(secondaries.begin(), secondaries.end()), secondaries.end());
        if (primaries.size() > 255 || secondaries.size() > 255)
            return false;

        m_slots.resize(weighed.size());
        for (size_t slot = 0; slot < weighed.size(); ++slot) {
            const Weighed &w = weighed[slot];
            m_characters.push_back(w.c);
            m_slotOf[w.c] = quint16(slot + 1);
            CharRanks &r = m_slots[slot];
            r.primaryBegin = quint32(m_primaryRanks.size());
            r.secondaryBegin = quint32(m_secondaryRanks.size());
            for (qint32 at = w.begin; at != w.end; ++at) {
                const Weight &p = table.weight(at);
                if (p.primary != 0)
                    m_primaryRanks.push_back(
                        quint8(1 + std::lower_bound(primaries.begin(), primaries.end(), p.primary) -
                               primaries.begin()));
                if (p.secondary != 0)
                    m_secondaryRanks.push_back(quint8(
                        1 + std::lower_bound(secondaries.begin(), secondaries.end(), p.secondary) -
                        secondaries.begin()));
            }
            r.primaryCount = quint32(m_primaryRanks.size()) - r.primaryBegin;
            m_mostPrimaries = std::max<size_t>(m_mostPrimaries, r.primaryCount);
            r.secondaryCount = quint32(m_secondaryRanks.size()) - r.secondaryBegin;
        }
        return true;
    }

    void makeKeys(qsizetype characters)
    {
        const qsizetype n = m_items.size();
        m_entries.resize(size_t(n));
        m_bytes.resize(size_t(characters + n) + kPrefixBytes);
        size_t used = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const QStringView item = m_items[i];
            // Room for the longest key the entry can have, and zeros up to the prefix' end.
            const size_t room = size_t(item.size()) * m_mostPrimaries + 1 + kPrefixBytes;
            if (used + room > m_bytes.size())
                m_bytes.resize(std::max(2 * m_bytes.size(), used + room));
            quint8 *const start = m_bytes.data() + used;
            quint8 *out = start;
            for (QChar c : item) {
                const CharRanks &r = ranks(c);
                const quint8 *p = m_primaryRanks.data() + r.primaryBegin;
                for (quint32 k = 0; k < r.primaryCount; ++k)
                    *out++ = p[k];
            }
            *out++ = 0;
            const size_t length = size_t(out - start);
            if (length < kPrefixBytes)
                std::memset(out, 0, kPrefixBytes - length);
            Entry &e = m_entries[size_t(i)];
            e.high = qFromBigEndian<quint64>(start);
            e.low = qFromBigEndian<quint64>(start + 8);
            e.index = quint32(i);
            // A key that ends within its first bytes needs no rest: its room is taken again.
            if (length > kPrefixBytes) {
                e.offset = quint32(used + kPrefixBytes);
                used += length;
            } else {
                e.offset = 0;
            }
        }
    }

    const CharRanks &ranks(QChar c) const { return m_slots[m_slotOf[c.unicode()] - 1]; }

    // The secondary weights (the accents) decide between keys of equal primaries, in the
    // order of the text; a text whose weights run out first sorts first.
    class SecondaryCursor
    {
    public:
        SecondaryCursor(const ListKeys &keys, QStringView text) : m_keys(keys), m_text(text) {}
        int next()
        {
            while (m_at < m_text.size()) {
                const CharRanks &r = m_keys.ranks(m_text[m_at]);
                if (m_within < r.secondaryCount)
                    return m_keys.m_secondaryRanks[r.secondaryBegin + m_within++];
                ++m_at;
                m_within = 0;
            }
            return 0;
        }

    private:
        const ListKeys &m_keys;
        QStringView m_text;
        qsizetype m_at = 0;
        quint32 m_within = 0;
    };

    int compareSecondaries(QStringView a, QStringView b) const
    {
        SecondaryCursor x(*this, a);
        SecondaryCursor y(*this, b);
        for (;;) {
            const int wa = x.next();
            const int wb = y.next();
            if (wa != wb)
                return wa < wb ? -1 : 1;
            if (wa == 0)
                return 0;
        }
    }

    const QList<QStringView> &m_items;
    std::vector<quint16> &m_slotOf; // 1 + the slot of a character, 0 for none
    std::vector<char16_t> m_characters;
    std::vector<CharRanks> m_slots;
    std::vector<quint8> m_primaryRanks;
    std::vector<quint8> m_secondaryRanks;
    size_t m_mostPrimaries = 1; // of one character
    std::vector<quint8> m_bytes;
    std::vector<Entry> m_entries;
};

} // namespace

FrenchKeysOrder FrenchKeys_Order(const QList<QStringView> &items)
{
    FrenchKeysOrder result;
    QMutexLocker lock(&tableMutex);
    ListKeys keys(items);
    if (!keys.build())
        return result;
    std::vector<Entry> &entries = keys.entries();
    // Equal keys in the order they came: the index decides between them, so the sort
    // needs no buffer of its own.
    std::sort(entries.begin(), entries.end(), [&keys](const Entry &a, const Entry &b) {
        const int order = keys.compare(a, b);
        return order < 0 || (order == 0 && a.index < b.index);
    });
    result.order.reserve(entries.size());
    result.tiedWithPrevious.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        result.order.push_back(entries[i].index);
        result.tiedWithPrevious.push_back(i > 0 && keys.compare(entries[i - 1], entries[i]) == 0);
    }
    return result;
}

#else

FrenchKeysOrder FrenchKeys_Order(const QList<QStringView> &)
{
    return {};
}

#endif
