#pragma once

// The calls of the MDBTools library (libmdb), taken from it at the first Jet read rather
// than linked, so that a start that reads no Jet file does not load it. Only for a build
// that found the library's header (SORELANE_HAVE_LIBMDB).

#include <QString>
#include <mdbtools.h>

struct MdbLibrary
{
    decltype(&mdb_open) open = nullptr;
    decltype(&mdb_close) close = nullptr;
    decltype(&mdb_read_catalog) readCatalog = nullptr;
    decltype(&mdb_set_date_fmt) setDateFormat = nullptr;
    decltype(&mdb_set_shortdate_fmt) setShortDateFormat = nullptr;
    decltype(&mdb_read_table) readTable = nullptr;
    decltype(&mdb_read_columns) readColumns = nullptr;
    decltype(&mdb_free_tabledef) freeTable = nullptr;
    decltype(&mdb_bind_column) bindColumn = nullptr;
    decltype(&mdb_rewind_table) rewindTable = nullptr;
    decltype(&mdb_fetch_row) fetchRow = nullptr;
};

// The library's calls, loaded at the first call; null when it cannot be loaded, with why
// in `why` (French, the loader's text after it).
const MdbLibrary *MdbLibrary_Get(QString *why = nullptr);

// The file loaded at the next call, "libmdb.so.3" unless a test names one that is missing.
void MdbLibrary_SetFile(const QString &fileName);
