#include "app/lists/listreadahead.h"

#include "core/frenchorder.h"
#include "core/listfile.h"
#include "core/textfile.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstring>

namespace {

// Whether the file holds these bytes, read a piece at a time: no copy of the whole file.
bool holds(const QString &path, const QByteArray &bytes)
{
    FileStamp stamp;
    if (!TextFile_Stamp(path, &stamp) || stamp.size != bytes.size())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    constexpr qsizetype kPiece = 64 * 1024;
    char piece[kPiece];
    qsizetype at = 0;
    for (;;) {
        const qint64 got = file.read(piece, kPiece);
        if (got < 0)
            return false;
        if (got == 0)
            return at == bytes.size();
        if (at + got > bytes.size() || std::memcmp(piece, bytes.constData() + at, size_t(got)) != 0)
            return false;
        at += got;
    }
}

} // namespace

ListReadAhead::~ListReadAhead()
{
    // Nothing may outlive the program's objects on the other thread.
    finish();
}

void ListReadAhead::finish()
{
    for (Pending &p : m_pending)
        p.sorted.waitForFinished();
    m_pending.clear();
}

ListReadAhead::Sorted ListReadAhead::readSorted(const QString &path)
{
    Sorted result;
    // As the lists are read: a pipe or a folder of that name is no list (nor hangs us).
    if (!TextFile_Read(path, &result.bytes))
        return result;
    result.read = true;
    const QString text = TextFile_Decode(result.bytes);
    result.lines = FrenchOrder_Sorted(ListFile_Lines(text));
    return result;
}

void ListReadAhead::start(const QStringList &paths)
{
    finish();
    for (const QString &path : paths)
        m_pending.push_back({path, QtConcurrent::run(&ListReadAhead::readSorted, path)});
}

std::optional<QStringList> ListReadAhead::take(const QString &path)
{
    const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                 [&path](const Pending &p) { return p.path == path; });
    if (it == m_pending.end())
        return std::nullopt;
    Sorted sorted = it->sorted.result();
    m_pending.erase(it);
    if (!sorted.read)
        return std::nullopt;
    // The file may have changed since, even within its time stamps' granularity: what is
    // on the disk now decides.
    if (!holds(path, sorted.bytes))
        return std::nullopt;
    return std::move(sorted.lines);
}
