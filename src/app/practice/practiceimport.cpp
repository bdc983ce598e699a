/*
 * Links the sheet to the practice database: it connects, copies the open patient's row into the
 * sheet and later writes the social-security number back. Connecting comes first, because the
 * import command gets its handler only after an attempt that ends Open or Busy. A confirmed import
 * leaves an identity link in the sheet's document, holding the row's code and the name, birth date
 * and number as the fields show them. The save trusts nothing but that link to choose the row, so
 * connecting and importing both clear it before they go on.
 */
#include "app/practice/practiceimport.h"

#include "app/commands.h"
#include "app/dialogs/dialogs.h"
#include "app/windowstart.h"
#include "document/sheetdocument.h"
#include "practicedb/practiceerror.h"
#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QAction>
#include <QDate>
#include <QGuiApplication>
#include <QScopeGuard>

namespace {

// Shared by the binding, the disabling and the delayed run, which must all act on the same
// command.
constexpr Command kCommand = Command::mnu_KORVANE;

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

QString notStoredText(const QString &number, const QString &reason)
{
    // The two-argument arg() replaces both markers in one pass, so a "%1" inside the database's
    // own reason is left as it is.
    return QStringLiteral("Le numéro de sécurité sociale \"%1\" n'a pas été enregistré dans la "
                          "base \"KORVANE.MDB\" du cabinet.\nRaison : %2\n\nIl reste sur la "
                          "feuille de soins.")
        .arg(number, reason);
}

QString readOnlyText(const QString &number)
{
    return QStringLiteral("La base \"KORVANE.MDB\" du cabinet ne peut être que lue sur ce "
                          "système : le numéro de sécurité sociale \"%1\" n'y a pas été "
                          "enregistré.\n\nIl reste sur la feuille de soins.")
        .arg(number);
}

// `changed` is a whole clause from changedText(), such as "son nom a changé", which the sentence
// continues with "sur la feuille depuis l'import".
QString notShownText(const QString &number, const QString &patient, const QString &changed)
{
    return QStringLiteral("Le numéro de sécurité sociale \"%1\" n'est pas enregistré pour le "
                          "patient importé %2 : %3 sur la feuille depuis l'import.")
        .arg(number, patient, changed);
}

} // namespace

PracticeImport::PracticeImport(const PartContext &context, PracticeStart start)
    : QObject(context.window), m_context(context)
{
    setObjectName(QStringLiteral("DATA_KORVANE"));
    // Without a WindowStart, or with one already drawn, there is no later drawing to wait for.
    if (start == PracticeStart::AtOnce || !context.start || context.start->isDrawn()) {
        KORVANE_CONNECTExecute();
        return;
    }
    m_pending = true;
    connect(context.start, &WindowStart::drawn, this, &PracticeImport::connectOnceDrawn);
}

void PracticeImport::connectOnceDrawn()
{
    m_pending = false;
    m_context.guarded(QString(), [this] { KORVANE_CONNECTExecute(); });
    // The waiting import runs only after the connection attempt, which is what binds the command's
    // handler. The flag drops first, so one request gives one run.
    if (m_importWaiting) {
        m_importWaiting = false;
        m_context.commands->run(kCommand);
    }
}

PracticeImport::~PracticeImport() = default;

void PracticeImport::KORVANE_CONNECTExecute()
{
    // A link made through an earlier connection must not let a later save write through this one.
    m_context.sheet->document()->setIdentityLink({});
    QString message;
    PracticeConnection::State state;
    {
        // A Jet file may take the reading program up to its time limit.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor on every way out of this block, an exception included, and
        // before the error dialog below opens.
        const auto cursorBack = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        state = connectDatabase(&message);
    }
    if (!message.isEmpty())
        m_context.dialogs->error(message);
    // A database held by another program at start is connected to at the first import.
    if ((state == PracticeConnection::State::Open || state == PracticeConnection::State::Busy) &&
        !m_bound) {
        // The handler is bound once for the object's life; connecting again must not bind a second
        // one.
        m_bound = true;
        m_context.bindGuarded(kCommand, [this] { KORVANE_MAJExecute(); });
    }
}

// Shared by the start and the import. The message is left to the caller: the start shows it in a
// dialog, the import throws it as an Error.
PracticeConnection::State PracticeImport::connectDatabase(QString *message)
{
    const PracticeConnection::State state = m_connection.connect(message);
    if (state == PracticeConnection::State::FileMissing) {
        m_context.window->setWindowTitle(QStringLiteral("KORVANE.MDB non trouvé"));
        m_context.commands->get(kCommand)->setEnabled(false);
    }
    return state;
}

void PracticeImport::KORVANE_MAJExecute()
{
    if (!m_connection.isConnected()) {
        QString message;
        connectDatabase(&message);
        // Without a message the import ends quietly; in both cases the sheet and its link have not
        // been touched yet.
        if (!m_connection.isConnected()) {
            if (!message.isEmpty())
                throw Error(message);
            return;
        }
    }
    const int code = m_connection.openPatientCode();
    // Set before the question is asked, so patient() gives this code even when the user declines.
    m_patient.CODE = code;
    const PatientRecord record = m_connection.patient(code);
    if (!m_context.dialogs->confirm(confirmationText(record)))
        return;
    // The sheet is no longer the last patient's, and is this one's only once filled whole.
    SheetDocument *doc = m_context.sheet->document();
    doc->setIdentityLink({});
    fillSheet(record);
    // The link takes its texts from the document, not from the record, because filling changes
    // them: the name field joins two columns and an unreadable date becomes empty. Comparing with
    // the raw record would report a change nobody made. A row that was not found leaves no link,
    // so the save then writes nothing.
    if (record.found)
        doc->setIdentityLink({QString::number(code), doc->text(FieldId::NOM),
                              doc->text(FieldId::DDN), doc->text(FieldId::MATRICULE)});
}

void PracticeImport::fillSheet(const PatientRecord &record)
{
    Sheet *sheet = m_context.sheet;
    const QChar blank(QLatin1Char(' '));

    sheet->edit(QStringLiteral("NOM"))->setText(record.nom + blank + record.prenom);
    // The field's mask would make another date of a text that reads as none.
    const bool isDate =
        QDate::fromString(record.dateNaissance, QStringLiteral("dd/MM/yyyy")).isValid();
    // "31/02/2001" has the right shape but is no date: the field is emptied and the user told
    // below. An empty date empties the field without a message.
    sheet->dateEdit(QStringLiteral("DDN"))->setText(isDate ? record.dateNaissance : QString());
    QString number = record.numeroSecuriteSocial;
    if (number.startsWith(QLatin1Char('_'))) // the practice program's unfilled mask
        number.clear();
    sheet->edit(QStringLiteral("MATRICULE"))->setText(number);
    // The field takes the address on one line: "1 rue A\r\nBât. B" becomes "1 rue A - Bât. B".
    sheet->edit(QStringLiteral("ADRESSE"))
        ->setText(QString(record.adresse).replace(QStringLiteral("\r\n"), QStringLiteral(" - ")));
    sheet->edit(QStringLiteral("VILLE"))->setText(record.codePostal + blank + record.ville);
    // The import has no values for the insured person, and those of the previous patient must not
    // stay beside the new one.
    sheet->edit(QStringLiteral("ASSURE"))->clear();
    sheet->edit(QStringLiteral("ASSURE_MATRICULE"))->clear();
    if (!isDate && !record.dateNaissance.isEmpty())
        m_context.dialogs->information(
            QStringLiteral("La date de naissance du patient dans la base \"KORVANE.MDB\", "
                           "\"%1\", n'est pas une date : elle n'est pas reportée sur la feuille "
                           "de soins.")
                .arg(record.dateNaissance));
}

// Call it only when the sheet no longer shows the linked patient: if the name is unchanged, it
// blames the birth date without looking at the result of that comparison.
QString PracticeImport::changedText(const IdentityLink &link) const
{
    // The patient's name and birth date: emptied (Esc, "Tout effacer"), replaced by a layout
    // load or typed over for another patient, they no longer name the imported row.
    const SheetDocument *doc = m_context.sheet->document();
    const bool name = doc->text(FieldId::NOM) != link.nom;
    const bool birth = doc->text(FieldId::DDN) != link.ddn;
    if (name && birth)
        return QStringLiteral("son nom et sa date de naissance ont changé");
    return name ? QStringLiteral("son nom a changé")
                : QStringLiteral("sa date de naissance a changé");
}

void PracticeImport::KORVANE_SAVEExecute()
{
    // Only the row a confirmed import filled the sheet from may change, and only while the
    // sheet shows that patient; otherwise the sheet's number belongs to no row we know.
    SheetDocument *doc = m_context.sheet->document();
    const IdentityLink link = doc->identityLink();
    if (link.isEmpty() || !isConnected())
        return;
    const QString number = doc->text(FieldId::MATRICULE);
    const bool shown = doc->holdsLinkedPatient();
    // The sheet has left the imported patient and holds no new number, so nothing can be lost: the
    // link goes without a question.
    if (!shown && (number.isEmpty() || number == link.matricule)) {
        doc->setIdentityLink({});
        return;
    }
    // On a read-only database the user hears of it only if the number differs from the linked one;
    // an unchanged number needs no storing.
    if (!m_connection.canStoreNumber()) {
        if (number != link.matricule)
            m_context.dialogs->information(readOnlyText(number));
        return;
    }
    // A new number would be lost without a word, were it only a typo corrected in the birth
    // date: the user is told, and decides for the imported patient.
    if (!shown && m_context.dialogs->choose(notShownText(number, link.nom, changedText(link)),
                                            {QStringLiteral("Enregistrer quand même"),
                                             QStringLiteral("Fermer sans enregistrer")},
                                            1) != 0)
        return;
    // Reached when the sheet still shows the patient, or when the user chose the first answer,
    // index 0. In the first case an emptied number is written too.
    storeNumber(link, number);
}

void PracticeImport::storeNumber(const IdentityLink &link, const QString &number)
{
    const QStringList answers = {QStringLiteral("Réessayer"),
                                 QStringLiteral("Fermer sans enregistrer")};
    // Each turn is one attempt; the loop ends on success or on any answer but "Réessayer". Only a
    // PracticeError leads to the question, other exceptions pass to the caller.
    for (;;) {
        try {
            m_connection.storeNumber(link.code.toInt(), number);
            IdentityLink stored = link;
            // The link follows the row: after "A" was imported and "B" stored, a later save
            // compares the sheet with "B" and does not take it for a new number.
            stored.matricule = number;
            m_context.sheet->document()->setIdentityLink(stored);
            return;
        } catch (const PracticeError &error) {
            // The general description of the failed step stands in when the error carries no
            // reason, so the message never ends on an empty "Raison".
            const QString reason = error.reason().isEmpty() ? error.whatFailed() : error.reason();
            if (m_context.dialogs->choose(notStoredText(number, reason), answers, 0) != 0)
                return;
        }
    }
}
