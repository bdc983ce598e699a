#pragma once

// What the Jet reading program (sorelane_jet) hands back on its output: plain JSON, one
// object, so that nothing the library made crosses the process boundary.

#include "practicedb/patientrecord.h"

#include <QByteArray>
#include <QString>

// The limits the reading program puts itself under: far more than the practice program's
// file needs, far less than a damaged file can make the library take.
constexpr qint64 JetProgram_MemoryBytes = qint64(1) << 30;
constexpr int JetProgram_CpuSeconds = 3;

struct JetReply
{
    bool patientsOpen = false; // the patient table opened (also before a later error)
    QString failedWhat;        // empty: no failure
    QString failedReason;
    PatientRecord patient;
};

QByteArray JetReply_Encode(const JetReply &reply);
// False when `bytes` is no reply of the reading program.
bool JetReply_Decode(const QByteArray &bytes, JetReply *reply);
