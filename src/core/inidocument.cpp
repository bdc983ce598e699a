#include "core/inidocument.h"

#include "core/asciicase.h"
#include "core/cp1252.h"

#include <QSysInfo>
#include <algorithm>
#include <cstring>

namespace {

// The same reading over bytes (Windows-1252, UTF-8: every character that matters to the
// format is ASCII) and over UTF-16 code units.
template <typename Unit> struct Span
{
    const Unit *data = nullptr;
    qsizetype size = 0;
};

template <typename Unit> bool isBlank(Unit c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

template <typename Unit> bool isBreak(Unit c)
{
    return c == '\n' || c == '\r';
}

template <typename Unit> Span<Unit> trimmed(Span<Unit> s)
{
    while (s.size > 0 && isBlank(s.data[0]))
        ++s.data, --s.size;
    while (s.size > 0 && isBlank(s.data[s.size - 1]))
        --s.size;
    return s;
}

template <typename Unit> bool sameName(Span<Unit> a, Span<Unit> b)
{
    if (a.size != b.size)
        return false;
    for (qsizetype i = 0; i < a.size; ++i) {
        Unit x = a.data[i];
        Unit y = b.data[i];
        if (x != y) {
            x = (x >= 'A' && x <= 'Z') ? Unit(x + 32) : x;
            y = (y >= 'A' && y <= 'Z') ? Unit(y + 32) : y;
            if (x != y)
                return false;
        }
    }
    return true;
}

const uchar *findUnit(const uchar *from, const uchar *end, uchar c)
{
    const void *p = memchr(from, c, size_t(end - from));
    return p ? static_cast<const uchar *>(p) : end;
}

const char16_t *findUnit(const char16_t *from, const char16_t *end, char16_t c)
{
    const qsizetype i = QStringView(from, end - from).indexOf(QChar(c));
    return i < 0 ? end : from + i;
}

// Where a key is, or where it would go; offsets in units.
struct Place
{
    bool sectionFound = false;
    qsizetype insertAt = -1;      // after the header or the section's last key line
    bool insertAtOpenEnd = false; // that line is the last one and has no line break
    bool keyFound = false;
    qsizetype lineAt = -1;  // the key line, from its first non-blank character
    qsizetype lineEnd = -1; // to its line break
    qsizetype nameAt = -1, nameSize = 0;
    qsizetype valueAt = -1, valueSize = 0;
};

template <typename Unit> class Scanner
{
public:
    Scanner(const Unit *data, qsizetype size) : m_begin(data), m_end(data + size) {}

    Place locate(Span<Unit> section, Span<Unit> key)
    {
        Place place;
        // Up to the section, only lines that start with "[" matter.
        const Unit *p = m_begin;
        while (true) {
            p = nextBracketLine(p);
            if (p == m_end)
                return place;
            const Unit *lineEnd = endOfLine(p);
            const Unit *next = afterBreak(lineEnd);
            Span<Unit> name;
            if (headerName(p, lineEnd, &name) && sameName(name, section)) {
                place.sectionFound = true;
                place.insertAt = next - m_begin;
                place.insertAtOpenEnd = next == lineEnd;
                p = next;
                break;
            }
            p = next;
        }
        // In it, line by line up to the next header.
        while (p != m_end) {
            const Unit *lineEnd = endOfLine(p);
            const Unit *next = afterBreak(lineEnd);
            const Span<Unit> line = trimmed(Span<Unit>{p, lineEnd - p});
            p = next;
            if (line.size == 0)
                continue;
            Span<Unit> header;
            if (headerName(line.data, line.data + line.size, &header))
                break;
            if (line.data[0] == ';')
                continue;
            const Unit *eq = std::find(line.data, line.data + line.size, Unit('='));
            if (eq == line.data + line.size)
                continue;
            place.insertAt = next - m_begin;
            place.insertAtOpenEnd = next == lineEnd;
            const Span<Unit> name = trimmed(Span<Unit>{line.data, eq - line.data});
            if (sameName(name, key)) {
                const Span<Unit> value =
                    trimmed(Span<Unit>{eq + 1, line.data + line.size - (eq + 1)});
                place.keyFound = true;
                place.lineAt = line.data - m_begin;
                place.lineEnd = lineEnd - m_begin;
                place.nameAt = name.data - m_begin;
                place.nameSize = name.size;
                place.valueAt = value.data - m_begin;
                place.valueSize = value.size;
                break;
            }
        }
        return place;
    }

private:
    // The next "[" that only blanks separate from the start of its line.
    const Unit *nextBracketLine(const Unit *from) const
    {
        for (const Unit *p = findUnit(from, m_end, Unit('[')); p != m_end;
             p = findUnit(p + 1, m_end, Unit('['))) {
            const Unit *q = p;
            while (q != m_begin && isBlank(q[-1]))
                --q;
            if (q == m_begin || isBreak(q[-1]))
                return p;
        }
        return m_end;
    }

    const Unit *endOfLine(const Unit *p) const
    {
        while (p != m_end && !isBreak(*p))
            ++p;
        return p;
    }

    const Unit *afterBreak(const Unit *p) const
    {
        if (p == m_end)
            return p;
        if (*p == '\r' && p + 1 != m_end && p[1] == '\n')
            return p + 2;
        return p + 1;
    }

    // A header: "[" then a name up to the last "]" of the (trimmed) line.
    static bool headerName(const Unit *p, const Unit *lineEnd, Span<Unit> *name)
    {
        const Span<Unit> line = trimmed(Span<Unit>{p, lineEnd - p});
        if (line.size == 0 || line.data[0] != '[')
            return false;
        for (qsizetype close = line.size - 1; close > 0; --close) {
            if (line.data[close] == ']') {
                *name = trimmed(Span<Unit>{line.data + 1, close - 1});
                return true;
            }
        }
        return false;
    }

    const Unit *m_begin;
    const Unit *m_end;
};

Span<char16_t> spanOf(QStringView s)
{
    return {s.utf16(), s.size()};
}

Span<uchar> spanOf(const QByteArray &b)
{
    return {reinterpret_cast<const uchar *>(b.constData()), b.size()};
}

QString dropQuotes(QString v)
{
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.sliced(1, v.size() - 2);
    return v;
}

QStringView trimmedView(QStringView s)
{
    const Span<char16_t> t = trimmed(spanOf(s));
    return QStringView(t.data, t.size);
}

QString oneLine(QString text)
{
    for (QChar &c : text) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

std::optional<QString> valueIn(QStringView text, QStringView section, QStringView key)
{
    const Place place = Scanner<char16_t>(text.utf16(), text.size())
                            .locate(spanOf(trimmedView(section)), spanOf(trimmedView(key)));
    if (!place.keyFound)
        return std::nullopt;
    return dropQuotes(text.sliced(place.valueAt, place.valueSize).toString());
}

} // namespace

IniDocument IniDocument::fromBytes(QByteArray bytes)
{
    IniDocument document;
    document.m_encoding = TextFile_Encoding(bytes);
    document.m_bytes = std::move(bytes);
    return document;
}

QByteArray IniDocument::toBytes() const
{
    return m_edited ? TextFile_Encode(m_text, m_encoding) : m_bytes;
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    if (m_edited)
        return valueIn(m_text, section, key);

    const qsizetype mark = TextFile_MarkSize(m_encoding);
    const char *body = m_bytes.constData() + mark;
    const qsizetype bodySize = m_bytes.size() - mark;
    QByteArray names[2];
    switch (m_encoding) {
    case TextEncoding::Utf16LE:
        if (QSysInfo::ByteOrder == QSysInfo::LittleEndian && bodySize % 2 == 0 &&
            quintptr(body) % alignof(char16_t) == 0)
            return valueIn(QStringView(reinterpret_cast<const char16_t *>(body), bodySize / 2),
                           section, key);
        [[fallthrough]];
    case TextEncoding::Utf16BE:
        return valueIn(TextFile_Decode(m_bytes), section, key);
    case TextEncoding::Utf8:
        names[0] = trimmedView(section).toUtf8();
        names[1] = trimmedView(key).toUtf8();
        break;
    case TextEncoding::Windows1252:
        // A name the code page cannot hold is in no such file.
        if (!Cp1252_CanEncode(section) || !Cp1252_CanEncode(key))
            return std::nullopt;
        names[0] = Cp1252_Encode(trimmedView(section));
        names[1] = Cp1252_Encode(trimmedView(key));
        break;
    }
    const auto *data = reinterpret_cast<const uchar *>(body);
    const Place place = Scanner<uchar>(data, bodySize).locate(spanOf(names[0]), spanOf(names[1]));
    if (!place.keyFound)
        return std::nullopt;
    return dropQuotes(
        TextFile_DecodeBody(QByteArrayView(body + place.valueAt, place.valueSize), m_encoding));
}

void IniDocument::setValue(QString section, QString key, QString value)
{
    if (!m_edited) {
        m_text = TextFile_Decode(m_bytes);
        m_bytes.clear();
        m_edited = true;
    }
    section = trimmedView(oneLine(std::move(section))).toString();
    key = trimmedView(oneLine(std::move(key))).toString();
    value = oneLine(std::move(value));

    const Place place = Scanner<char16_t>(QStringView(m_text).utf16(), m_text.size())
                            .locate(spanOf(section), spanOf(key));
    if (place.keyFound) {
        const QString line = m_text.sliced(place.nameAt, place.nameSize) + u'=' + value;
        m_text.replace(place.lineAt, place.lineEnd - place.lineAt, line);
    } else if (place.sectionFound) {
        const QString line = (place.insertAtOpenEnd ? QStringLiteral("\r\n") : QString()) + key +
                             u'=' + value + QStringLiteral("\r\n");
        m_text.insert(place.insertAt, line);
    } else {
        if (!m_text.isEmpty() && !isBreak(m_text.back().unicode()))
            m_text += QStringLiteral("\r\n");
        m_text +=
            u'[' + section + QStringLiteral("]\r\n") + key + u'=' + value + QStringLiteral("\r\n");
    }

    // Windows reads UTF-16 with its mark too, so nothing is lost to the code page.
    if (m_encoding == TextEncoding::Windows1252 &&
        !(Cp1252_CanEncode(section) && Cp1252_CanEncode(key) && Cp1252_CanEncode(value)))
        m_encoding = TextEncoding::Utf16LE;
}
