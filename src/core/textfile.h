#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The encodings of the settings and list files. Without a byte-order mark a file is
// Windows-1252, unless it is valid UTF-8 with some non-ASCII character (as Linux editors
// write it): that one is UTF-8 and gets no mark. The others carry their mark, which is
// kept when the file is rewritten.
enum class TextEncoding
{
    Windows1252,
    Utf8,
    Utf16LE,
    Utf16BE,
    Utf8WithoutMark
};

TextEncoding TextFile_Encoding(QByteArrayView bytes);
qsizetype TextFile_MarkSize(TextEncoding encoding);

// Decoding and encoding give back the same bytes, however broken the file: bytes that are
// not UTF-8 in a UTF-8 file travel as the code points U+DC80 to U+DCFF.
QString TextFile_Decode(QByteArrayView bytes, TextEncoding *encoding = nullptr);
QByteArray TextFile_Encode(QStringView text, TextEncoding encoding); // mark included
// A part of a file after its mark: Windows-1252 or UTF-8 cut at ASCII characters decodes
// as it does within the whole.
QString TextFile_DecodeBody(QByteArrayView body, TextEncoding encoding);

// What shows that a file has changed: which file it is, its size and its change times
// (milliseconds since 1970).
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modified = 0;
    qint64 changed = 0;

    bool operator==(const FileStamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified == o.modified &&
               changed == o.changed;
    }
};

// False when it is no regular file one can read.
bool TextFile_Stamp(const QString &path, FileStamp *stamp);
#ifdef Q_OS_LINUX
// The stamp of what stat() gave, as TextFile_Stamp() takes it.
FileStamp TextFile_StampOf(const struct stat &st);
#endif
// False when the file cannot be read (missing, a folder, no permission, beyond 64 MiB: no
// settings or list file comes near). The stamp is taken before the bytes are read, so that
// it is never newer than they are.
bool TextFile_Read(const QString &path, QByteArray *bytes, FileStamp *stamp = nullptr);

// Why no file of ours can lie at that path (a link is followed): EISDIR for a folder,
// SystemError_NotRegularFile for a pipe, a device or a socket; 0 for a regular file or
// nothing at all.
int TextFile_NotAFile(const QString &path);
// Why TextFile_Read() gave false: a system error number or SystemError_NotRegularFile; 0
// when nothing shows it now.
int TextFile_ReadFailure(const QString &path);

// Replaces the file at once or not at all (FileReplacement); its folder must exist.
// Throws Error("Impossible d'écrire dans <native path> : <reason>").
void TextFile_Write(const QString &path, const QByteArray &bytes);
// "Impossible d'écrire dans <native path>", followed by " : <reason>" when there is one.
QString TextFile_WriteError(const QString &path, const QString &reason = QString());
