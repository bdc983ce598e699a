#pragma once

#include "practicedb/practicesource.h"

// A Jet file read through the MDBTools library (libmdb): the patient is found by its code
// in our own code, no SQL is involved. The library cannot write, so neither can this.
// Built only where libmdb was found at configure time.
class MdbPracticeSource : public PracticeSource
{
public:
    explicit MdbPracticeSource(QString path);

    // Whether this program was built with libmdb.
    static bool available();

    // Opens the file once, to tell an unreadable file at once. Throws PracticeError.
    void open();

    void openTables() override;
    bool patientTableOpen() const override { return m_patientsOpen; }
    PatientRecord patient(int code) override;
    bool canStoreNumber() const override { return false; }
    void storeNumber(int code, const QString &number) override; // always throws

private:
    QString m_path;
    bool m_patientsOpen = false;
};
