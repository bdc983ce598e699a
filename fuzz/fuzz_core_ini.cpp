// The settings document reader and writer: a value written reads back as written, from the
// edited text and from its bytes, and the other values of the file stay as they were.
//
// Input: an edit, "section", 0x1F, "key", 0x1F, "value" (and optionally 0x1F, "section",
// 0x1F, "key" of another value to watch), in UTF-8, then 0x1E and the file's bytes. Without
// 0x1E the whole input is the file.
#include "core/inidocument.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

QString oneLine(QString text)
{
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    return text;
}

QString trimmed(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

// What a reader gives for a value written: one line, trimmed, one pair of quotes dropped.
QString asRead(const QString &value)
{
    QString v = trimmed(oneLine(value));
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// A key the format can hold: a key line is split at its first "=", and a line that starts
// with ";" or "[" is no key line. A line break in a name is written as a blank but not
// read as one, so such names are left out.
bool hasBreak(const QString &name)
{
    return name.contains(u'\r') || name.contains(u'\n');
}

bool isWritableKey(const QString &key)
{
    const QString k = trimmed(key);
    return !hasBreak(key) && !k.isEmpty() && !k.contains(u'=') && !k.startsWith(u';') &&
           !k.startsWith(u'[');
}

bool isWritableSection(const QString &section)
{
    return !hasBreak(section) && !trimmed(section).isEmpty();
}

bool sameName(const QString &a, const QString &b)
{
    auto fold = [](QString s) {
        for (QChar &c : s) {
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + 32);
        }
        return trimmed(oneLine(s));
    };
    return fold(a) == fold(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\x1E');
    const QStringList edit =
        split < 0 ? QStringList() : QString::fromUtf8(input.first(split)).split(u'\x1F');
    const QByteArray file = split < 0 ? input : input.sliced(split + 1);
    const QString section = edit.value(0, QStringLiteral("IDENTITE"));
    const QString key = edit.value(1, QStringLiteral("NOM"));
    const QString value = edit.value(2, QStringLiteral("DUPONT"));
    const QString otherSection = edit.value(3, section);
    const QString otherKey = edit.value(4, key + QStringLiteral("_2"));

    IniDocument document = IniDocument::fromBytes(QByteArray(file.constData(), file.size()));
    FUZZ_CHECK(document.toBytes() == file, "an unedited file, the same bytes");
    const std::optional<QString> otherBefore = document.value(otherSection, otherKey);
    document.setValue(section, key, value);
    const QByteArray written = document.toBytes();
    if (!isWritableSection(section) || !isWritableKey(key))
        return 0;

    const QString expected = asRead(value);
    const std::optional<QString> fromText = document.value(section, key);
    const IniDocument reread = IniDocument::fromBytes(written);
    const std::optional<QString> fromBytes = reread.value(section, key);
    if (fromText != expected || fromBytes != expected) {
        FuzzShow("section", section);
        FuzzShow("key", key);
        FuzzShow("expected", expected);
        FuzzShow("from the text", fromText.value_or(QStringLiteral("<none>")));
        FuzzShow("from the bytes", fromBytes.value_or(QStringLiteral("<none>")));
    }
    FUZZ_CHECK(fromText == expected, "the value written reads back from the text");
    FUZZ_CHECK(fromBytes == expected, "the value written reads back from the bytes");

    if (!(sameName(otherSection, section) && sameName(otherKey, key))) {
        const std::optional<QString> otherAfter = reread.value(otherSection, otherKey);
        if (otherAfter != otherBefore) {
            FuzzShow("other before", otherBefore.value_or(QStringLiteral("<none>")));
            FuzzShow("other after", otherAfter.value_or(QStringLiteral("<none>")));
        }
        FUZZ_CHECK(otherAfter == otherBefore, "another value stays as it was");
    }

    IniDocument again = reread;
    again.setValue(section, key, value);
    FUZZ_CHECK(again.toBytes() == written, "the same value written again changes nothing");
    return 0;
}
