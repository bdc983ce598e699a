// Built only with the library's header; without it, MdbPracticeSource says so itself.
#ifdef SORELANE_HAVE_LIBMDB

#include "practicedb/mdblibrary.h"

#include "core/librarycall.h"

#include <QLibrary>
#include <QMutex>

namespace {

// Guards g_file as well as the static results inside MdbLibrary_Get().
QMutex g_mutex;
QString g_file = QStringLiteral("libmdb.so.3");

// Stops at the first call that is missing, so on failure `calls` may be partly filled; the caller
// clears it.
bool load(const QString &file, MdbLibrary *calls, QString *why)
{
    // Never unloaded: what it returned may still be in use.
    QLibrary library(file);
    if (!library.load()) {
        *why = QStringLiteral("la bibliothèque %1 ne peut être chargée (%2)")
                   .arg(file, library.errorString());
        return false;
    }
    return Library_Resolve(library, "mdb_open", &calls->open, why) &&
           Library_Resolve(library, "mdb_close", &calls->close, why) &&
           Library_Resolve(library, "mdb_read_catalog", &calls->readCatalog, why) &&
           Library_Resolve(library, "mdb_set_date_fmt", &calls->setDateFormat, why) &&
           Library_Resolve(library, "mdb_set_shortdate_fmt", &calls->setShortDateFormat, why) &&
           Library_Resolve(library, "mdb_read_table", &calls->readTable, why) &&
           Library_Resolve(library, "mdb_read_columns", &calls->readColumns, why) &&
           Library_Resolve(library, "mdb_free_tabledef", &calls->freeTable, why) &&
           Library_Resolve(library, "mdb_bind_column", &calls->bindColumn, why) &&
           Library_Resolve(library, "mdb_rewind_table", &calls->rewindTable, why) &&
           Library_Resolve(library, "mdb_fetch_row", &calls->fetchRow, why);
}

} // namespace

// A success returns the address of the one static table. It is filled anew only when the file name
// has changed since the last attempt.
const MdbLibrary *MdbLibrary_Get(QString *why)
{
    const QMutexLocker lock(&g_mutex);
    static QString triedFile;
    static MdbLibrary calls;
    static QString failure;
    // Success and failure are both remembered for a file name: a library that failed to load is
    // not tried again until MdbLibrary_SetFile() gives another name.
    if (triedFile != g_file) {
        triedFile = g_file;
        calls = MdbLibrary();
        failure.clear();
        if (!load(triedFile, &calls, &failure))
            calls = MdbLibrary();
    }
    if (why)
        *why = failure;
    // An empty `failure` is what marks success, so a failing load() has to leave a text in it.
    return failure.isEmpty() ? &calls : nullptr;
}

void MdbLibrary_SetFile(const QString &fileName)
{
    // Callers may be reading the name in MdbLibrary_Get() on another thread.
    const QMutexLocker lock(&g_mutex);
    g_file = fileName;
}

#endif
