// The SQL module (sorelane_sql): the practice database through Qt SQL, behind the plain
// interface of sqlsourcemodule.h, so that only a connection to such a database loads Qt SQL.

#include "practicedb/sqlsourcemodule.h"
#include "practicedb/sql/sqlpracticesource.h"

#include <memory>

extern "C" Q_DECL_EXPORT PracticeSource *sorelane_sql_open_source(int interfaceVersion,
                                                                  PracticeFileKind kind,
                                                                  const QString &path,
                                                                  const QString &odbcDriver)
{
    if (interfaceVersion != kSqlSourceInterface)
        return nullptr;
    auto source = std::make_unique<SqlPracticeSource>(kind, path, odbcDriver);
    source->open();
    return source.release();
}
