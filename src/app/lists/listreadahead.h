#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// List files read and sorted on a worker thread while the main window is being built, so
// that the layout load, which fills the list boxes from them, finds their lines ready, or
// the first of them, instead of sorting them itself. A file read ahead serves the next read
// of it once, and only if its bytes are still those that were sorted: otherwise it is read
// anew.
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

    // When the file was read ahead and holds the same bytes now, hands its lines, sorted,
    // to `use` a part at a time as the worker makes them, and returns true once the last
    // is handed; otherwise returns false having handed nothing. `use` is told `fresh` when
    // what it was handed before no longer counts: at the first part, and should the order
    // be made anew. The read-ahead is used up either way.
    using Use = std::function<void(const QStringList &part, bool fresh)>;
    bool take(const QString &path, const Use &use);

private:
    struct Shared;
    struct Pending
    {
        QString path;
        std::shared_ptr<Shared> shared;
        QFuture<void> done;
    };
    static void work(const QString &path, const std::shared_ptr<Shared> &shared);
    void finish();

    std::vector<Pending> m_pending;
    std::vector<Pending> m_dropped; // still running, their results unused
};
