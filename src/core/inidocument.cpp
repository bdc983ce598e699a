#include "core/inidocument.h"

#include "core/cp1252.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\v' || u == '\f';
}

bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

char16_t folded(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u;
}

QStringView trimmed(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && folded(a[i]) != folded(b[i]))
            return false;
    }
    return true;
}

// Names of sections (group -1) and of keys (group: their section's number).
size_t nameHash(int group, QStringView name)
{
    quint64 h = 0xcbf29ce484222325ULL ^ quint64(quint32(group));
    for (QChar c : name)
        h = (h ^ folded(c)) * 0x100000001b3ULL;
    return size_t(h ^ (h >> 29));
}

QString joined(std::initializer_list<QStringView> parts)
{
    qsizetype size = 0;
    for (QStringView part : parts)
        size += part.size();
    QString text;
    text.reserve(size);
    for (QStringView part : parts)
        text += part;
    return text;
}

QString oneLine(QString text)
{
    for (QChar &c : text) {
        if (isBreak(c))
            c = u' ';
    }
    return text;
}

QString dropQuotes(QStringView v)
{
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.sliced(1, v.size() - 2);
    return v.toString();
}

enum class LineKind : quint8
{
    Other, // blank, comment, text without "="
    Header,
    Key
};

// A header or key line, or a run of other lines, which no read or edit looks into. Offsets
// fit 32 bits: no settings file is read beyond 64 MiB.
struct Line
{
    const QChar *data = nullptr; // the line, then its break; in a text the document keeps
    qint32 size = 0;             // without the (last) break
    quint8 breakSize = 0;        // 0 (the end of the file), 1 or 2 (CR LF)
    LineKind kind = LineKind::Other;
    qint32 next = -1;                  // the line that follows in the file
    qint32 nameAt = 0, nameSize = 0;   // of a header or a key
    qint32 valueAt = 0, valueSize = 0; // of a key

    QStringView name() const { return QStringView(data + nameAt, nameSize); }
    QStringView value() const { return QStringView(data + valueAt, valueSize); }
    QStringView withBreak() const { return QStringView(data, size + breakSize); }
};

// The reading of a line: trimmed; "[" up to the last "]" is a header; ";" a comment;
// otherwise split at the first "=" into a trimmed key and value.
void classify(Line &line)
{
    line.kind = LineKind::Other;
    const QStringView text(line.data, line.size);
    const QStringView t = trimmed(text);
    if (t.isEmpty())
        return;
    const auto offset = [&](QStringView part) { return qint32(part.data() - text.data()); };
    if (t.front() == u'[') {
        for (qsizetype close = t.size() - 1; close > 0; --close) {
            if (t[close] == u']') {
                const QStringView name = trimmed(t.sliced(1, close - 1));
                line.kind = LineKind::Header;
                line.nameAt = offset(name);
                line.nameSize = qint32(name.size());
                return;
            }
        }
    }
    if (t.front() == u';')
        return;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return;
    const QStringView name = trimmed(t.first(eq));
    const QStringView value = trimmed(t.sliced(eq + 1));
    line.kind = LineKind::Key;
    line.nameAt = offset(name);
    line.nameSize = qint32(name.size());
    line.valueAt = offset(value);
    line.valueSize = qint32(value.size());
}

// Beyond this many characters and lines a file is not indexed until it is edited: its reads
// scan it, so that a huge file costs its bytes and not an index line by line. A file made
// big by a few long values has few lines: its index is small, and it spares a scan of all
// of it at every read.
constexpr qsizetype kIndexedSize = qsizetype(4) << 20;
constexpr qsizetype kIndexedBreaks = qsizetype(1) << 17; // CR LF counts two

bool worthIndexing(QStringView text)
{
    if (text.size() <= kIndexedSize)
        return true;
    qsizetype breaks = 0;
    for (QChar c : text) {
        if (isBreak(c) && ++breaks > kIndexedBreaks)
            return false;
    }
    return true;
}

// The lines of `text` one by one, as the index reads them.
template <typename Visit> void forEachLine(QStringView text, Visit visit)
{
    const QChar *p = text.data();
    const QChar *end = p + text.size();
    while (p < end) {
        Line line;
        line.data = p;
        const QChar *q = p;
        while (q < end && !isBreak(*q))
            ++q;
        line.size = qint32(q - p);
        if (q < end)
            line.breakSize = (*q == u'\r' && q + 1 < end && q[1] == u'\n') ? 2 : 1;
        classify(line);
        p = q + line.breakSize;
        if (!visit(line))
            return;
    }
}

// A read without the index: the first such key in the first such section.
const Line *scanForKey(QStringView text, QStringView section, QStringView key, Line *found)
{
    bool inSection = false;
    bool foundIt = false;
    forEachLine(text, [&](const Line &line) {
        if (line.kind == LineKind::Header) {
            if (inSection)
                return false; // the first section of that name is over
            inSection = sameName(line.name(), section);
        } else if (inSection && line.kind == LineKind::Key && sameName(line.name(), key)) {
            *found = line;
            foundIt = true;
            return false;
        }
        return true;
    });
    return foundIt ? found : nullptr;
}

struct Section
{
    int header;
    int last; // the line after which a new key goes: the header or the last key line
};

// Open addressing over the names of the lines.
class NameIndex
{
public:
    // The entry's value: a section's number for a section, a line for a key.
    int find(const std::vector<Line> &lines, int group, QStringView name, size_t hash) const
    {
        if (m_slots.empty())
            return -1;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot &slot = m_slots[i];
            if (slot.line < 0)
                return -1;
            if (slot.hash == hash && slot.group == group &&
                sameName(lines[size_t(slot.line)].name(), name))
                return slot.value;
        }
    }

    void insert(int group, size_t hash, int line, int value)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        place({hash, group, line, value});
        ++m_count;
    }

    void clear()
    {
        m_slots.clear();
        m_count = 0;
    }

private:
    struct Slot
    {
        size_t hash = 0;
        int group = 0;
        int line = -1; // -1: free
        int value = 0;
    };

    void place(const Slot &slot)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = slot.hash & mask;
        while (m_slots[i].line >= 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }

    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(std::max<size_t>(16, old.size() * 2), Slot());
        for (const Slot &slot : old) {
            if (slot.line >= 0)
                place(slot);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

} // namespace

struct IniDocument::Data
{
    QByteArray bytes; // the file as read, while not edited
    bool edited = false;
    TextEncoding encoding = TextEncoding::Windows1252;
    QByteArray extraMarks; // the mark repeated after the first: kept, not read
    QByteArray oddByte;    // the lone last byte of a UTF-16 file: kept, not read

    // The lines point into these texts, which are never changed once made.
    QString text;
    std::vector<QString> written;

    bool indexed = false; // the lines and the index below are made
    std::vector<Line> lines;
    int firstLine = -1;
    int lastLine = -1;
    std::vector<Section> sections; // the first of each name, in file order
    NameIndex index;

    int findSection(QStringView name) const
    {
        return index.find(lines, -1, name, nameHash(-1, name));
    }

    int findKey(int section, QStringView name) const
    {
        return index.find(lines, section, name, nameHash(section, name));
    }

    void parse()
    {
        lines.clear();
        sections.clear();
        index.clear();
        written.clear();
        firstLine = lastLine = -1;
        indexed = true;
        int section = -1; // none yet, or one whose name came before
        forEachLine(text, [&](const Line &line) {
            if (line.kind == LineKind::Other && lastLine >= 0 &&
                lines[size_t(lastLine)].kind == LineKind::Other) {
                // Blank lines, comments and text join the run before them.
                Line &run = lines[size_t(lastLine)];
                run.size = qint32(line.data - run.data) + line.size;
                run.breakSize = line.breakSize;
                return true;
            }
            const int at = append(line);
            if (line.kind == LineKind::Header) {
                section = findSection(line.name()) >= 0 ? -1 : addSection(at);
            } else if (line.kind == LineKind::Key && section >= 0) {
                sections[size_t(section)].last = at;
                if (findKey(section, line.name()) < 0)
                    addKey(section, at);
            }
            return true;
        });
    }

    // After an edit that changed how the file reads (a key that reads as a header, ...).
    void reparse()
    {
        text = serialized();
        parse();
    }

    QString serialized() const
    {
        qsizetype size = 0;
        for (int i = firstLine; i >= 0; i = lines[size_t(i)].next)
            size += lines[size_t(i)].size + lines[size_t(i)].breakSize;
        QString out;
        out.reserve(size);
        for (int i = firstLine; i >= 0; i = lines[size_t(i)].next)
            out += lines[size_t(i)].withBreak();
        return out;
    }

    int append(const Line &line)
    {
        const int at = int(lines.size());
        lines.push_back(line);
        if (lastLine >= 0)
            lines[size_t(lastLine)].next = at;
        else
            firstLine = at;
        lastLine = at;
        return at;
    }

    int addSection(int header)
    {
        const int number = int(sections.size());
        sections.push_back({header, header});
        const QStringView name = lines[size_t(header)].name();
        index.insert(-1, nameHash(-1, name), header, number);
        return number;
    }

    void addKey(int section, int line)
    {
        const QStringView name = lines[size_t(line)].name();
        index.insert(section, nameHash(section, name), line, line);
    }

    // Gives line `at` the text `content` (its break included); a run of other lines stays
    // one, whatever its lines would read as together.
    void setLine(int at, QString content, bool readAgain = true)
    {
        written.push_back(std::move(content));
        const QString &kept = written.back();
        Line &line = lines[size_t(at)];
        line.data = kept.constData();
        line.breakSize = 0;
        if (kept.endsWith(QLatin1String("\r\n")))
            line.breakSize = 2;
        else if (!kept.isEmpty() && isBreak(kept.back()))
            line.breakSize = 1;
        line.size = qint32(kept.size() - line.breakSize);
        if (readAgain)
            classify(line);
    }

    int insertAfter(int previous, QString content)
    {
        const int at = int(lines.size());
        lines.emplace_back();
        if (previous < 0) {
            firstLine = lastLine = at;
        } else {
            lines[size_t(at)].next = lines[size_t(previous)].next;
            lines[size_t(previous)].next = at;
            if (lastLine == previous)
                lastLine = at;
        }
        setLine(at, std::move(content));
        return at;
    }

    // The last line of the file gets a line break before a line goes after it.
    void endWithBreak(int at)
    {
        const Line &line = lines[size_t(at)];
        if (line.breakSize == 0)
            setLine(at, joined({QStringView(line.data, line.size), u"\r\n"}),
                    line.kind != LineKind::Other);
    }
};

IniDocument::IniDocument()
{
    static const auto empty = std::make_shared<Data>();
    d = empty;
}

IniDocument IniDocument::fromBytes(QByteArray bytes)
{
    auto data = std::make_shared<Data>();
    data->encoding = TextFile_Encoding(bytes);
    const qsizetype markSize = TextFile_MarkSize(data->encoding);
    QByteArrayView body(bytes);
    body = body.sliced(markSize);
    // A file saved twice with a mark by some editor: the marks after the first are not
    // text, or the first section would be hidden from a read and found by a write.
    if (markSize > 0) {
        const QByteArrayView mark = QByteArrayView(bytes).first(markSize);
        while (body.startsWith(mark)) {
            data->extraMarks += mark;
            body = body.sliced(markSize);
        }
    }
    if ((data->encoding == TextEncoding::Utf16LE || data->encoding == TextEncoding::Utf16BE) &&
        body.size() % 2 != 0) {
        data->oddByte = body.last(1).toByteArray();
        body.chop(1);
    }
    data->text = TextFile_DecodeBody(body, data->encoding);
    data->bytes = std::move(bytes);
    if (worthIndexing(data->text))
        data->parse();
    IniDocument document;
    document.d = std::move(data);
    return document;
}

QByteArray IniDocument::toBytes() const
{
    if (!d->edited)
        return d->bytes;
    const QString text = d->serialized();
    TextEncoding encoding = d->encoding;
    QByteArray bytes = TextFile_Encode(text, encoding);
    // Windows-1252 bytes that happen to be UTF-8 beyond ASCII would read back as UTF-8:
    // such a file is written as UTF-16LE, which Windows reads alike.
    if (encoding == TextEncoding::Windows1252 && d->extraMarks.isEmpty() && d->oddByte.isEmpty() &&
        TextFile_Encoding(bytes) != TextEncoding::Windows1252) {
        encoding = TextEncoding::Utf16LE;
        bytes = TextFile_Encode(text, encoding);
    }
    bytes.insert(TextFile_MarkSize(encoding), d->extraMarks);
    return bytes + d->oddByte;
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    if (!d->indexed) {
        Line line;
        if (!scanForKey(d->text, trimmed(section), trimmed(key), &line))
            return std::nullopt;
        return dropQuotes(line.value());
    }
    const int s = d->findSection(trimmed(section));
    if (s < 0)
        return std::nullopt;
    const int k = d->findKey(s, trimmed(key));
    if (k < 0)
        return std::nullopt;
    return dropQuotes(d->lines[size_t(k)].value());
}

void IniDocument::setValue(QString section, QString key, QString value)
{
    if (d.use_count() > 1)
        d = std::make_shared<Data>(*d);
    Data &doc = *d;
    if (!doc.indexed)
        doc.parse();
    if (!doc.edited) {
        doc.edited = true;
        doc.bytes.clear();
    }
    section = trimmed(oneLine(std::move(section))).toString();
    key = trimmed(oneLine(std::move(key))).toString();
    value = oneLine(std::move(value));
    const QString keyLine = key + u'=' + value;

    // Whether line `at` now reads as the key `key`; if not, the file reads otherwise than
    // the index says, and is read again.
    const auto readsAsKey = [&](int at) {
        const Line &line = doc.lines[size_t(at)];
        return line.kind == LineKind::Key && sameName(line.name(), key);
    };

    const int s = doc.findSection(section);
    if (s >= 0) {
        const int k = doc.findKey(s, key);
        if (k >= 0) {
            // In place: its indent and its key's spelling stay.
            const Line &line = doc.lines[size_t(k)];
            const qsizetype indent = line.name().data() - line.data;
            doc.setLine(k, joined({QStringView(line.data, indent), line.name(), u"=", value,
                                   QStringView(line.data + line.size, line.breakSize)}));
            if (!readsAsKey(k))
                doc.reparse();
        } else {
            const int previous = doc.sections[size_t(s)].last;
            doc.endWithBreak(previous);
            const int at = doc.insertAfter(previous, keyLine + QStringLiteral("\r\n"));
            if (readsAsKey(at)) {
                doc.sections[size_t(s)].last = at;
                doc.addKey(s, at);
            } else {
                doc.reparse();
            }
        }
    } else {
        if (doc.lastLine >= 0)
            doc.endWithBreak(doc.lastLine);
        // "[" and the last "]" around a name without line breaks always read as that name.
        const int header = doc.insertAfter(doc.lastLine, u'[' + section + QStringLiteral("]\r\n"));
        const int number = doc.addSection(header);
        const int at = doc.insertAfter(header, keyLine + QStringLiteral("\r\n"));
        if (readsAsKey(at)) {
            doc.sections[size_t(number)].last = at;
            doc.addKey(number, at);
        } else {
            doc.reparse();
        }
    }

    // Windows reads UTF-16 with its mark too, so nothing is lost to the code page.
    if (doc.encoding == TextEncoding::Windows1252 &&
        !(Cp1252_CanEncode(section) && Cp1252_CanEncode(key) && Cp1252_CanEncode(value)))
        doc.encoding = TextEncoding::Utf16LE;
}
