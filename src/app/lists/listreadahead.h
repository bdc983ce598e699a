#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// List files read and sorted on a worker thread while the main window is being built, so
// that the layout load, which fills the list boxes from them, finds their lines ready
// instead of sorting them itself. A file read ahead serves the next read of it once, and
// only if its bytes are still those that were sorted: otherwise it is read anew.

// Starts reading and sorting the files; what an earlier start read and nobody took is
// dropped.
void ListReadAhead_Start(const QStringList &paths);

// The lines of the file, sorted, when it was read ahead and holds the same bytes now; waits
// for the worker when it has not finished. The read-ahead is used up either way.
std::optional<QStringList> ListReadAhead_Take(const QString &path);
