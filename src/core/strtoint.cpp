/*
 * Reads a whole text as a signed 32-bit number in one pass. Blanks, sign and hexadecimal prefix
 * are taken in that order, the digits gather in an unsigned 64-bit magnitude, and sign and range
 * are settled last.
 */
#include "core/strtoint.h"

#include <cstdint>

namespace {

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

bool StrToInt(QStringView text, int *value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && text[i] == u'$') {
        hex = true;
        i += 1;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Blanks, a sign or a prefix with nothing after them are no number.
    if (i == n)
        return false;

    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        const int digit = hex ? hexDigit(c) : (c >= u'0' && c <= u'9' ? c - u'0' : -1);
        // Trailing blanks end up here too and are refused.
        if (digit < 0)
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + uint64_t(digit);
        // Tested at each digit, so the 64-bit magnitude cannot overflow however long the text is.
        if (magnitude > 0xFFFFFFFFu)
            return false;
    }

    int64_t result;
    if (hex) {
        result = int32_t(uint32_t(magnitude)); // the 32-bit pattern
        result = negative ? -result : result;
        // "$80000000" is INT32_MIN; negated it gives 2147483648, which no int32_t holds.
        if (result > INT32_MAX) // -$80000000
            return false;
    } else {
        result = negative ? -int64_t(magnitude) : int64_t(magnitude);
        if (result < INT32_MIN || result > INT32_MAX)
            return false;
    }
    *value = int(result);
    return true;
}
