#include "app/lists/listreadahead.h"

#include "core/frenchorder.h"
#include "core/listfile.h"
#include "core/textfile.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstring>
#include <deque>

namespace {

// About a tenth of a long list: the list box takes each while the next are made.
constexpr qsizetype kPartSize = 8192;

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

// What the worker has done so far, told as it goes.
struct ListReadAhead::Shared
{
    struct Part
    {
        int generation;
        QStringList lines;
    };

    QMutex mutex;
    QWaitCondition changed;
    bool readDone = false;
    bool read = false;
    QByteArray bytes; // as they were sorted, to be compared with the file's when taken
    std::deque<Part> parts;
    int generation = 0; // a new one each time the order is made anew
    bool finished = false;
};

ListReadAhead::~ListReadAhead()
{
    // Nothing may outlive the program's objects on the other thread.
    finish();
}

void ListReadAhead::finish()
{
    for (Pending &p : m_pending)
        p.done.waitForFinished();
    for (Pending &p : m_dropped)
        p.done.waitForFinished();
    m_pending.clear();
    m_dropped.clear();
}

void ListReadAhead::work(const QString &path, const std::shared_ptr<Shared> &shared)
{
    Shared &s = *shared;
    QByteArray bytes;
    // As the lists are read: a pipe or a folder of that name is no list (nor hangs us).
    const bool read = TextFile_Read(path, &bytes);
    {
        QMutexLocker lock(&s.mutex);
        s.readDone = true;
        s.read = read;
        s.bytes = bytes;
        s.finished = !read;
        s.changed.wakeAll();
    }
    if (!read)
        return;
    const QString text = TextFile_Decode(bytes);
    FrenchOrder_SortedParts(
        ListFile_Lines(text), kPartSize,
        [&s](QStringList part) {
            QMutexLocker lock(&s.mutex);
            s.parts.push_back({s.generation, std::move(part)});
            s.changed.wakeAll();
        },
        [&s] {
            QMutexLocker lock(&s.mutex);
            ++s.generation;
            s.parts.clear();
            s.changed.wakeAll();
        });
    QMutexLocker lock(&s.mutex);
    s.finished = true;
    s.changed.wakeAll();
}

void ListReadAhead::start(const QStringList &paths)
{
    finish();
    for (const QString &path : paths) {
        auto shared = std::make_shared<Shared>();
        m_pending.push_back({path, shared, QtConcurrent::run(&ListReadAhead::work, path, shared)});
    }
}

bool ListReadAhead::take(const QString &path, const Use &use)
{
    const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                 [&path](const Pending &p) { return p.path == path; });
    if (it == m_pending.end())
        return false;
    Pending pending = std::move(*it);
    m_pending.erase(it);
    Shared &s = *pending.shared;

    bool read;
    QByteArray bytes;
    {
        QMutexLocker lock(&s.mutex);
        while (!s.readDone)
            s.changed.wait(&s.mutex);
        read = s.read;
        bytes = s.bytes;
    }
    // The file may have changed since, even within its time stamps' granularity: what is
    // on the disk now decides.
    if (!read || !holds(path, bytes)) {
        m_dropped.push_back(std::move(pending));
        return false;
    }
    int generation = -1;
    for (;;) {
        std::deque<Shared::Part> parts;
        bool finished;
        {
            QMutexLocker lock(&s.mutex);
            while (s.parts.empty() && !s.finished)
                s.changed.wait(&s.mutex);
            parts.swap(s.parts);
            finished = s.finished;
        }
        for (const Shared::Part &part : parts) {
            use(part.lines, part.generation != generation);
            generation = part.generation;
        }
        if (finished && parts.empty())
            break;
    }
    pending.done.waitForFinished();
    return true;
}
