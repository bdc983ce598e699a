#pragma once

#include "practicedb/patientrecord.h"

#include <QString>

// One way of reaching the practice database file: Qt SQL (an SQLite file, or a Jet file
// through ODBC) or the MDBTools library (a Jet file, read only). Every call reads the file
// afresh: nothing of an earlier call, failed or not, is kept.
class PracticeSource
{
public:
    virtual ~PracticeSource() = default;

    // Opens the patient table, then the pregnancy table. Throws PracticeError; a table that
    // opened before the error stays open.
    virtual void openTables() = 0;
    virtual bool patientTableOpen() const = 0;

    // The patient whose "CODE PATIENT" is `code`. Throws PracticeError.
    virtual PatientRecord patient(int code) = 0;

    virtual bool canStoreNumber() const = 0;
    // Sets "NUMERO SECURITE SOCIAL" of the patient `code`, and of no other row. Throws
    // PracticeError, also when no row has that code.
    virtual void storeNumber(int code, const QString &number) = 0;
};
