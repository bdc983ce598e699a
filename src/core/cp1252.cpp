/*
 * Converts between Windows-1252 bytes and UTF-16 text. Outside 0x80 to 0x9F a byte equals its code
 * point; for that range one table serves both ways, indexed to decode and searched to encode.
 */
#include "core/cp1252.h"

namespace {

// Code points of the bytes 0x80 to 0x9F; every other byte is its Latin-1 code point.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

// The byte for `c`, or -1.
int byteFor(char16_t c)
{
    // U+0080 to U+009F are left to the table, which holds only the five undefined bytes among
    // them: U+0081 gives 0x81, U+0080 gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

QString Cp1252_Decode(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes);
    char16_t *p = reinterpret_cast<char16_t *>(text.data());
    char16_t *const end = p + text.size();
    for (; p != end; ++p) {
        // Clearing the low five bits leaves 0x80 for exactly 0x80 to 0x9F. Byte 0x80 takes entry
        // 0, U+20AC, the euro sign.
        if ((*p & 0xFFE0) == 0x80)
            *p = kHigh[*p - 0x80];
    }
    return text;
}

bool Cp1252_CanEncode(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x80 && u < 0xA0) || u > 0xFF) {
            if (byteFor(u) < 0)
                return false;
        }
    }
    return true;
}

QByteArray Cp1252_Encode(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (QChar c : text) {
        const int b = byteFor(c.unicode());
        *out++ = char(b < 0 ? '?' : b);
    }
    return bytes;
}
