#include "app/acts/actmodels.h"

#include "app/commands.h"
#include "app/dialogs/dialogs.h"
#include "app/lists/entrylist.h"
#include "app/partcontext.h"
#include "core/asciicase.h"
#include "core/bounds.h"
#include "core/formpaths.h"
#include "core/ini.h"
#include "document/actvalues.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

const QString kFilter = QStringLiteral("texte (*.txt);;ini (*.ini);;Tous (*.*)");

QString inFolder(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// The models folder's own name in capitals (A to Z only), a trailing separator ignored.
QString formName(QString folder)
{
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    return Ascii_Upper(QFileInfo(folder).fileName());
}

// The act table keeps the act name as a key of the settings file, where "=" ends the key
// and a line that starts with "[" or ";" is a section or a comment: such a name would
// never be found again.
bool canBeTableKey(const QString &act)
{
    qsizetype start = 0;
    while (start < act.size() && QStringView(u" \t\v\f\r\n").contains(act[start]))
        ++start;
    const QStringView key = QStringView(act).sliced(start);
    return !key.contains(u'=') && !key.startsWith(u'[') && !key.startsWith(u';');
}

const QString kKeyRule =
    QStringLiteral("un nom d'acte ne doit ni contenir \"=\" ni commencer par \"[\" ou \";\".");

} // namespace

ActModels::ActModels(const PartContext &context)
    : QObject(context.window), m_context(context), m_shortcuts(new EntryList(this))
{
    setObjectName(QStringLiteral("ActModels"));
    Commands *commands = context.commands;
    commands->bind(Command::SAVE_MODELE,
                   [this] { m_context.guarded(QString(), [this] { SAVE_MODELEExecute(); }); });
    commands->bind(Command::OPEN_Modele,
                   [this] { m_context.guarded(QString(), [this] { OPEN_ModeleExecute(); }); });
}

void ActModels::ensureModelsFolder()
{
    PathState &paths = *m_context.paths;
    if (paths.DOSSIER_MODELES.isEmpty())
        paths.DOSSIER_MODELES = Path_ReplaceExtension(paths.FORM_IMAGE, QString());
}

void ActModels::SAVE_MODELEExecute()
{
    ensureModelsFolder();
    const PathState &paths = *m_context.paths;
    const QString file = m_context.dialogs->saveFileName(
        QStringLiteral("Enregistrer le modèle d'acte sous ..."),
        inFolder(paths.DOSSIER_MODELES, paths.ACTE_COURANT + QStringLiteral(".TXT")), kFilter,
        QStringLiteral("TXT"));
    if (file.isEmpty())
        return;
    const QString act = QFileInfo(file).completeBaseName();
    if (!canBeTableKey(act)) {
        m_context.dialogs->error(
            QStringLiteral("Le modèle \"%1\" n'a pas été enregistré : ").arg(act) + kKeyRule);
        return;
    }
    writeModel(file);
}

void ActModels::writeModel(const QString &path)
{
    // Gathered and written once: a file that cannot be replaced stays as it was.
    IniBatch batch;
    Sheet *sheet = m_context.sheet;
    // The stamp's entries of section NOTE follow the act values.
    for (const ActValueKey &entry : ActValueKeys())
        Ini_WriteString(entry.section, entry.key, sheet->edit(entry.field)->text(), path);
    const StampLabel *note = sheet->note();
    const QString section = s("NOTE");
    Ini_WriteBool(section, s("VISIBLE"), !note->isHidden(), path);
    Ini_WriteString(section, s("TEXTE"), note->text(), path);
    Ini_WriteInteger(section, s("TOP"), note->y(), path);
    Ini_WriteInteger(section, s("LEFT"), note->x(), path);
    batch.commit();
}

void ActModels::OPEN_ModeleExecute()
{
    ensureModelsFolder();
    PathState &paths = *m_context.paths;
    // The dialog opens on the file of the previous load, or in the models folder.
    QString file = m_context.dialogs->openFileName(
        QStringLiteral("Choisir un Modèle d'Acte pour ce formulaire ..."),
        m_lastPath.isEmpty() ? paths.DOSSIER_MODELES : m_lastPath, kFilter, QStringLiteral("TXT"));
    if (file.isEmpty())
        return;
    // The default extension, for a name typed without one.
    if (QFileInfo(file).suffix().isEmpty() && !QFileInfo::exists(file))
        file += QStringLiteral(".TXT");
    m_lastPath = file;

    const QString act = QFileInfo(file).completeBaseName();
    paths.ACTE_COURANT = act;
    paths.NOM_MODELES = formName(paths.DOSSIER_MODELES);
    m_context.window->setWindowTitle(QStringLiteral("%1@%2").arg(paths.NOM_MODELES, act));

    readModel(file);

    if (!canBeTableKey(act)) {
        m_context.dialogs->information(
            QStringLiteral("Le modèle \"%1\" est chargé, mais n'est pas ajouté aux "
                           "\"Raccourcis\" : ")
                .arg(act) +
            kKeyRule);
        return;
    }
    // The shortcuts are read from their file when their window is made, and a page run has
    // none: the window is asked for first, so that the act joins the list as read.
    if (m_context.tools->history())
        m_shortcuts->addIfAbsent(act, m_context.dialogs);
    // A file named only ".TXT" has no act name to record.
    if (!act.isEmpty())
        Ini_WriteString(s("ACTES"), act,
                        QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

void ActModels::readModel(const QString &path)
{
    Sheet *sheet = m_context.sheet;
    // Each value goes to its field at once, so the tick rules run as they are read: within
    // a pair the value read last decides.
    for (const ActValueKey &entry : ActValueKeys()) {
        sheet->edit(entry.field)
            ->setText(Ini_ReadString(entry.section, entry.key, entry.absent, path));
    }
    StampLabel *note = sheet->note();
    const QString section = s("NOTE");
    note->setVisible(Ini_ReadBool(section, s("VISIBLE"), false, path));
    note->setText(Ini_ReadString(section, s("TEXTE"), s("DUPLICATA"), path));
    note->move(note->x(), Bounded_Coordinate(Ini_ReadInteger(section, s("TOP"), note->y(), path)));
    note->move(Bounded_Coordinate(Ini_ReadInteger(section, s("LEFT"), note->x(), path)), note->y());
}
