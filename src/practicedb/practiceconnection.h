#pragma once

#include "practicedb/patientrecord.h"

#include <QString>
#include <memory>

class PracticeSource;

// The link to the practice program's database: finds the database that the practice
// settings file names and opens it (an SQLite file, or a Jet file through ODBC or the
// MDBTools library), reads the patient open in the practice program, and stores a
// social-security number into a patient's row. Knows nothing of the sheet.
class PracticeConnection
{
public:
    enum class State
    {
        NotUsed,     // no practice settings file, or it names no database
        FileMissing, // the database it names is not there
        Failed,      // the database could not be opened, or its patient table not read
        Busy,        // another program holds the file: connecting later may work
        Open,
    };

    PracticeConnection();
    ~PracticeConnection();
    PracticeConnection(const PracticeConnection &) = delete;
    PracticeConnection &operator=(const PracticeConnection &) = delete;

    // Connects (again) and opens the two tables. With Failed and Busy, and with Open when the
    // pregnancy table failed, `message` is the French text for the user, naming the cause.
    State connect(QString *message);
    State state() const { return m_state; }
    bool isConnected() const { return m_state == State::Open; }

    // The patient open in the practice program: [MRU] PATIENT, 5 when absent.
    int openPatientCode() const;
    // Reads the patient afresh. Throws PracticeError.
    PatientRecord patient(int code);

    // False for a database that can only be read here.
    bool canStoreNumber() const;
    // Throws PracticeError, whose reason() is the driver's.
    void storeNumber(int code, const QString &number);

private:
    State m_state = State::NotUsed;
    QString m_settingsFile;
    std::unique_ptr<PracticeSource> m_source;
};
