#pragma once

#include "practicedb/patient.h"
#include "practicedb/practiceconnection.h"

#include <QObject>
#include <optional>

class MainWindow;

// The practice program's database as the main window uses it (DATA_KORVANE). Created right
// after the main window, it connects and, when the patient table opens, enables the import
// command "mnu_KORVANE". It then imports the patient open in the practice program into the
// sheet, and at close writes the sheet's social-security number back into the row of the
// patient it imported.
class PracticeDatabase : public QObject
{
    Q_OBJECT

public:
    explicit PracticeDatabase(MainWindow *window);
    ~PracticeDatabase() override;

    bool isConnected() const { return m_connection.isConnected(); }
    const TPatient &patient() const { return m_patient; }

    void KORVANE_CONNECTExecute();
    // Both throw Error when the database fails them.
    void KORVANE_MAJExecute();
    void KORVANE_SAVEExecute();

private:
    void fillSheet(const PatientRecord &record);

    MainWindow *m_window;
    PracticeConnection m_connection;
    TPatient m_patient;
    // The patient whose row a confirmed import filled the sheet from: the only row the
    // write-back may change.
    std::optional<int> m_importedCode;
    bool m_bound = false;
};
