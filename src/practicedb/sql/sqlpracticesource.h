#pragma once

#include "practicedb/practicefile.h"
#include "practicedb/practicesource.h"

class QSqlQuery;

// The practice database through Qt SQL: an SQLite file with QSQLITE, a Jet file with QODBC
// and the given ODBC driver. The connection stays open between calls; a call that fails
// closes it, so that the next one starts on a new connection.
class SqlPracticeSource : public PracticeSource
{
public:
    SqlPracticeSource(PracticeFileKind kind, QString path, QString odbcDriver = QString());
    ~SqlPracticeSource() override;
    SqlPracticeSource(const SqlPracticeSource &) = delete;
    SqlPracticeSource &operator=(const SqlPracticeSource &) = delete;

    // Opens the connection. Throws PracticeError naming the missing driver or the
    // unreadable file.
    void open();

    void openTables() override;
    bool patientTableOpen() const override { return m_patientsOpen; }
    PatientRecord patient(int code) override;
    bool canStoreNumber() const override { return true; }
    void storeNumber(int code, const QString &number) override;

private:
    void ensureOpen();
    void failed(); // lets go of the connection after a failed statement
    // Lets go of the failed query and of the connection, and throws `what` with the
    // driver's reason.
    [[noreturn]] void queryFailed(QSqlQuery &query, const QString &what);

    PracticeFileKind m_kind;
    QString m_path;
    QString m_odbcDriver;
    QString m_connection; // the Qt SQL connection name, one per instance
    bool m_registered = false;
    bool m_patientsOpen = false;
    bool m_pregnanciesOpen = false;
};
