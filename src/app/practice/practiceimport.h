#pragma once

#include "app/partcontext.h"
#include "document/sheetstate.h"
#include "practicedb/patient.h"
#include "practicedb/practiceconnection.h"

#include <QObject>

// The practice program's database as the sheet uses it (DATA_KORVANE). Created right after
// the main window, it connects and, when the patient table opens, enables the import
// command "mnu_KORVANE". The import fills the sheet's identity from the patient open in the
// practice program, after confirmation (connecting first when the database was held by
// another program at start); at close the sheet's social-security number is
// written back into that patient's row, as long as the sheet still shows that patient: the
// sheet's document holds the link a confirmed import made.
//
// The program connects once its window is on the screen, so that a database that answers
// slowly, or not at all, never keeps the window away; tests may connect at once.
enum class PracticeStart
{
    AtOnce,
    OnceDrawn,
};

class PracticeImport : public QObject
{
    Q_OBJECT

public:
    explicit PracticeImport(const PartContext &context,
                            PracticeStart start = PracticeStart::AtOnce);
    ~PracticeImport() override;

    bool isConnected() const { return m_connection.isConnected(); }
    // Not connected yet: waiting for the window to be drawn.
    bool isPending() const { return m_pending; }
    // The automatic import of the start, run once the pending connection is made.
    void importOnceConnected() { m_importWaiting = true; }
    const TPatient &patient() const { return m_patient; }

    void KORVANE_CONNECTExecute();
    // Throws Error when the database fails it; the sheet is then untouched.
    void KORVANE_MAJExecute();
    // Tells the user when the number could not be stored, offering to try again.
    void KORVANE_SAVEExecute();

private:
    // Connects; a database file gone takes the command away.
    PracticeConnection::State connectDatabase(QString *message);
    void connectOnceDrawn();
    void fillSheet(const PatientRecord &record);
    QString changedText(const IdentityLink &link) const; // what no longer shows the patient
    void storeNumber(const IdentityLink &link, const QString &number);

    const PartContext &m_context;
    PracticeConnection m_connection;
    TPatient m_patient;
    bool m_bound = false;
    bool m_pending = false;
    bool m_importWaiting = false;
};
