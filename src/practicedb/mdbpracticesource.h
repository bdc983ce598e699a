#pragma once

#include "practicedb/practicesource.h"

#include <QStringList>

// A Jet file read through the MDBTools library (libmdb): the patient is found by its code
// in our own code, no SQL is involved. The library cannot write, so neither can this.
// A damaged file can make the library loop, crash or take all the memory, so every read
// runs in the reading program sorelane_jet, under a time and a memory limit, never in this
// process. Usable only where libmdb's header was found at configure time; the library
// itself is loaded at the first read.
class MdbPracticeSource : public PracticeSource
{
public:
    explicit MdbPracticeSource(QString path);

    // Whether this program was built with libmdb's header and the library loads.
    static bool available();
    // The library to load at the next read, "libmdb.so.3" unless a test names one that is
    // missing.
    static void setLibrary(const QString &fileName);
    // Other folders to look for the reading program in (see Module_Folders), for a test
    // program that does not lie beside it; an empty list restores the default ones.
    static void setProgramFolders(const QStringList &folders);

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
