// The integer reader of the settings files against a reading of its own.
#include "core/strtoint.h"
#include "fuzzcheck.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace {

// Blanks, a sign, "$" or "0x" for hexadecimal, digits; decimal within 32 bits signed,
// hexadecimal as a 32-bit pattern. Qt reads the digits.
std::optional<int> expected(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    // The increment takes either sign, but only a minus sets negative.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int base = 10;
    if (text.mid(i, 1) == QStringLiteral("$")) {
        base = 16;
        i += 1;
    } else if (text.mid(i, 2).compare(QStringLiteral("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    const QString digits = text.mid(i);
    // Refuses an empty text as well as a lone sign, "$" or "0x".
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits) {
        const bool ok = base == 10 ? (c >= u'0' && c <= u'9')
                                   : QStringLiteral("0123456789abcdefABCDEF").contains(c);
        if (!ok)
            return std::nullopt;
    }
    // Leading zeros must not count towards the length limit below; the last one stays, so "000"
    // becomes "0".
    QString significant = digits;
    while (significant.size() > 1 && significant.front() == u'0')
        significant.remove(0, 1);
    // Ten digits are enough for 2147483647. Hexadecimal values of nine or ten digits get past this
    // and are refused by the 32-bit limit.
    if (significant.size() > 10)
        return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = significant.toULongLong(&ok, base);
    if (!ok || magnitude > 0xFFFFFFFFull)
        return std::nullopt;
    // Hexadecimal wraps as a bit pattern: "$FFFFFFFF" is -1, and "-$FFFFFFFF" is therefore 1.
    int64_t value = base == 16 ? int64_t(int32_t(uint32_t(magnitude))) : int64_t(magnitude);
    if (negative)
        value = -value;
    // Checked after the sign, in 64 bits: -2147483648 is accepted and 2147483648 refused, as is
    // "-$80000000", whose negation no longer fits.
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return int(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // A recognisable start value, so that a refused text that still writes to it is noticed.
    int value = 12345;
    const bool ok = StrToInt(text, &value);
    const std::optional<int> want = expected(text);
    if (ok != want.has_value() || (ok && value != *want)) {
        FuzzShow("text", text);
        std::fprintf(stderr, "read %d (%s), expected %d (%s)\n", value, ok ? "ok" : "refused",
                     want.value_or(0), want ? "ok" : "refused");
    }
    FUZZ_CHECK(ok == want.has_value(), "accepted exactly the integers");
    FUZZ_CHECK(ok || value == 12345, "a refused text leaves the value");
    FUZZ_CHECK(!ok || value == *want, "the value read");
    // Writes each accepted value in plain decimal and reads it again, so a hexadecimal input also
    // tests the decimal path: "$10" goes back in as "16".
    if (ok) {
        int again = 0;
        FUZZ_CHECK(StrToInt(QString::number(value), &again) && again == value,
                   "a written integer reads back");
    }
    return 0;
}
