#include "core/inicache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

qint64 settleMs = 3000;                        // beyond any time stamp granularity (FAT: 2 s)
constexpr qint64 kFineSettleMs = 50;           // beyond the tick of the clock that stamps them
constexpr qsizetype kMaxBytes = 16 << 20;      // larger files are read at each call
constexpr qsizetype kMaxTotalBytes = 24 << 20; // a large act table and the settings beside it
constexpr std::size_t kMaxEntries = 8;         // the program uses a handful of files

QString absolute(const QString &path)
{
#ifdef Q_OS_UNIX
    if (path.startsWith(u'/')) // spares a QFileInfo at every read
        return path;
#endif
    return QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
}

// Whether a change after `readAt` must show in the stamp. Stamps with parts of a second
// come from the system's coarse clock, which ticks every few milliseconds (exFAT keeps
// 10 ms); whole seconds (FAT, ext3, HFS+) need the long wait.
bool settledAt(const FileStamp &stamp, qint64 readAt)
{
    const bool fine = stamp.modified % 1000 != 0 && stamp.changed % 1000 != 0;
    const qint64 wait = fine ? std::min(kFineSettleMs, settleMs) : settleMs;
    return stamp.modified < readAt - wait && stamp.changed < readAt - wait;
}

#ifdef Q_OS_LINUX

constexpr std::size_t kChunk = 64 << 10; // settings files are a few KiB; larger ones in parts

#endif

} // namespace

IniFileCache &IniFileCache::instance()
{
    static IniFileCache cache;
    return cache;
}

IniDocument IniFileCache::document(const QString &path, bool *unreadable)
{
    if (unreadable)
        *unreadable = false;
    const QString key = absolute(path);
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry &e) { return e.path == key; });
    if (it != m_entries.end()) {
        bool same = false;
        if (it->settled) {
#ifdef Q_OS_LINUX
            struct stat st;
            same = ::stat(it->native.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
                   TextFile_StampOf(st) == it->stamp;
#else
            FileStamp now;
            same = TextFile_Stamp(key, &now) && now == it->stamp;
#endif
        } else {
            same = stillHolds(*it, unreadable != nullptr);
        }
        if (same)
            return it->document;
    }

    const qint64 readAt = QDateTime::currentMSecsSinceEpoch();
    QByteArray bytes;
    FileStamp stamp;
    if (!TextFile_Read(key, &bytes, &stamp)) {
        if (it != m_entries.end())
            m_entries.erase(it);
        if (unreadable)
            *unreadable = QFileInfo::exists(key);
        return IniDocument();
    }
    if (it != m_entries.end() && bytes == it->bytes) { // touched, not changed: no parse
        it->stamp = stamp;
        it->settled = settledAt(stamp, readAt);
        return it->document;
    }
    if (it != m_entries.end())
        m_entries.erase(it);
    IniDocument document = IniDocument::fromBytes(bytes);
    if (bytes.size() <= kMaxBytes)
        keep({key, QFile::encodeName(key), stamp, settledAt(stamp, readAt), std::move(bytes),
              document});
    return document;
}

// Whether the file holds the entry's bytes still, read into a buffer kept from one call to
// the next. False sends the caller to the whole read, which decides what the file holds.
bool IniFileCache::stillHolds(Entry &entry, bool forWrite)
{
    const qint64 readAt = QDateTime::currentMSecsSinceEpoch();
#ifdef Q_OS_LINUX
    // The stamp is taken once it may settle the entry, when the kept one is old enough (a
    // change only makes a stamp newer). The bytes decide either way, so leaving it out
    // trusts no stamp. A write makes sure that it replaces a file.
    const bool takeStamp = forWrite || settledAt(entry.stamp, readAt);
    const auto size = size_t(entry.bytes.size());
    // O_NONBLOCK so that a pipe of that name cannot hang us.
    const int fd = ::open(entry.native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st = {};
    bool same =
        !takeStamp || (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == qint64(size));
    if (same) {
        // One byte more than expected shows a file grown. A file gives less than asked
        // only at its end, so a short part before it sends us to the whole read, which
        // decides. pread() refuses a pipe or a socket put in the file's place.
        if (m_buffer.size() < std::min(size, kChunk) + 1)
            m_buffer.resize(std::min(size, kChunk) + 1);
        std::size_t at = 0;
        while (same) {
            const std::size_t want = std::min(size - at, kChunk);
            const std::size_t ask = at + want == size ? want + 1 : want;
            ssize_t got;
            do
                got = ::pread(fd, m_buffer.data(), ask, off_t(at));
            while (got < 0 && errno == EINTR);
            same = got == ssize_t(want) &&
                   std::memcmp(m_buffer.data(), entry.bytes.constData() + at, want) == 0;
            at += want;
            if (at == size)
                break;
        }
    }
    ::close(fd);
    if (same && takeStamp) {
        entry.stamp = TextFile_StampOf(st);
        entry.settled = settledAt(entry.stamp, readAt);
    }
    return same;
#else
    Q_UNUSED(forWrite) // the whole read below refuses what is no file
    QByteArray bytes;
    FileStamp stamp;
    if (!TextFile_Read(entry.path, &bytes, &stamp) || bytes != entry.bytes)
        return false;
    entry.stamp = stamp;
    entry.settled = settledAt(stamp, readAt);
    return true;
#endif
}

void IniFileCache::wrote(const QString &path, const IniDocument &document, const QByteArray &bytes)
{
    forget(path);
    const QString key = absolute(path);
    FileStamp stamp;
    if (bytes.size() <= kMaxBytes && TextFile_Stamp(key, &stamp))
        keep({key, QFile::encodeName(key), stamp, false, bytes, document});
}

void IniFileCache::keep(Entry entry)
{
    // Bounded in bytes as well as in files: the oldest go first.
    qsizetype total = entry.bytes.size();
    for (const Entry &e : m_entries)
        total += e.bytes.size();
    while (!m_entries.empty() && (m_entries.size() >= kMaxEntries || total > kMaxTotalBytes)) {
        total -= m_entries.back().bytes.size();
        m_entries.pop_back();
    }
    m_entries.insert(m_entries.begin(), std::move(entry));
}

qint64 IniFileCache::setSettleTimeForTests(qint64 ms)
{
    return std::exchange(settleMs, ms);
}

void IniFileCache::forget(const QString &path)
{
    const QString key = absolute(path);
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry &e) { return e.path == key; }),
                    m_entries.end());
}
