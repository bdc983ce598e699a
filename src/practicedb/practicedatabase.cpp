#include "practicedb/practicedatabase.h"

#include "app/commands.h"
#include "app/mainwindow.h"
#include "core/error.h"
#include "core/ini.h"
#include "practicedb/odbcconnectionstring.h"
#include "practicedb/practicefile.h"
#include "practicedb/practicesettings.h"
#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QAction>
#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kCommand = QStringLiteral("mnu_KORVANE");

const QString kPatientTable = QStringLiteral("SELECT * FROM [GLB PATIENT];");
const QString kPregnancyTable = QStringLiteral("SELECT * FROM [SA GROSSESSE];");
const QString kPatientSelect =
    QStringLiteral("SELECT [CODE PATIENT], NOM, PRENOM,[DATE NAISSANCE],[NUMERO SECURITE "
                   "SOCIAL],MEMO,[ADRESSE],[CODE POSTAL],[VILLE],[TEL DOMICILE],[TEL AUTRE] "
                   "FROM [GLB PATIENT]");
const QString kPregnancySelect = QStringLiteral(
    "SELECT [CODE PATIENT], [DATE DERNIERES REGLES], [DATE CONCEPTION] FROM [SA GROSSESSE]");
// The values are bound, never spliced into the text.
const QString kWriteBack = QStringLiteral(
    "UPDATE [GLB PATIENT] SET [NUMERO SECURITE SOCIAL] = ? WHERE [CODE PATIENT] = ?");

// SQLite keeps dates as text; the sheet's date fields want "dd/MM/yyyy".
QString dateText(const QString &text)
{
    static const QRegularExpression iso(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})([ T].*)?$"));
    const QRegularExpressionMatch match = iso.match(text);
    if (!match.hasMatch())
        return text;
    const QDate date = QDate::fromString(match.captured(1), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : text;
}

} // namespace

PracticeDatabase::PracticeDatabase(MainWindow *window)
    : QObject(window), m_window(window),
      m_connection(QStringLiteral("DATA_KORVANE-%1").arg(quintptr(this), 0, 16)),
      m_patients(m_connection), m_pregnancies(m_connection)
{
    setObjectName(QStringLiteral("DATA_KORVANE"));
    KORVANE_CONNECTExecute();
}

PracticeDatabase::~PracticeDatabase()
{
    closeConnection();
}

void PracticeDatabase::KORVANE_CONNECTExecute()
{
    try {
        m_settingsFile = Korvane_SettingsFile();
        if (m_settingsFile.isEmpty() || !QFileInfo(m_settingsFile).isFile())
            return;
        closeConnection();
        const QString path = Ini_ReadString(
            QStringLiteral("BASES"), QStringLiteral("CheminBaseEasy"), QString(), m_settingsFile);
        if (path.isEmpty())
            return;
        if (!QFileInfo(path).isFile()) {
            m_window->setWindowTitle(QStringLiteral("KORVANE.MDB non trouvé"));
            m_window->commands()->get(kCommand)->setEnabled(false);
            return;
        }
        openConnection(path);
        Open_TablesExecute();
    } catch (const std::exception &) {
        m_window->dialogs().error(QStringLiteral("Connexion à la Base \"KORVANE.MDB\" impossible"));
    }
    // Without the patient table there is nothing to import from nor to write back to.
    if (m_patients.isActive() && !m_bound) {
        m_bound = true;
        m_window->commands()->bind(
            kCommand, [this] { m_window->guarded(QString(), [this] { KORVANE_MAJExecute(); }); });
    }
}

void PracticeDatabase::openConnection(const QString &path)
{
    const PracticeFileKind kind = PracticeFile_Kind(path);
    if (kind == PracticeFileKind::Other)
        throw Error(QStringLiteral("%1 n'est pas une base de données").arg(path));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            kind == PracticeFileKind::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC"),
            m_connection);
        m_registered = true; // closeConnection() must remove it
        if (kind == PracticeFileKind::SQLite) {
            db.setDatabaseName(path);
            // The practice program may be writing: wait a little for its lock.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        } else {
            db.setDatabaseName(Odbc_JetConnectionString(Korvane_OdbcDriver(), path));
        }
        if (!db.open())
            throw Error(db.lastError().text());
    }
}

bool PracticeDatabase::isConnected() const
{
    return m_registered && QSqlDatabase::database(m_connection, false).isOpen();
}

void PracticeDatabase::closeConnection()
{
    m_patients.close();
    m_pregnancies.close();
    m_importedCode.reset();
    if (!m_registered)
        return;
    m_registered = false;
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

void PracticeDatabase::Open_TablesExecute()
{
    m_patients.open(kPatientTable);
    m_pregnancies.open(kPregnancyTable);
}

void PracticeDatabase::KORVANE_MAJExecute()
{
    const int code =
        Ini_ReadInteger(QStringLiteral("MRU"), QStringLiteral("PATIENT"), 5, m_settingsFile);
    m_patient.CODE = code;
    const QString where = QStringLiteral("WHERE([CODE PATIENT] = %1 )").arg(code);
    const QString lineBreak = QStringLiteral("\r\n");
    if (m_patients.isActive()) {
        m_patients.close();
        m_patients.open(kPatientSelect + lineBreak + where);
    }
    if (m_pregnancies.isActive()) {
        m_pregnancies.close();
        m_pregnancies.open(kPregnancySelect + lineBreak + where);
    }

    if (!m_window->dialogs().confirm(confirmationText()))
        return;
    // The sheet is no longer the last patient's, and is this one's only once filled whole.
    m_importedCode.reset();
    fillSheet();
    if (m_patients.hasRow())
        m_importedCode = code;
}

QString PracticeDatabase::confirmationText() const
{
    const QString name = m_patients.text(QStringLiteral("NOM")) + QLatin1Char(' ') +
                         m_patients.text(QStringLiteral("PRENOM"));
    return QStringList{
        QStringLiteral(
            "ATTENTION vous allez Remplacer toutes les données administratives de cette fiche"),
        QStringLiteral(
            "Par les données du patient actuellement en cours de consultation dans KORVANE"),
        QString(),
        name,
        QString(),
        QStringLiteral("Voulez vous continuer ?"),
    }
        .join(QLatin1Char('\r'));
}

void PracticeDatabase::fillSheet()
{
    Sheet *sheet = m_window->sheet();
    const PracticeTable &row = m_patients;
    const QChar blank(QLatin1Char(' '));

    sheet->edit(QStringLiteral("NOM"))
        ->setText(row.text(QStringLiteral("NOM")) + blank + row.text(QStringLiteral("PRENOM")));
    sheet->dateEdit(QStringLiteral("DDN"))
        ->setText(dateText(row.text(QStringLiteral("DATE NAISSANCE"))));
    QString number = row.text(QStringLiteral("NUMERO SECURITE SOCIAL"));
    if (number.startsWith(QLatin1Char('_'))) // the practice program's unfilled mask
        number.clear();
    sheet->edit(QStringLiteral("MATRICULE"))->setText(number);
    sheet->edit(QStringLiteral("ADRESSE"))
        ->setText(row.text(QStringLiteral("ADRESSE"))
                      .replace(QStringLiteral("\r\n"), QStringLiteral(" - ")));
    sheet->edit(QStringLiteral("VILLE"))
        ->setText(row.text(QStringLiteral("CODE POSTAL")) + blank +
                  row.text(QStringLiteral("VILLE")));
    sheet->edit(QStringLiteral("ASSURE"))->clear();
    sheet->edit(QStringLiteral("ASSURE_MATRICULE"))->clear();
}

void PracticeDatabase::KORVANE_SAVEExecute()
{
    // Only the row a confirmed import filled the sheet from may change; without one the
    // sheet's number belongs to no patient of the database.
    if (!m_importedCode || !isConnected())
        return;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.prepare(kWriteBack))
        throw Error(query.lastError().text());
    query.addBindValue(m_window->sheet()->edit(QStringLiteral("MATRICULE"))->text());
    query.addBindValue(*m_importedCode);
    if (!query.exec())
        throw Error(query.lastError().text());
}
