#include "app/lists/listreadahead.h"

#include "core/frenchorder.h"
#include "core/listfile.h"
#include "core/textfile.h"

#include <QDir>
#include <QFuture>
#include <QMutex>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <vector>

namespace {

struct Sorted
{
    bool read = false;
    QByteArray bytes; // as they were sorted, to be compared with the file's when taken
    QStringList lines;
};

struct Pending
{
    QString path;
    QFuture<Sorted> sorted;
};

QMutex pendingMutex;
std::vector<Pending> pending;

QString absolute(const QString &path)
{
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path)
                                      : QDir::current().absoluteFilePath(path);
}

Sorted readSorted(const QString &path)
{
    Sorted result;
    if (!TextFile_Read(path, &result.bytes))
        return result;
    result.read = true;
    const QString text = TextFile_Decode(result.bytes);
    result.lines = FrenchOrder_Sorted(ListFile_Lines(text));
    return result;
}

} // namespace

void ListReadAhead_Start(const QStringList &paths)
{
    QMutexLocker lock(&pendingMutex);
    pending.clear();
    for (const QString &path : paths) {
        const QString key = absolute(path);
        pending.push_back({key, QtConcurrent::run(readSorted, key)});
    }
}

std::optional<QStringList> ListReadAhead_Take(const QString &path)
{
    const QString key = absolute(path);
    QFuture<Sorted> future;
    {
        QMutexLocker lock(&pendingMutex);
        const auto it = std::find_if(pending.begin(), pending.end(),
                                     [&key](const Pending &p) { return p.path == key; });
        if (it == pending.end())
            return std::nullopt;
        future = it->sorted;
        pending.erase(it);
    }
    Sorted sorted = future.result();
    if (!sorted.read)
        return std::nullopt;
    // The file may have changed since, even within its time stamps' granularity: what is
    // on the disk now decides.
    QByteArray now;
    if (!TextFile_Read(key, &now) || now != sorted.bytes)
        return std::nullopt;
    return std::move(sorted.lines);
}
