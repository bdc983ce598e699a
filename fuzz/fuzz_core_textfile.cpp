// The text and list file reader with its encodings: a file read and written back unchanged
// gives the same bytes, and a list rewritten keeps its lines.
#include "core/listfile.h"
#include "core/textfile.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    TextEncoding encoding;
    const QString text = TextFile_Decode(bytes, &encoding);
    // A cut-off last UTF-16 unit is read as a character of its own (the document of a
    // settings file keeps that byte aside); any other file comes back byte for byte.
    const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
    const QByteArray again = TextFile_Encode(text, encoding);
    if (utf16 && bytes.size() % 2 == 1) {
        FUZZ_CHECK(again.size() == bytes.size() + 1 && again.startsWith(bytes.chopped(1)),
                   "a cut-off UTF-16 unit reads as one character");
    } else {
        FUZZ_CHECK(again == bytes, "unchanged text, the same bytes");
    }

    TextEncoding listEncoding;
    const QStringList lines = ListFile_Parse(bytes, &listEncoding);
    FUZZ_CHECK(listEncoding == encoding, "one reading of the mark");
    for (const QString &line : lines)
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'), "a line holds no line end");
    const QByteArray written = ListFile_Format(lines, listEncoding);
    TextEncoding writtenEncoding;
    FUZZ_CHECK(ListFile_Parse(written, &writtenEncoding) == lines,
               "a rewritten list keeps its lines");
    FUZZ_CHECK(ListFile_Format(lines, writtenEncoding) == written,
               "a list written again gives the same bytes");
    // A file that already holds each line with its CR LF comes back byte for byte.
    QString canonical;
    for (const QString &line : lines)
        canonical += line + QStringLiteral("\r\n");
    if (canonical == text && !(utf16 && bytes.size() % 2 == 1))
        FUZZ_CHECK(written == bytes, "an unchanged list, the same bytes");
    return 0;
}
