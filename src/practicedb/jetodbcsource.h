#pragma once

#include "practicedb/practicesource.h"

// A Jet file read and written through ODBC (Microsoft's Access driver, or MDBTools') in the Jet
// reading program sorelane_jet, never in this process: a damaged file may make the driver
// loop, crash or take all the memory, which then ends that program only, under its limits.
// Each call is one run of the program on the file.
class JetOdbcSource : public PracticeSource
{
public:
    JetOdbcSource(QString path, QString driver);

    // Opens the file once, to tell an unreadable file or a missing driver at once. Throws
    // PracticeError.
    void open();

    void openTables() override;
    bool patientTableOpen() const override { return m_patientsOpen; }
    PatientRecord patient(int code) override;
    bool canStoreNumber() const override { return true; }
    void storeNumber(int code, const QString &number) override;

private:
    QString m_path;
    QString m_driver;
    bool m_patientsOpen = false;
};
