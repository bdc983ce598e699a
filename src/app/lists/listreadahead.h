#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// List files read and sorted on a worker thread while the main window is being built, so
// that the layout load, which fills the list boxes from them, finds their lines ready
// instead of sorting them itself. A file read ahead serves the next read of it once, and
// only if its bytes are still those that were sorted: otherwise it is read anew.
class ListReadAhead
{
public:
    ListReadAhead() = default;
    ListReadAhead(const ListReadAhead &) = delete;
    ListReadAhead &operator=(const ListReadAhead &) = delete;
    ~ListReadAhead();

    // Starts reading and sorting the files; what an earlier start read and nobody took is
    // dropped.
    void start(const QStringList &paths);
    // The lines of the file, sorted, when it was read ahead and holds the same bytes now;
    // waits for the worker when it has not finished. The read-ahead is used up either way.
    std::optional<QStringList> take(const QString &path);

private:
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
    static Sorted readSorted(const QString &path);
    void finish();

    std::vector<Pending> m_pending;
};
