#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The damaged copies of the Jet file kept with the tests that the MDBTools library does not
// survive, as scripts/fuzz-jet found them: in the list file, each line a kind ("hang",
// "crash", "memory") and the bytes changed in the good file ("offset:hex").
struct DamagedJet
{
    QString kind;
    QByteArray bytes;
};

QList<DamagedJet> DamagedJet_Files(const QString &goodFile, const QString &listFile);
