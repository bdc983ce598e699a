// Built only with the library's header; without it, MdbPracticeSource says so itself.
#ifdef SORELANE_HAVE_LIBMDB

#include "practicedb/mdblibrary.h"

#include <QLibrary>
#include <QMutex>

namespace {

QMutex g_mutex;
QString g_file = QStringLiteral("libmdb.so.3");

template <typename Function>
bool resolve(QLibrary &library, const char *name, Function *function, QString *why)
{
    *function = reinterpret_cast<Function>(library.resolve(name));
    if (!*function)
        *why = QStringLiteral("la bibliothèque %1 ne contient pas %2")
                   .arg(g_file, QString::fromLatin1(name));
    return *function != nullptr;
}

bool load(const QString &file, MdbLibrary *calls, QString *why)
{
    // Never unloaded: what it returned may still be in use.
    QLibrary library(file);
    if (!library.load()) {
        *why = QStringLiteral("la bibliothèque %1 ne peut être chargée (%2)")
                   .arg(file, library.errorString());
        return false;
    }
    return resolve(library, "mdb_open", &calls->open, why) &&
           resolve(library, "mdb_close", &calls->close, why) &&
           resolve(library, "mdb_read_catalog", &calls->readCatalog, why) &&
           resolve(library, "mdb_set_date_fmt", &calls->setDateFormat, why) &&
           resolve(library, "mdb_set_shortdate_fmt", &calls->setShortDateFormat, why) &&
           resolve(library, "mdb_read_table", &calls->readTable, why) &&
           resolve(library, "mdb_read_columns", &calls->readColumns, why) &&
           resolve(library, "mdb_free_tabledef", &calls->freeTable, why) &&
           resolve(library, "mdb_bind_column", &calls->bindColumn, why) &&
           resolve(library, "mdb_rewind_table", &calls->rewindTable, why) &&
           resolve(library, "mdb_fetch_row", &calls->fetchRow, why);
}

} // namespace

const MdbLibrary *MdbLibrary_Get(QString *why)
{
    const QMutexLocker lock(&g_mutex);
    static QString triedFile;
    static MdbLibrary calls;
    static QString failure;
    if (triedFile != g_file) {
        triedFile = g_file;
        calls = MdbLibrary();
        failure.clear();
        if (!load(triedFile, &calls, &failure))
            calls = MdbLibrary();
    }
    if (why)
        *why = failure;
    return failure.isEmpty() ? &calls : nullptr;
}

void MdbLibrary_SetFile(const QString &fileName)
{
    const QMutexLocker lock(&g_mutex);
    g_file = fileName;
}

#endif
