// The tariff reader and the total: no crash, and what is written reads back.
#include "core/amount.h"
#include "fuzzcheck.h"

#include <QString>
#include <QStringList>

namespace {

// To the hundredth, an exact half to the even one: what the written total holds.
qint64 toHundredths(qint64 count)
{
    const bool negative = count < 0;
    const quint64 magnitude = negative ? 0 - quint64(count) : quint64(count);
    quint64 hundredths = magnitude / 100;
    const quint64 rest = magnitude % 100;
    if (rest > 50 || (rest == 50 && hundredths % 2 == 1))
        ++hundredths;
    return negative ? -qint64(hundredths) * 100 : qint64(hundredths) * 100;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // Up to four tariffs, as the sheet has, separated by line breaks.
    const QStringList tariffs = input.split(u'\n').mid(0, 4);
    const std::optional<Amount> first = Amount_FromText(tariffs.value(0));
    if (first) {
        const QString written = Amount_Format(*first);
        const std::optional<Amount> back = Amount_FromText(written);
        const bool kept = back && back->tenThousandths == toHundredths(first->tenThousandths);
        if (!kept)
            FuzzShow("written", written);
        FUZZ_CHECK(kept, "a written amount reads back as its hundredths");
        FUZZ_CHECK(!written.contains(u'.'), "written with a comma");
        // A point typed reads as the comma would.
        QString withPoint = tariffs.value(0);
        withPoint.replace(u',', u'.');
        const std::optional<Amount> pointed = Amount_FromText(withPoint);
        FUZZ_CHECK(pointed && pointed->tenThousandths == first->tenThousandths,
                   "a point reads as a comma");
    }
    const TotalResult total = Total_Compute(tariffs);
    FUZZ_CHECK(total.ok != total.text.isEmpty(), "a total, or none");
    FUZZ_CHECK(total.ok == total.error.isEmpty(), "an error, or none");
    if (tariffs.size() == 1 && !tariffs.front().isEmpty()) {
        FUZZ_CHECK(total.ok == first.has_value(), "one tariff totals when it reads");
        FUZZ_CHECK(!first || total.text == Amount_Format(*first), "one tariff is its own total");
    }
    return 0;
}
