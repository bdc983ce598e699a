#pragma once

#include "practicedb/patient.h"
#include "practicedb/practicetable.h"

#include <QObject>
#include <optional>

class MainWindow;

// The link to the practice program's database (DATA_KORVANE). Created right after the main
// window, it connects to the database that the practice settings file names and, when the
// patient table opens, enables the import command "mnu_KORVANE". It then imports the
// patient open in the practice program into the sheet, and at close writes the sheet's
// social-security number back into the row of the patient it imported.
class PracticeDatabase : public QObject
{
    Q_OBJECT

public:
    explicit PracticeDatabase(MainWindow *window);
    ~PracticeDatabase() override;

    bool isConnected() const;
    const TPatient &patient() const { return m_patient; }

    void KORVANE_CONNECTExecute();
    void Open_TablesExecute();
    // Both throw Error when the database fails them.
    void KORVANE_MAJExecute();
    void KORVANE_SAVEExecute();

private:
    void openConnection(const QString &path);
    void closeConnection();
    QString confirmationText() const;
    void fillSheet();

    MainWindow *m_window;
    QString m_connection; // the Qt SQL connection name, one per instance
    QString m_settingsFile;
    PracticeTable m_patients;
    PracticeTable m_pregnancies;
    TPatient m_patient;
    // The patient whose row a confirmed import filled the sheet from: the only row the
    // write-back may change.
    std::optional<int> m_importedCode;
    bool m_registered = false; // with Qt SQL, under m_connection
    bool m_bound = false;
};
