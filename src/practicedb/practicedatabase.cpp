/*
 * Ties the practice database to the main window: the constructor connects at once, the bound
 * command imports a patient into the sheet, and KORVANE_SAVEExecute() writes the number back.
 * m_importedCode links the last two. It is set only once a confirmed import has filled the sheet
 * from an existing row, and a reconnect or a newly confirmed import clears it first; while it is
 * empty nothing is written.
 */
#include "practicedb/practicedatabase.h"

#include "app/commands.h"
#include "app/mainwindow.h"
#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QAction>

namespace {

const QString kCommand = QStringLiteral("mnu_KORVANE");

QString confirmationText(const PatientRecord &record)
{
    return QStringList{
        QStringLiteral(
            "ATTENTION vous allez Remplacer toutes les données administratives de cette fiche"),
        QStringLiteral(
            "Par les données du patient actuellement en cours de consultation dans KORVANE"),
        QString(),
        record.nom + QLatin1Char(' ') + record.prenom,
        QString(),
        QStringLiteral("Voulez vous continuer ?"),
    }
        .join(QLatin1Char('\r'));
}

} // namespace

PracticeDatabase::PracticeDatabase(MainWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("DATA_KORVANE"));
    KORVANE_CONNECTExecute();
}

PracticeDatabase::~PracticeDatabase() = default;

void PracticeDatabase::KORVANE_CONNECTExecute()
{
    // A reconnect may reach another database, where the same code can belong to someone else.
    m_importedCode.reset();
    QString message;
    if (m_connection.connect(&message) == PracticeConnection::State::FileMissing) {
        m_window->setWindowTitle(QStringLiteral("KORVANE.MDB non trouvé"));
        m_window->commands()->get(kCommand)->setEnabled(false);
        return;
    }
    // A message can come with an open connection, when only the pregnancy table failed; the
    // command is then still bound below.
    if (!message.isEmpty())
        m_window->dialogs().error(message);
    // m_bound keeps a second successful connect from binding the command again.
    if (m_connection.isConnected() && !m_bound) {
        m_bound = true;
        m_window->commands()->bind(
            kCommand, [this] { m_window->guarded(QString(), [this] { KORVANE_MAJExecute(); }); });
    }
}

void PracticeDatabase::KORVANE_MAJExecute()
{
    // Read at each import, since the practice program may have moved to another patient after the
    // connect.
    const int code = m_connection.openPatientCode();
    m_patient.CODE = code;
    const PatientRecord record = m_connection.patient(code);
    // Refusing leaves the sheet and m_importedCode as they were, so the earlier patient can still
    // be written back; m_patient already holds the new code.
    if (!m_window->dialogs().confirm(confirmationText(record)))
        return;
    // The sheet is no longer the last patient's, and is this one's only once filled whole.
    m_importedCode.reset();
    fillSheet(record);
    // An unknown code gives an empty record, which blanks the fields without naming a row to write
    // to.
    if (record.found)
        m_importedCode = code;
}

void PracticeDatabase::fillSheet(const PatientRecord &record)
{
    Sheet *sheet = m_window->sheet();
    const QChar blank(QLatin1Char(' '));

    sheet->edit(QStringLiteral("NOM"))->setText(record.nom + blank + record.prenom);
    sheet->dateEdit(QStringLiteral("DDN"))->setText(record.dateNaissance);
    QString number = record.numeroSecuriteSocial;
    if (number.startsWith(QLatin1Char('_'))) // the practice program's unfilled mask
        number.clear();
    sheet->edit(QStringLiteral("MATRICULE"))->setText(number);
    // The address is put on one line: "A", CR LF, "B" becomes "A - B".
    sheet->edit(QStringLiteral("ADRESSE"))
        ->setText(QString(record.adresse).replace(QStringLiteral("\r\n"), QStringLiteral(" - ")));
    sheet->edit(QStringLiteral("VILLE"))->setText(record.codePostal + blank + record.ville);
    // The record has nothing for these two, and the values of the sheet's former patient must not
    // stay.
    sheet->edit(QStringLiteral("ASSURE"))->clear();
    sheet->edit(QStringLiteral("ASSURE_MATRICULE"))->clear();
}

void PracticeDatabase::KORVANE_SAVEExecute()
{
    // Only the row a confirmed import filled the sheet from may change; without one the
    // sheet's number belongs to no patient of the database.
    if (!m_importedCode || !isConnected())
        return;
    m_connection.storeNumber(*m_importedCode,
                             m_window->sheet()->edit(QStringLiteral("MATRICULE"))->text());
}
