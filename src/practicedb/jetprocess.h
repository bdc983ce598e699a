#pragma once

// The Jet reading program (sorelane_jet) run on one request, apart from this process: a
// damaged file may make the reader (the MDBTools library, or the ODBC driver on Windows)
// loop, crash or take all the memory, which then ends that program only. It runs under a
// time and a memory limit (set by itself, or on Windows by the job this side puts it in,
// which also ends it when this side goes), and this side gives up after a while.

#include "practicedb/jetreply.h"

#include <QString>
#include <QStringList>

// How the messages name the reader that failed: "la bibliothèque MDBTools" and its
// "s'est arrêtée", or "le pilote ODBC" and "s'est arrêté".
struct JetReaderName
{
    QString who;
    QString stopped;
};

// The reply of the program to `request` (its arguments). Throws PracticeError: "le fichier ne
// répond pas" (a loop, a wait), "le fichier est endommagé" (a crash, the memory, a reply that
// is none), or the program missing or impossible to start.
JetReply JetProcess_Run(const QStringList &request, const JetReaderName &reader);

// Other folders to look for the program in (see Module_Folders), for a test program that does
// not lie beside it; an empty list restores the default ones.
void JetProcess_SetFolders(const QStringList &folders);
