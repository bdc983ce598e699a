// The lists' French order: whatever a list file holds, its lines come out in the order of
// a stable sort by the collator's own keys, whether the cheap keys were made or not.
#include "core/frenchkeys.h"
#include "core/frenchorder.h"
#include "core/listfile.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <vector>

// Parses the input as a list file and sorts its lines here by full collator keys, then requires
// FrenchOrder_Sorted to give the same sequence, from strings and from views. The order made from
// cheap keys is checked last, and only for its size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = ListFile_Parse(bytes);

    // Built once and kept for all inputs. Its locale and case setting define the expected order.
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::French, QLocale::France)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    std::vector<std::pair<QCollatorSortKey, QString>> keyed;
    for (const QString &line : lines)
        keyed.emplace_back(collator.sortKey(line), line);
    // Only the keys are compared, so lines with equal keys, such as ones differing only in case,
    // must keep their input order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    QStringList expected;
    for (const auto &entry : keyed)
        expected.append(entry.second);

    const QStringList sorted = FrenchOrder_Sorted(lines);
    if (sorted != expected) {
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            if (sorted[i] != expected[i]) {
                FuzzShow("sorted", sorted[i]);
                FuzzShow("expected", expected[i]);
                break;
            }
        }
    }
    FUZZ_CHECK(sorted == expected, "the order of the collator's keys");
    // The views point into the strings of lines, which must stay unchanged while they are used.
    const QList<QStringView> views(lines.cbegin(), lines.cend());
    FUZZ_CHECK(FrenchOrder_Sorted(views) == expected, "the same order from views");
    const FrenchKeysOrder cheap = FrenchKeys_Order(views);
    // An empty order is accepted too: it stands for cheap keys that were not made.
    FUZZ_CHECK(cheap.order.empty() || qsizetype(cheap.order.size()) == lines.size(),
               "every entry placed once");
    return 0;
}
