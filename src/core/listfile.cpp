#include "core/listfile.h"

#include "core/cp1252.h"

QStringList ListFile_Parse(QByteArrayView bytes, TextEncoding *encoding)
{
    const QString text = TextFile_Decode(bytes, encoding);
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        lines.append(text.sliced(pos, end - pos));
        pos = end;
        if (pos < n)
            pos += (text[pos] == u'\r' && pos + 1 < n && text[pos + 1] == u'\n') ? 2 : 1;
    }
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
    return TextFile_Encode(text, encoding);
}

QStringList ListFile_Read(const QString &path)
{
    QByteArray bytes;
    if (!TextFile_Read(path, &bytes))
        return {};
    return ListFile_Parse(bytes);
}

void ListFile_Write(const QString &path, const QStringList &lines)
{
    // Read as the lists are read, so that a pipe of that name cannot hang us.
    TextEncoding encoding = TextEncoding::Windows1252;
    QByteArray old;
    if (TextFile_Read(path, &old))
        encoding = TextFile_Encoding(old);
    TextFile_Write(path, ListFile_Format(lines, encoding));
}
