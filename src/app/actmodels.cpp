#include "app/actmodels.h"

#include "app/commands.h"
#include "app/dialogs.h"
#include "app/historywindow.h"
#include "app/listbox.h"
#include "app/mainwindow.h"
#include "core/asciicase.h"
#include "core/formpaths.h"
#include "core/ini.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QFileInfo>
#include <QListWidget>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

const QString kFilter = QStringLiteral("texte (*.txt);;ini (*.ini);;Tous (*.*)");

// The text entries of a model file, in the order they are written and read; the stamp's
// four entries of section NOTE follow them.
struct TextEntry
{
    const char *section;
    const char *key;
    const char *field;
    const char *def; // when the key is absent
};
const TextEntry kTexts[] = {
    {"ACTES", "ACTE_1", "ACTE_1", ""},
    {"ACTES", "ACTE_2", "ACTE_2", ""},
    {"ACTES", "ACTE_3", "ACTE_3", ""},
    {"ACTES", "ACTE_4", "ACTE_4", ""},
    {"ACTES", "CCAM_1", "CCAM_1", ""},
    {"ACTES", "CCAM_2", "CCAM_2", ""},
    {"TARIFS", "TARIF_1", "TARIF_1", ""},
    {"TARIFS", "TARIF_2", "TARIF_2", ""},
    {"TARIFS", "TARIF_3", "TARIF_3", ""},
    {"TARIFS", "TARIF_4", "TARIF_4", ""},
    {"TARIFS", "TOTAL", "MONTANT_TOTAL", ""},
    {"COCHES", "COCHE_MALADIE", "COCHE_MALADIE", "X"},
    {"COCHES", "COCHE_MATERNITE", "COCHE_MATERNITE", ""},
    {"COCHES", "COCHE_ACCES", "COCHE_ACCES", "X"},
    {"COCHES", "COCHE_NP_COMP", "COCHE_NP_COMP", ""},
    {"COCHES", "COCHE_NP_OBLIGAT", "COCHE_NP_OBLIGAT", ""},
    {"COCHES", "COCHE_ALD_0", "COCHE_ALD_0", ""},
    {"COCHES", "COCHE_ALD_1", "COCHE_ALD_1", ""},
};

// A line edit keeps 32767 characters unless told otherwise; a model's value is kept whole.
void setWholeText(SheetEdit *edit, const QString &text)
{
    if (text.size() > edit->maxLength())
        edit->setMaxLength(int(text.size()));
    edit->setText(text);
}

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

} // namespace

ActModels::ActModels(MainWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("ActModels"));
    Commands *commands = window->commands();
    commands->bind(QStringLiteral("SAVE_MODELE"),
                   [this] { m_window->guarded(QString(), [this] { SAVE_MODELEExecute(); }); });
    commands->bind(QStringLiteral("OPEN_Modele"),
                   [this] { m_window->guarded(QString(), [this] { OPEN_ModeleExecute(); }); });
}

void ActModels::ensureModelsFolder()
{
    PathState &paths = m_window->paths();
    if (paths.DOSSIER_MODELES.isEmpty())
        paths.DOSSIER_MODELES = Path_ReplaceExtension(paths.FORM_IMAGE, QString());
}

void ActModels::SAVE_MODELEExecute()
{
    ensureModelsFolder();
    const PathState &paths = m_window->paths();
    const QString file = m_window->dialogs().saveFileName(
        QStringLiteral("Enregistrer le modèle d'acte sous ..."),
        inFolder(paths.DOSSIER_MODELES, paths.ACTE_COURANT + QStringLiteral(".TXT")), kFilter,
        QStringLiteral("TXT"));
    if (file.isEmpty())
        return;
    writeModel(file);
}

void ActModels::writeModel(const QString &path)
{
    // Gathered and written once: a file that cannot be replaced stays as it was.
    IniBatch batch;
    Sheet *sheet = m_window->sheet();
    for (const TextEntry &entry : kTexts)
        Ini_WriteString(s(entry.section), s(entry.key), sheet->edit(s(entry.field))->text(), path);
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
    PathState &paths = m_window->paths();
    // The dialog opens on the file of the previous load, or in the models folder.
    QString file = m_window->dialogs().openFileName(
        QStringLiteral("Choisir un Modèle d'Acte pour ce formulaire ..."),
        m_lastPath.isEmpty() ? paths.DOSSIER_MODELES : m_lastPath, kFilter);
    if (file.isEmpty())
        return;
    // The default extension, for a name typed without one.
    if (QFileInfo(file).suffix().isEmpty() && !QFileInfo::exists(file))
        file += QStringLiteral(".TXT");
    m_lastPath = file;

    const QString act = QFileInfo(file).completeBaseName();
    paths.ACTE_COURANT = act;
    paths.NOM_MODELES = formName(paths.DOSSIER_MODELES);
    m_window->setWindowTitle(QStringLiteral("%1@%2").arg(paths.NOM_MODELES, act));

    readModel(file);

    if (HistoryWindow *history = m_window->history())
        ListBox_AddIfAbsent(history->list(), act, &m_window->dialogs());
    // A file named only ".TXT" has no act name to record.
    if (!act.isEmpty())
        Ini_WriteString(s("ACTES"), act, QFileInfo(file).absoluteFilePath());
}

void ActModels::readModel(const QString &path)
{
    Sheet *sheet = m_window->sheet();
    // Each value goes to its field at once, so the tick rules run as they are read: within
    // a pair the value read last decides.
    for (const TextEntry &entry : kTexts) {
        setWholeText(sheet->edit(s(entry.field)),
                     Ini_ReadString(s(entry.section), s(entry.key), s(entry.def), path));
    }
    StampLabel *note = sheet->note();
    const QString section = s("NOTE");
    note->setVisible(Ini_ReadBool(section, s("VISIBLE"), false, path));
    note->setText(Ini_ReadString(section, s("TEXTE"), s("DUPLICATA"), path));
    note->move(note->x(), Ini_ReadInteger(section, s("TOP"), note->y(), path));
    note->move(Ini_ReadInteger(section, s("LEFT"), note->x(), path), note->y());
}
