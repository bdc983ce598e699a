/*
 * Reads, decodes, encodes and replaces whole text files, and stamps them so that a change can be
 * noticed. Bytes go through detection of the encoding, removal of the mark and decoding of the
 * body; encoding puts the mark back. Bytes that are not valid UTF-8 travel through the text as
 * lone low surrogates and come out as the same bytes. Reading and stamping have one version for
 * Linux system calls and one for other platforms, both limited to regular files. Reads report only
 * success or failure; the reason is worked out afterwards by a separate call.
 */
#include "core/textfile.h"

#include "core/cp1252.h"
#include "core/error.h"
#include "core/filereplacement.h"
#include "core/systemerror.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDateTime>
#include <QFileInfo>
#include <cerrno>
#endif

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

// The byte 0xE9, when it is not valid UTF-8, becomes U+DCE9. Strict UTF-8 cannot produce a lone
// surrogate, so such a unit is free to stand for a raw byte.
constexpr char16_t kEscapeBase = 0xDC00; // + a byte of 0x80 to 0xFF
// 64 MiB. A file of exactly this size is still read; one byte more is refused.
constexpr qsizetype kMaxFileSize = 64 << 20;

bool startsWith(QByteArrayView bytes, const char *mark, qsizetype size)
{
    return bytes.size() >= size && memcmp(bytes.data(), mark, size_t(size)) == 0;
}

} // namespace

qsizetype TextFile_MarkSize(TextEncoding encoding)
{
    // These sizes must match the marks that TextFile_Encode() writes and TextFile_Encoding() looks
    // for.
    switch (encoding) {
    case TextEncoding::Utf8:
        return 3;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return 2;
    case TextEncoding::Windows1252:
    case TextEncoding::Utf8WithoutMark:
        break;
    }
    return 0;
}

namespace {

// Strict UTF-8 (no overlong forms, no surrogates); any other byte is escaped.
QString decodeUtf8Escaped(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b0 = s[i];
        if (b0 < 0x80) {
            text.append(QChar(char16_t(b0)));
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0;
        char32_t min = 0;
        // The lead byte gives the length and the first bits of the code point. `min` is the
        // smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is refused as
        // overlong. A stray continuation byte matches no branch and leaves `len` at 0.
        if ((b0 & 0xE0) == 0xC0) {
            len = 2, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4, cp = b0 & 0x07, min = 0x10000;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x02, 0x82, 0x20AC, the euro sign.
        // The length test comes first so that a sequence cut off by the end of the file is not
        // read past it.
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            ok = (s[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        ok = ok && cp >= min && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        // Only the lead byte is escaped, and decoding resumes at the very next one: E9 41 gives
        // U+DCE9 and then "A", so a bad byte swallows nothing after it.
        if (!ok) {
            text.append(QChar(char16_t(kEscapeBase + b0)));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            text.append(QChar(QChar::highSurrogate(cp)));
            text.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            text.append(QChar(char16_t(cp)));
        }
        i += len;
    }
    return text;
}

bool isEscape(QStringView text, qsizetype i)
{
    // A low surrogate that follows a high one is half of a real character, not an escape: U+1F4DC
    // is stored as D83D DCDC, and DCDC lies in the escape range.
    const char16_t c = text[i].unicode();
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF &&
           (i == 0 || !text[i - 1].isHighSurrogate());
}

QByteArray encodeUtf8Escaped(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && !isEscape(text, i))
        ++i;
    // Text without escapes, the usual case, is converted in one go.
    if (i == text.size())
        return text.toUtf8();
    QByteArray bytes = text.first(i).toUtf8();
    qsizetype runStart = i;
    // Runs between escapes are converted whole, and each escape is put back as its single byte.
    // The loop goes one step past the last unit so that the final run is written too. toUtf8()
    // must not see the escapes, for it would replace them as invalid surrogates.
    for (; i <= text.size(); ++i) {
        if (i == text.size() || isEscape(text, i)) {
            bytes += text.sliced(runStart, i - runStart).toUtf8();
            if (i < text.size())
                bytes += char(text[i].unicode() - kEscapeBase);
            runStart = i + 1;
        }
    }
    return bytes;
}

QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    // Units are put together from single bytes, so the result does not depend on the byte order of
    // the machine: 41 00 is U+0041 in little endian, 00 41 in big endian.
    const qsizetype units = bytes.size() / 2;
    QString text(units + bytes.size() % 2, Qt::Uninitialized);
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned char a = s[2 * i];
        const unsigned char b = s[2 * i + 1];
        out[i] = bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    }
    if (bytes.size() % 2) // a cut-off last unit keeps its byte
        out[units] = s[bytes.size() - 1];
    return text;
}

QByteArray encodeUtf16(QStringView text, bool bigEndian)
{
    // Units are copied one by one, so surrogates, paired or not, pass unchanged.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char *out = bytes.data();
    for (QChar c : text) {
        const char16_t u = c.unicode();
        *out++ = char(bigEndian ? u >> 8 : u & 0xFF);
        *out++ = char(bigEndian ? u & 0xFF : u >> 8);
    }
    return bytes;
}

} // namespace

TextEncoding TextFile_Encoding(QByteArrayView bytes)
{
    // Marks are tested before validity: a marked UTF-8 file is valid UTF-8 as well, and would
    // otherwise be taken for one without a mark and lose it when written.
    if (startsWith(bytes, "\xEF\xBB\xBF", 3))
        return TextEncoding::Utf8;
    if (startsWith(bytes, "\xFF\xFE", 2))
        return TextEncoding::Utf16LE;
    if (startsWith(bytes, "\xFE\xFF", 2))
        return TextEncoding::Utf16BE;
    // An ASCII file stays Windows-1252, so that a value added to it is as before.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // "é" stored as the lone byte E9 is not valid UTF-8 and means Windows-1252; stored as C3 A9 it
    // means UTF-8 without a mark.
    return !ascii && bytes.isValidUtf8() ? TextEncoding::Utf8WithoutMark
                                         : TextEncoding::Windows1252;
}

QString TextFile_Decode(QByteArrayView bytes, TextEncoding *encoding)
{
    const TextEncoding found = TextFile_Encoding(bytes);
    if (encoding)
        *encoding = found;
    // The mark was found in these bytes, so slicing it off cannot go past their end.
    return TextFile_DecodeBody(bytes.sliced(TextFile_MarkSize(found)), found);
}

// Expects the file's own mark to be gone already; a mark still at the start is decoded as text.
QString TextFile_DecodeBody(QByteArrayView body, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithoutMark:
        // QString::fromUtf8() drops a mark at the start of what it decodes: a second mark
        // after the file's own is part of the text, and written back.
        return body.isValidUtf8() && !startsWith(body, "\xEF\xBB\xBF", 3) ? QString::fromUtf8(body)
                                                                          : decodeUtf8Escaped(body);
    case TextEncoding::Utf16LE:
        return decodeUtf16(body, false);
    case TextEncoding::Utf16BE:
        return decodeUtf16(body, true);
    case TextEncoding::Windows1252:
        break;
    }
    return Cp1252_Decode(body);
}

QByteArray TextFile_Encode(QStringView text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QByteArrayLiteral("\xEF\xBB\xBF") + encodeUtf8Escaped(text);
    case TextEncoding::Utf8WithoutMark:
        return encodeUtf8Escaped(text);
    case TextEncoding::Utf16LE:
        return QByteArrayLiteral("\xFF\xFE") + encodeUtf16(text, false);
    case TextEncoding::Utf16BE:
        return QByteArrayLiteral("\xFE\xFF") + encodeUtf16(text, true);
    case TextEncoding::Windows1252:
        break;
    }
    return Cp1252_Encode(text);
}

#ifdef Q_OS_LINUX

namespace {

qint64 milliseconds(const timespec &t)
{
    // Fractions of a millisecond are dropped, so two writes within the same millisecond can carry
    // equal times.
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

FileStamp TextFile_StampOf(const struct stat &st)
{
    FileStamp stamp;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.modified = milliseconds(st.st_mtim);
    stamp.changed = milliseconds(st.st_ctim);
    return stamp;
}

bool TextFile_Stamp(const QString &path, FileStamp *stamp)
{
    // stat() follows symbolic links, so the stamp is that of the target. On failure `stamp` is
    // left untouched.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *stamp = TextFile_StampOf(st);
    return true;
}

// Straight system calls: a read is one open, fstat, read and close, nothing more.
bool TextFile_Read(const QString &path, QByteArray *bytes, FileStamp *stamp)
{
    // O_NONBLOCK so that a pipe of that name cannot hang us; it is refused below.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    // The checks are made on the open descriptor, not on the path, so they concern the very file
    // that is read even if the path is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxFileSize;
    if (ok) {
        // Taken before the data is read, so that a later write shows as a difference from this
        // stamp.
        if (stamp)
            *stamp = TextFile_StampOf(st);
        // A file of 10 bytes gets a buffer of 11: one read brings 10, the next returns 0 and ends
        // the loop. If the file has grown, the buffer fills and is doubled.
        QByteArray data(qsizetype(st.st_size) + 1, Qt::Uninitialized); // +1 sees a growth
        qsizetype size = 0;
        while (ok) {
            if (size == data.size()) {
                if (size > kMaxFileSize) {
                    ok = false;
                    break;
                }
                // The cap is one byte above the limit, so that a file growing past it fills the
                // buffer and is refused by the test above.
                data.resize(qMin(data.size() * 2, kMaxFileSize + 1));
            }
            // A read interrupted by a signal (EINTR) is tried again; any other error ends the loop
            // with failure.
            const ssize_t got = ::read(fd, data.data() + size, size_t(data.size() - size));
            if (got > 0)
                size += got;
            else if (got == 0)
                break;
            else
                ok = errno == EINTR;
        }
        // Also reached after a failed read, so `bytes` may then hold a part of the file: callers
        // must go by the result.
        data.truncate(size);
        *bytes = std::move(data);
    }
    ::close(fd);
    return ok;
}

#else

namespace {

// On Windows the stamp names the file by its volume and index, as the device and inode do
// on Linux, and its change time is the metadata's (a rename sets it): QFileInfo gives no
// index and its change time is the write time again, so a file replaced by another of the
// same size written in the same clock tick would look unchanged.
bool stampOf(const QString &path, FileStamp *stamp)
{
#ifdef Q_OS_WIN
    const QString native = QDir::toNativeSeparators(path);
    // Asks for attributes only and shares everything, so that others can go on reading, writing or
    // deleting the file. The backup flag lets folders open as well; they are refused below by
    // their attribute.
    const HANDLE file =
        CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    FILE_BASIC_INFO basic;
    const bool ok = GetFileType(file) == FILE_TYPE_DISK &&
                    GetFileInformationByHandle(file, &info) &&
                    GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) &&
                    !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(file);
    if (!ok)
        return false;
    const auto milliseconds = [](const LARGE_INTEGER &time) { // 100 ns steps since 1601
        // 10,000 steps of 100 ns make one millisecond, the unit of the other platforms' stamps.
        return (time.QuadPart - 116444736000000000LL) / 10000;
    };
    stamp->device = info.dwVolumeSerialNumber;
    // The high half must be widened before the shift, since a DWORD has only 32 bits.
    stamp->inode = quint64(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    stamp->size = qint64(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    stamp->modified = milliseconds(basic.LastWriteTime);
    stamp->changed = milliseconds(basic.ChangeTime);
    return true;
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    stamp->size = info.size();
    stamp->modified = info.lastModified().toMSecsSinceEpoch();
    stamp->changed = info.metadataChangeTime().toMSecsSinceEpoch();
    return true;
#endif
}

} // namespace

bool TextFile_Stamp(const QString &path, FileStamp *stamp)
{
    return stampOf(path, stamp);
}

bool TextFile_Read(const QString &path, QByteArray *bytes, FileStamp *stamp)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileSize)
        return false;
    // Stamped before reading: a write in between leaves an older stamp with newer text, which a
    // later comparison notices.
    if (stamp && !stampOf(path, stamp))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.read(kMaxFileSize + 1);
    // One byte more than the limit was asked for, so a file that grew after the size check is
    // still caught.
    return file.error() == QFileDevice::NoError && bytes->size() <= kMaxFileSize;
}

#endif

int TextFile_NotAFile(const QString &path)
{
#ifdef Q_OS_LINUX
    struct stat st;
    // 0 means no objection to the kind of file, and is also the answer when nothing can be found
    // at the path.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return 0;
    return S_ISDIR(st.st_mode) ? EISDIR : SystemError_NotRegularFile;
#else
    const QFileInfo info(path);
    if (info.isDir())
        return EISDIR;
    return info.exists() && !info.isFile() ? SystemError_NotRegularFile : 0;
#endif
}

int TextFile_ReadFailure(const QString &path)
{
    // Comes first because on Linux a folder can be opened for reading, and the steps below would
    // then find no failure.
    if (const int notAFile = TextFile_NotAFile(path))
        return notAFile;
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    struct stat st;
    // The errno of fstat() is taken before close(), which may change it. 0 means that nothing
    // stands in the way now, whatever stopped the earlier read.
    const int failure = ::fstat(fd, &st) != 0 ? errno : st.st_size > kMaxFileSize ? EFBIG : 0;
    ::close(fd);
    return failure;
#else
    QFile file(path);
    // QFile gives no errno here, so the reason is inferred from whether the file exists.
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? EACCES : ENOENT;
    return file.size() > kMaxFileSize ? EFBIG : 0;
#endif
}

QString TextFile_WriteError(const QString &path, const QString &reason)
{
    QString text =
        QStringLiteral("Impossible d'écrire dans %1").arg(QDir::toNativeSeparators(path));
    if (!reason.isEmpty())
        text += QStringLiteral(" : ") + reason;
    return text;
}

void TextFile_Write(const QString &path, const QByteArray &bytes)
{
    FileReplacement file(path);
    // The tests stop at the first failure, so commit() is reached only once all the bytes have
    // been accepted.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(file.errorText());
}
