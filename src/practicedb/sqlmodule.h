// Finds the SQL module (sorelane_sql) and opens a practice database through it: Qt SQL is
// loaded at the first connection to an SQLite file or through ODBC, never at the start.
#pragma once

#include "practicedb/practicefile.h"
#include "practicedb/practicesource.h"

#include <QStringList>
#include <memory>

// The file opened through Qt SQL, as SqlPracticeSource opens it. Throws PracticeError, also
// when the module is missing, cannot be loaded, or is not the one of this program.
std::unique_ptr<PracticeSource> SqlModule_OpenSource(PracticeFileKind kind, const QString &path,
                                                     const QString &odbcDriver);

// Other folders to look in (see Module_Folders), for a test program that does not lie
// beside the module; an empty list restores the default ones.
void SqlModule_SetFolders(const QStringList &folders);
