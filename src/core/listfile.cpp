#include "core/listfile.h"

#include "core/cp1252.h"

QList<QStringView> ListFile_Lines(QStringView text)
{
    const char16_t *const begin = text.utf16();
    const char16_t *const end = begin + text.size();
    // Room for a line a line feed and one more; CR line ends grow the list as they come.
    qsizetype feeds = 0;
    for (const char16_t *p = begin; p != end; ++p)
        feeds += *p == u'\n';
    QList<QStringView> lines;
    lines.reserve(feeds + 1);
    const char16_t *p = begin;
    while (p != end) {
        const char16_t *const start = p;
        // Anything above CR passes on the first comparison; only smaller characters, such as a
        // tab, go on to the break tests.
        while (p != end && (*p > u'\r' || (*p != u'\n' && *p != u'\r')))
            ++p;
        lines.append(QStringView(start, p));
        // CR LF counts as one break: "a\r\n\r\nb" gives "a", "" and "b". A break that ends the
        // text adds no empty line, so "a\n" gives just "a".
        if (p != end)
            p += (*p == u'\r' && p + 1 != end && p[1] == u'\n') ? 2 : 1;
    }
    return lines;
}

QStringList ListFile_Parse(QByteArrayView bytes, TextEncoding *encoding)
{
    const QString text = TextFile_Decode(bytes, encoding);
    const QList<QStringView> views = ListFile_Lines(text);
    QStringList lines;
    lines.reserve(views.size());
    // The views point into `text`, which dies on return, hence the copies.
    for (QStringView line : views)
        lines.append(line.toString());
    return lines;
}

QByteArray ListFile_Format(const QStringList &lines, TextEncoding previous)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    TextEncoding encoding = previous;
    if (encoding == TextEncoding::Windows1252 && !Cp1252_CanEncode(text))
        encoding = TextEncoding::Utf8;
    QByteArray bytes = TextFile_Encode(text, encoding);
    // Windows-1252 bytes that happen to be UTF-8 beyond ASCII would read back as UTF-8.
    if (encoding == TextEncoding::Windows1252 &&
        TextFile_Encoding(bytes) != TextEncoding::Windows1252)
        bytes = TextFile_Encode(text, TextEncoding::Utf8);
    return bytes;
}

QStringList ListFile_Read(const QString &path)
{
    QByteArray bytes;
    if (!TextFile_Read(path, &bytes))
        return {};
    return ListFile_Parse(bytes);
}

bool ListFile_ReadText(const QString &path, QString *text)
{
    QByteArray bytes;
    if (!TextFile_Read(path, &bytes)) {
        text->clear();
        return false;
    }
    *text = TextFile_Decode(bytes);
    return true;
}

void ListFile_Write(const QString &path, const QStringList &lines)
{
    // Read as the lists are read, so that a pipe of that name cannot hang us.
    TextEncoding encoding = TextEncoding::Windows1252;
    QByteArray old;
    // Must come before the write, which replaces the bytes that tell the encoding.
    if (TextFile_Read(path, &old))
        encoding = TextFile_Encoding(old);
    TextFile_Write(path, ListFile_Format(lines, encoding));
}
