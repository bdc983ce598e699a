// What the program and its SQL module (sorelane_sql, loaded at the first connection through
// Qt SQL) share: the practice source interface and Qt Core types only, so that the program
// itself does not load Qt SQL. Change kSqlSourceInterface with anything here.
#pragma once

#include "practicedb/practicefile.h"
#include "practicedb/practicesource.h"

#include <QString>

constexpr int kSqlSourceInterface = 1;

// The module's one entry point, extern "C": a source of the file through Qt SQL, opened
// (see SqlPracticeSource), made by the module and deleted by the program; null when the
// program was built with another interface than the module. Throws PracticeError.
using SqlSourceFactory = PracticeSource *(*)(int interfaceVersion, PracticeFileKind kind,
                                             const QString &path, const QString &odbcDriver);
#define SORELANE_SQL_FACTORY "sorelane_sql_open_source"
