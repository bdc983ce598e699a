#include "core/listfile.h"

#include "core/cp1252.h"
#include "core/textfile.h"

#include <QFile>

QStringList ListFile_Read(const QString &path)
{
    QByteArray bytes;
    if (!TextFile_Read(path, &bytes))
        return {};
    const QString text = TextFile_Decode(bytes);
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

void ListFile_Write(const QString &path, const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");

    TextEncoding encoding = TextEncoding::Windows1252;
    QFile old(path);
    if (old.open(QIODevice::ReadOnly))
        encoding = TextFile_Encoding(old.read(3));
    if (encoding == TextEncoding::Windows1252 && !Cp1252_CanEncode(text))
        encoding = TextEncoding::Utf8;
    TextFile_Write(path, TextFile_Encode(text, encoding));
}
