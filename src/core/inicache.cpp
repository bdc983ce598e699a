#include "core/inicache.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace {

qint64 settleMs = 3000;                  // beyond any time stamp granularity (FAT: 2 s)
constexpr qint64 kFineSettleMs = 50;     // beyond the tick of the clock that stamps them
constexpr qsizetype kMaxBytes = 1 << 20; // larger files are read at each call
constexpr std::size_t kMaxEntries = 8;   // the program uses a handful of files

QString absolute(const QString &path)
{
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
    bool compare = false;
    if (it != m_entries.end()) {
        FileStamp now;
        if (!it->settled)
            compare = true; // the read below stamps the file too
        else if (TextFile_Stamp(key, &now) && now == it->stamp)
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
    if (compare && bytes == it->bytes) {
        it->stamp = stamp;
        it->settled = settledAt(stamp, readAt);
        return it->document;
    }
    if (it != m_entries.end())
        m_entries.erase(it);
    IniDocument document = IniDocument::fromBytes(bytes);
    if (bytes.size() <= kMaxBytes)
        keep({key, stamp, settledAt(stamp, readAt), std::move(bytes), document});
    return document;
}

void IniFileCache::wrote(const QString &path, const IniDocument &document, const QByteArray &bytes)
{
    forget(path);
    FileStamp stamp;
    if (bytes.size() <= kMaxBytes && TextFile_Stamp(absolute(path), &stamp))
        keep({absolute(path), stamp, false, bytes, document});
}

void IniFileCache::keep(Entry entry)
{
    if (m_entries.size() == kMaxEntries)
        m_entries.pop_back();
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
