/*
 * Follows the settings file to the database, picks a source by the kind of file found there, and
 * keeps that source only once its patient table is open. Later reads and writes are passed to it,
 * so connect must have succeeded first. Failures while connecting become a state and a French
 * message, whereas those of later calls reach the caller as exceptions.
 */
#include "practicedb/practiceconnection.h"

#include "core/ini.h"
#include "practicedb/jetodbcsource.h"
#include "practicedb/mdbpracticesource.h"
#include "practicedb/odbcdrivers.h"
#include "practicedb/practiceerror.h"
#include "practicedb/practicefile.h"
#include "practicedb/practicesettings.h"
#include "practicedb/sqlmodule.h"

#include <QFileInfo>

namespace {

const QString kCannotConnect = QStringLiteral("Connexion à la Base \"KORVANE.MDB\" impossible");

// The reason takes a second line only when there is one: "fichier illisible" without a reason ends
// at its full stop.
QString connectionMessage(const PracticeError &error)
{
    QString text = kCannotConnect + QStringLiteral(" : ") + error.whatFailed() + QLatin1Char('.');
    if (!error.reason().isEmpty())
        text += QStringLiteral("\nRaison : ") + error.reason();
    return text;
}

// Returns a source that is already open or throws. The patient table is not tested here but by
// openTables.
std::unique_ptr<PracticeSource> openSource(const QString &path)
{
    PracticeFileKind kind;
    try {
        kind = PracticeFile_Kind(path);
    } catch (const Error &error) {
        throw PracticeError(QStringLiteral("fichier illisible"), error.text());
    }
    if (kind == PracticeFileKind::Other)
        throw PracticeError(QStringLiteral("fichier illisible"),
                            QStringLiteral("ce n'est ni une base Jet ni une base SQLite"));
    // Any other access setting lets a Jet file fall through to the ODBC branch, which needs a
    // driver name.
    if (kind == PracticeFileKind::Jet && Korvane_JetAccess() == JetAccess::MdbTools) {
        auto source = std::make_unique<MdbPracticeSource>(path);
        source->open();
        return source;
    }
    QString driver;
    if (kind == PracticeFileKind::Jet) {
        driver = Korvane_OdbcDriver();
        if (driver.isEmpty())
            throw PracticeError(Odbc_NoDriverText(), QString());
        // The driver (Microsoft's, or MDBTools' which is libmdb underneath) reads and writes
        // the file in the Jet reading program, under its limits.
        auto source = std::make_unique<JetOdbcSource>(path, driver);
        source->open();
        return source;
    }
    // Only a kind that is neither Jet nor Other gets here, so `driver` is still empty.
    return SqlModule_OpenSource(kind, path, driver);
}

} // namespace

// Defined here, where PracticeSource is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
PracticeConnection::PracticeConnection() = default;
PracticeConnection::~PracticeConnection() = default;

PracticeConnection::State PracticeConnection::connect(QString *message)
{
    message->clear();
    // The old source goes before anything is looked up, so every early return leaves the
    // connection closed, even if it was open before.
    m_source.reset();
    m_state = State::NotUsed;
    m_settingsFile = Korvane_SettingsFile();
    if (m_settingsFile.isEmpty() || !QFileInfo(m_settingsFile).isFile())
        return m_state;
    const QString path = Ini_ReadString(QStringLiteral("BASES"), QStringLiteral("CheminBaseEasy"),
                                        QString(), m_settingsFile);
    if (path.isEmpty())
        return m_state;
    if (!QFileInfo(path).isFile())
        return m_state = State::FileMissing;

    // Declared outside the try so that it survives an exception from openTables and can still be
    // asked about its patient table. If openSource throws, it stays null and the state becomes
    // Failed.
    std::unique_ptr<PracticeSource> source;
    try {
        source = openSource(path);
        // The busy error is caught first because it also passes as a PracticeError, whose handler
        // would let it end as Failed.
        source->openTables();
    } catch (const PracticeBusyError &error) {
        *message = connectionMessage(error) +
                   QStringLiteral("\n\nL'import du patient reste possible : la connexion sera "
                                  "reprise à la prochaine demande.");
        return m_state = State::Busy;
    } catch (const PracticeError &error) {
        *message = connectionMessage(error);
    } catch (const Error &error) {
        *message = kCannotConnect + QStringLiteral("\nRaison : ") + error.text();
    }
    // Without the patient table there is nothing to import from nor to write back to.
    if (source && source->patientTableOpen()) {
        // `message` may hold text here: when only the pregnancy table failed, the state is Open
        // and the warning remains for the user.
        m_source = std::move(source);
        return m_state = State::Open;
    }
    return m_state = State::Failed;
}

int PracticeConnection::openPatientCode() const
{
    return Ini_ReadInteger(QStringLiteral("MRU"), QStringLiteral("PATIENT"), 5, m_settingsFile);
}

PatientRecord PracticeConnection::patient(int code)
{
    // The source is set only together with State::Open, so a null one means that no connection
    // succeeded.
    if (!m_source)
        throw PracticeError(QStringLiteral("Base \"KORVANE.MDB\" non connectée"), QString());
    return m_source->patient(code);
}

bool PracticeConnection::canStoreNumber() const
{
    return m_source && m_source->canStoreNumber();
}

void PracticeConnection::storeNumber(int code, const QString &number)
{
    if (!m_source)
        throw PracticeError(QStringLiteral("Base \"KORVANE.MDB\" non connectée"), QString());
    m_source->storeNumber(code, number);
}
