/*
 * Changes and compares case for the letters A to Z alone, whatever the locale, so "É" and "é" stay
 * different.
 */
#include "core/asciicase.h"

namespace {

char16_t lower(char16_t c)
{
    // The two cases lie 32 apart: 'A' is 65 and 'a' is 97.
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

char16_t upper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

} // namespace

QString Ascii_Upper(QString text)
{
    for (QChar &c : text)
        c = QChar(upper(c.unicode()));
    return text;
}

QString Ascii_Lower(QString text)
{
    for (QChar &c : text)
        c = QChar(lower(c.unicode()));
    return text;
}

bool Ascii_SameText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        // Equal characters need no folding, so the usual match costs one comparison.
        if (x != y && lower(x) != lower(y))
            return false;
    }
    return true;
}
