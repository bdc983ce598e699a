#include "core/inicache.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace {

qint64 settleMs = 3000;                  // beyond any time stamp granularity (FAT: 2 s)
constexpr qsizetype kMaxBytes = 1 << 20; // larger files are read at each call
constexpr std::size_t kMaxEntries = 8;   // the program uses a handful of files

QString absolute(const QString &path)
{
    return QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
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
    if (it != m_entries.end()) {
        FileStamp now;
        if (TextFile_Stamp(key, &now) && now == it->stamp)
            return it->document;
        m_entries.erase(it);
    }

    const qint64 readAt = QDateTime::currentMSecsSinceEpoch();
    QByteArray bytes;
    FileStamp stamp;
    if (!TextFile_Read(key, &bytes, &stamp)) {
        if (unreadable)
            *unreadable = QFileInfo::exists(key);
        return IniDocument();
    }
    IniDocument document = IniDocument::fromBytes(bytes);
    const bool settled = stamp.modified < readAt - settleMs && stamp.changed < readAt - settleMs;
    if (settled && bytes.size() <= kMaxBytes) {
        if (m_entries.size() == kMaxEntries)
            m_entries.pop_back();
        m_entries.insert(m_entries.begin(), Entry{key, stamp, document});
    }
    return document;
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
