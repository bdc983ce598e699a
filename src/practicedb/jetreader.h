#pragma once

// The Jet file read with the MDBTools library (libmdb) in this very process. A damaged file
// can make the library loop, crash or take all the memory: only the Jet reading program
// (sorelane_jet) calls these, never the window's process. Each opens the file afresh and
// throws PracticeError. Only for a build that found the library's header.

#include "practicedb/patientrecord.h"

#include <QString>

// Opens the file and reads its catalogue.
void JetReader_Open(const QString &path);

// Opens the patient table (throws when it fails), then the pregnancy table, whose failure
// is given in `failedWhat` and `failedReason` (left empty when it opens).
void JetReader_OpenTables(const QString &path, QString *failedWhat, QString *failedReason);

// The patient whose "CODE PATIENT" is `code`.
PatientRecord JetReader_Patient(const QString &path, int code);
