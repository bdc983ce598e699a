#include "app/layoutstore.h"

#include "app/commands.h"
#include "app/dialogs/dialogs.h"
#include "app/formimage/formimagecommands.h"
#include "app/formimage/picturepreload.h"
#include "app/formpos.h"
#include "app/lists/listbox.h"
#include "app/lists/listreadahead.h"
#include "app/partcontext.h"
#include "app/placement/freetextfield.h"
#include "app/toolwindows/historywindow.h"
#include "app/toolwindows/optionswindow.h"
#include "core/appinfo.h"
#include "core/bounds.h"
#include "core/clock.h"
#include "core/error.h"
#include "core/filereplacement.h"
#include "core/formpaths.h"
#include "core/ini.h"
#include "core/textfile.h"
#include "sheet/actvalues.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/printablefont.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <utility>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

const QString kDefautImage = QStringLiteral("feuille_de_soin_medecin.jpg");

const char *const kIdentity[] = {"NOM", "MATRICULE", "DDN", "ADRESSE"};

// Platform colour integers keep red in the low byte.
int colourToInt(const QColor &c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QColor colourFromInt(int value, const QColor &fallback)
{
    if (value < 0)
        return fallback; // a system colour: keep the present one
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Places and sizes as a file may give them, kept to a sane range.
int readCoordinate(const QString &section, const QString &key, int def, const QString &file)
{
    return Bounded_Coordinate(Ini_ReadInteger(section, key, def, file));
}

int readSize(const QString &section, const QString &key, int def, const QString &file)
{
    return Bounded_Size(Ini_ReadInteger(section, key, def, file));
}

// A field's height is this program's own key beside its place: the Windows program reads X,
// Y and Z only, and made each edit's height follow its font, where here placing sets it.
enum class Height
{
    Kept,
    Stored
};

void readPlace(QWidget *widget, const QString &section, const QString &file,
               Height height = Height::Kept)
{
    const QRect g = widget->geometry();
    const int x = readCoordinate(section, s("X"), g.x(), file);
    const int y = readCoordinate(section, s("Y"), g.y(), file);
    const int z = readSize(section, s("Z"), g.width(), file);
    const int h =
        height == Height::Stored ? readSize(section, s("H"), g.height(), file) : g.height();
    widget->setGeometry(x, y, z, h);
}

void writePlace(const QWidget *widget, const QString &section, const QString &file,
                Height height = Height::Kept)
{
    Ini_WriteInteger(section, s("X"), widget->x(), file);
    Ini_WriteInteger(section, s("Y"), widget->y(), file);
    Ini_WriteInteger(section, s("Z"), widget->width(), file);
    if (height == Height::Stored)
        Ini_WriteInteger(section, s("H"), widget->height(), file);
}

void addStyles(QFont &font, const QString &section, bool boldDefault, const QString &file)
{
    if (Ini_ReadBool(section, s("BOLD"), boldDefault, file))
        font.setBold(true);
    if (Ini_ReadBool(section, s("ITALIC"), false, file))
        font.setItalic(true);
    if (Ini_ReadBool(section, s("UNDERLINE"), false, file))
        font.setUnderline(true);
    if (Ini_ReadBool(section, s("STRIKEOUT"), false, file))
        font.setStrikeOut(true);
}

// The picture of a form file, read ahead at start when it could be.
bool readPicture(const QString &path, FormImage *image, QString *error, PicturePreload *preload)
{
    QImage picture;
    const std::optional<bool> readAhead =
        preload ? preload->take(path, &picture, error) : std::nullopt;
    if (!(readAhead ? *readAhead : ReadFormPicture(path, &picture, error)))
        return false;
    image->setPicture(picture);
    return true;
}

// The same, for a page that shows no picture: its header only. A JPEG file, named so, is
// known by its first two bytes, the test of Qt's JPEG reader, without loading that reader
// and libjpeg for it (0.2 MiB).
bool canReadPicture(const QString &path, QString *error)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.peek(2) == QByteArrayLiteral("\xFF\xD8"))
            return true;
    }
    QImageReader byExtension(path);
    if (byExtension.canRead())
        return true;
    QImageReader byContent(path);
    byContent.setDecideFormatFromContent(true);
    if (byContent.canRead())
        return true;
    *error = byContent.errorString();
    return false;
}

// Until a picture is loaded, the panel shows the built-in blank sheet.
void showBuiltInUnlessShown(FormImage *image)
{
    if (image->picture().isNull())
        image->setPicture(QImage(QStringLiteral(":/feuille_de_soin_medecin.jpg")));
}

void writeStyles(const QFont &font, const QString &section, const QString &file)
{
    Ini_WriteBool(section, s("BOLD"), font.bold(), file);
    Ini_WriteBool(section, s("ITALIC"), font.italic(), file);
    Ini_WriteBool(section, s("UNDERLINE"), font.underline(), file);
    Ini_WriteBool(section, s("STRIKEOUT"), font.strikeOut(), file);
}

} // namespace

LayoutStore::LayoutStore(const PartContext &context) : QObject(context.window), m_context(context)
{
    setObjectName(QStringLiteral("LayoutStore"));
}

void LayoutStore::load()
{
    const PartContext &w = m_context;
    const QString routine = QStringLiteral("INI_GETExecute");
    w.guarded(routine, [&w] { Form_LoadPos(w.window); });
    w.guarded(routine, [&w] {
        w.window->setWindowTitle(Caption_Line(QString()));
        if (w.writes == FileWrites::None)
            return;
        const QString failure = Version_LOG(w.window->windowTitle());
        if (!failure.isEmpty())
            w.dialogs->error(failure);
    });
    w.guarded(routine, [this] { loadPaths(); });
    w.guarded(routine, [this] { loadImage(); });
    w.guarded(routine, [&w] {
        const PathState &paths = *w.paths;
        ImagePanel *panel = w.panel;
        const QRect g = panel->geometry();
        panel->setGeometry(readCoordinate(s("IMAGE"), s("X"), g.x(), paths.FORM_INI),
                           readCoordinate(s("IMAGE"), s("Y"), g.y(), paths.FORM_INI),
                           readSize(s("IMAGE"), s("W"), g.width(), paths.FORM_INI),
                           readSize(s("IMAGE"), s("H"), g.height(), paths.FORM_INI));
        panel->image()->show();
        w.window->setWindowTitle(
            QStringLiteral("%1@%2").arg(paths.NOM_MODELES, paths.ACTE_COURANT));
        w.commands->setChecked(s("mnu_CacheImage"), false);
    });
    w.guarded(routine, [this] { loadEdits(); });
    w.guarded(routine, [this] { loadFreeFields(); });
    w.guarded(routine, [this] { loadDates(); });
    w.guarded(routine, [this] { loadStamp(); });
    w.guarded(routine, [this] { loadOriente(); });
    w.guarded(routine, [this] { loadLists(); });
    w.guarded(routine, [this] { loadValues(); });
}

namespace {

struct ConfiguredImage
{
    QString path;        // the one to use
    QString named;       // the one the settings name
    QString otherFolder; // the other application folder `named` lies in, if any
};

ConfiguredImage configuredImage()
{
    const QString setting = Ini_ReadString(s("DEFAUT"), s("IMAGE"), App_Folder() + kDefautImage);
    // Taken as a name in the application folder, it would make folders named after it.
    if (Path_IsOnWindowsDrive(setting))
        return {App_Folder() + kDefautImage, setting, QString()};
    const QString named = FormImage_FromSetting(setting, App_Folder());
    // A copied application folder still names the original's files: saving there would
    // write over the original's layout. The copy's own file of the same name is used.
    const QString other =
        Path_OtherAppFolder(named, App_Folder(), QFileInfo(Ini_FileName()).fileName());
    if (other.isEmpty())
        return {named, named, QString()};
    const QString folder = App_Folder();
    const QString inOther = QDir(other).relativeFilePath(QDir::fromNativeSeparators(named));
    // In the separator the application folder is named with: one file, one name.
    return {folder + (folder.endsWith(u'\\') ? QDir::toNativeSeparators(inOther) : inOther), named,
            other};
}

} // namespace

QString LayoutStore::configuredFormImage()
{
    return configuredImage().path;
}

void LayoutStore::loadPaths()
{
    const QString setting = Ini_ReadString(s("DEFAUT"), s("IMAGE"), QString());
    if (Path_IsOnWindowsDrive(setting)) {
        m_context.dialogs->information(
            QStringLiteral("L'image du formulaire \"%1\" est sur un lecteur Windows, que ce "
                           "système ne connaît pas.\nSorelane s'ouvre sur le formulaire intégré ; "
                           "copiez l'image sur cet ordinateur et chargez-la avec « Charger "
                           "l'image d'un formulaire » pour la retrouver.")
                .arg(setting));
    }
    ConfiguredImage image = configuredImage();
    if (!image.otherFolder.isEmpty()) {
        if (!m_started) {
            m_otherFolderImage = image.named;
            m_context.dialogs->information(
                QStringLiteral("L'image du formulaire que nomment les réglages, \"%1\", est dans "
                               "le dossier d'un autre Sorelane, \"%2\".\nCe dossier-ci prend la "
                               "sienne, \"%3\", avec sa mise en page et ses modèles ; l'autre "
                               "dossier n'est pas modifié.")
                    .arg(QDir::toNativeSeparators(image.named),
                         QDir::toNativeSeparators(image.otherFolder),
                         QDir::toNativeSeparators(image.path)));
        } else if (image.named != m_otherFolderImage) {
            image.path = image.named; // chosen by the user in this run
        }
    }
    m_started = true;
    PathState &paths = *m_context.paths;
    const QString acte = paths.ACTE_COURANT;
    paths = FormPaths(image.path, Get_UserName());
    // The act chosen for the named image's models, until one is chosen for these.
    const QString namedActe =
        image.otherFolder.isEmpty() || image.path == image.named
            ? s("CS")
            : Ini_ReadString(s("ACTE"), FormPaths(image.named, QString()).DOSSIER_MODELES, s("CS"));
    paths.ACTE_COURANT = Ini_ReadString(s("ACTE"), paths.DOSSIER_MODELES, namedActe);
    Q_UNUSED(acte);

    if (!QFileInfo(paths.DOSSIER_MODELES).isDir() && m_context.writes == FileWrites::Allowed) {
        const QString folder = QDir::toNativeSeparators(paths.DOSSIER_MODELES);
        m_context.dialogs->information(
            QStringLiteral("Création du Dossier des Modèles SORELANE en \"%1\"").arg(folder));
        if (!QDir().mkpath(paths.DOSSIER_MODELES)) {
            m_context.dialogs->information(
                QStringLiteral("Erreur de création du dossier des modèles\r\r\"%1\"").arg(folder));
        }
    }
}

void LayoutStore::loadImage()
{
    // Read ahead for the start's load only.
    PicturePreload *preload = std::exchange(m_preload, nullptr);
    PathState &paths = *m_context.paths;
    FormImage *image = m_context.panel->image();
    if (!QFileInfo::exists(paths.FORM_IMAGE)) {
        // The configured picture is gone (a share not mounted): the one at the default place
        // is used. Only when there is none is the one shown (at start-up, the built-in blank
        // sheet) written there: a picture the user keeps is never written over.
        paths.FORM_IMAGE = App_Folder() + kDefautImage;
        if (!QFileInfo::exists(paths.FORM_IMAGE)) {
            writeDefaultImage();
            return;
        }
    }
    // A pipe or a device would hold the start-up in its open.
    if (!QFileInfo(paths.FORM_IMAGE).isFile()) {
        if (m_context.use != ProgramUse::Page)
            showBuiltInUnlessShown(image);
        throw Error(FormImageCommands::notAFileText(paths.FORM_IMAGE));
    }
    QString error;
    const bool read = m_context.use == ProgramUse::Page
                          ? canReadPicture(paths.FORM_IMAGE, &error)
                          : readPicture(paths.FORM_IMAGE, image, &error, preload);
    if (!read) {
        if (m_context.use != ProgramUse::Page)
            showBuiltInUnlessShown(image);
        throw Error(QStringLiteral("Image \"%1\" illisible : %2")
                        .arg(QDir::toNativeSeparators(paths.FORM_IMAGE), error));
    }
}

void LayoutStore::writeDefaultImage()
{
    const PathState &paths = *m_context.paths;
    FormImage *image = m_context.panel->image();
    if (m_context.use != ProgramUse::Page)
        showBuiltInUnlessShown(image);
    if (m_context.writes == FileWrites::None)
        return;
    showBuiltInUnlessShown(image);
    FileReplacement file(paths.FORM_IMAGE);
    QImageWriter writer(&file, "jpg");
    writer.setQuality(90);
    if (!file.open() || !writer.write(image->picture()) || !file.commit()) {
        throw Error(file.errorText().isEmpty() ? TextFile_WriteError(paths.FORM_IMAGE)
                                               : file.errorText());
    }
}

void LayoutStore::loadEdits()
{
    const QString &file = m_context.paths->FORM_INI;
    Sheet *sheet = m_context.sheet;
    const QFont nomFont = sheet->edit(s("NOM"))->font();
    const int size =
        Bounded_FontSize(Ini_ReadInteger(s("TEXTES"), s("SIZE"), nomFont.pointSize(), file));
    const QString family = Ini_ReadString(s("TEXTES"), s("FONT"), nomFont.family(), file);
    const bool border = Ini_ReadBool(s("TEXTES"), s("ENCADRE"), true, file);
    const bool threeD = Ini_ReadBool(s("TEXTES"), s("3D"), false, file);
    for (SheetEdit *edit : sheet->edits()) {
        readPlace(edit, edit->objectName(), file, Height::Stored);
        edit->clear();
        QFont font = edit->font();
        if (size > 0)
            font.setPointSize(size);
        font.setFamily(family);
        addStyles(font, s("TEXTES"), false, file);
        edit->setFont(PrintableFont(font));
        edit->setBorder(border);
        edit->setThreeD(threeD);
    }
    SheetEdit *nom = sheet->edit(s("NOM"));
    m_context.commands->setChecked(s("mnu_Border"), nom->hasBorder());
    m_context.commands->setChecked(s("mnu_3D"), nom->threeD());
}

void LayoutStore::loadFreeFields()
{
    const QString &file = m_context.paths->FORM_INI;
    const int count = Ini_ReadInteger(s("NOUVEAUX"), s("N"), 0, file);
    for (int n = 1; n <= count; ++n) {
        const QString name = Ini_ReadString(s("NOUVEAUX"), QString::number(n), QString(), file);
        if (name.isEmpty())
            break;
        const int x = readCoordinate(name, s("X"), 100, file);
        const int y = readCoordinate(name, s("Y"), 100, file);
        const int z = readSize(name, s("Z"), 100, file);
        // A second load in the same run (another form image) finds the fields of the first:
        // they take their recorded place instead of failing as duplicates.
        if (SheetEdit *existing = m_context.sheet->edit(s("NOUVEAU_") + QString::number(n))) {
            existing->setGeometry(x, y, z, readSize(name, s("H"), existing->height(), file));
            continue;
        }
        Create_CompoEdit(m_context, n, s("NOUVEAU"), QString(), x, y, z);
        // Made with the height of its font, unless placing gave it another.
        if (SheetEdit *made = m_context.sheet->edit(s("NOUVEAU_") + QString::number(n)))
            made->resize(z, readSize(name, s("H"), made->height(), file));
    }
}

void LayoutStore::loadDates()
{
    const QString &file = m_context.paths->FORM_INI;
    for (DateEdit *date : m_context.sheet->dateEdits()) {
        readPlace(date, date->objectName(), file, Height::Stored);
        if (date->objectName() == QLatin1String("DDG"))
            date->setText(Ini_ReadString(s("DDG"), s("TEXTE"), date->text(), file));
    }
}

void LayoutStore::loadStamp()
{
    const QString &file = m_context.paths->FORM_INI;
    StampLabel *note = m_context.sheet->note();
    const QString section = s("NOTE");
    note->setVisible(Ini_ReadBool(section, s("VISIBLE"), true, file));
    QRect g = note->geometry();
    g.moveLeft(readCoordinate(section, s("X"), g.x(), file));
    g.moveTop(readCoordinate(section, s("Y"), g.y(), file));
    g.setWidth(readSize(section, s("Z"), g.width(), file));
    note->setGeometry(g);
    note->setText(Ini_ReadString(section, s("TEXTE"), note->text(), file));
    QFont font = note->font();
    addStyles(font, section, true, file);
    const int size = Bounded_FontSize(Ini_ReadInteger(section, s("SIZE"), font.pointSize(), file));
    if (size > 0)
        font.setPointSize(size);
    font.setFamily(Ini_ReadString(section, s("FONT"), font.family(), file));
    note->setFont(PrintableFont(font));
    note->setTextColor(
        colourFromInt(Ini_ReadInteger(section, s("COLOR"), colourToInt(note->textColor()), file),
                      note->textColor()));
    note->setAngle(Ini_ReadInteger(section, s("ANGLE"), 0, file));
}

void LayoutStore::loadOriente()
{
    const QString &file = m_context.paths->FORM_INI;
    AutoSizeLabel *oriente = m_context.sheet->oriente();
    const QString section = s("ORIENTE");
    oriente->setVisible(Ini_ReadBool(section, s("VISIBLE"), true, file));
    oriente->move(readCoordinate(section, s("X"), oriente->x(), file),
                  readCoordinate(section, s("Y"), oriente->y(), file));
    oriente->setText(Ini_ReadString(section, s("TEXTE"), oriente->text(), file));
}

namespace {

const struct
{
    const char *file;
    const char *list;
} kLists[] = {{"VILLES.TXT", "LISTE_VILLES"}, {"CPAMS.TXT", "Liste_CPAMS"}};

} // namespace

QStringList LayoutStore::listFiles()
{
    QStringList paths;
    for (const auto &entry : kLists)
        paths.append(App_Folder() + s(entry.file));
    return paths;
}

void LayoutStore::loadLists()
{
    // A page shows no pick list: none is made, nor read.
    for (const auto &entry : kLists) {
        if (QListWidget *list = m_context.sheet->list(s(entry.list)))
            ListBox_ReadFile(list, App_Folder() + s(entry.file), m_listsAhead);
    }
}

void LayoutStore::loadValues()
{
    Sheet *sheet = m_context.sheet;
    for (const char *key : kIdentity) {
        const QString name = s(key);
        const QString def = name == QLatin1String("NOM") ? s("TARTAMPION HUGUETTE") : QString();
        const QString value = Ini_ReadString(s("IDENTITE"), name, def);
        if (SheetEdit *edit = sheet->edit(name))
            edit->setText(value);
        else
            sheet->dateEdit(name)->setText(value);
    }
    const QString today = Today().toString(QStringLiteral("dd/MM/yyyy"));
    sheet->dateEdit(s("DATE"))->setText(today);
    sheet->dateEdit(s("DATE_ACTE"))->setText(today);

    const QString &file = m_context.paths->FORM_INI;
    for (const ActValueKey &value : ActValueKeys())
        sheet->edit(value.field)
            ->setText(Ini_ReadString(value.section, value.key, value.absent, file));
}

void LayoutStore::save()
{
    const PartContext &w = m_context;
    const PathState &paths = *w.paths;
    Sheet *sheet = w.sheet;
    if (!QFileInfo(QFileInfo(paths.FORM_INI).absolutePath()).isDir()) {
        w.dialogs->information(QStringLiteral("STOP: Fichier de sauvegarde \"%1\" Inacessible !!!")
                                   .arg(QDir::toNativeSeparators(paths.FORM_INI)));
        return;
    }
    const QString &file = paths.FORM_INI;
    m_lastSaveFileCount = 0;
    IniBatch batch;

    Ini_WriteString(s("DEFAUT"), s("IMAGE"), paths.FORM_IMAGE);
    Ini_WriteString(s("DEFAUT"), s("INI"), paths.FORM_INI);
    for (const char *key : kIdentity) {
        const QString name = s(key);
        const SheetEdit *edit = sheet->edit(name);
        Ini_WriteString(s("IDENTITE"), name, edit ? edit->text() : sheet->dateEdit(name)->text());
    }
    Ini_WriteString(s("ACTE"), paths.DOSSIER_MODELES, paths.ACTE_COURANT);

    for (const ActValueKey &value : ActValueKeys())
        Ini_WriteString(value.section, value.key, sheet->edit(value.field)->text(), file);

    const QString options = s("OPTIONS");
    Ini_WriteBool(options, s("VERROU"), w.commands->isChecked(s("mnu_VERROU")));
    if (OptionsWindow *presentation = w.tools->options()) {
        Ini_WriteBool(options, s("AFFICHE"), !presentation->isHidden());
        Ini_WriteInteger(options, s("X"), presentation->x());
        Ini_WriteInteger(options, s("Y"), presentation->y());
    }
    Ini_WriteBool(options, s("TAMPON"), !sheet->note()->isHidden());
    if (HistoryWindow *history = w.tools->history())
        Ini_WriteBool(s("HISTORIQUE"), s("AFFICHE"), !history->isHidden());

    const ImagePanel *panel = w.panel;
    Ini_WriteInteger(s("IMAGE"), s("X"), panel->x(), file);
    Ini_WriteInteger(s("IMAGE"), s("Y"), panel->y(), file);
    Ini_WriteInteger(s("IMAGE"), s("W"), panel->width(), file);
    Ini_WriteInteger(s("IMAGE"), s("H"), panel->height(), file);
    Ini_WriteBool(s("IMAGE"), s("VISIBLE"), !panel->image()->isHidden(), file);

    const QFont nomFont = sheet->edit(s("NOM"))->font();
    writeStyles(nomFont, s("TEXTES"), file);
    Ini_WriteInteger(s("TEXTES"), s("SIZE"), nomFont.pointSize(), file);
    Ini_WriteString(s("TEXTES"), s("FONT"), nomFont.family(), file);
    Ini_WriteBool(s("TEXTES"), s("ENCADRE"), w.commands->isChecked(s("mnu_Border")), file);
    Ini_WriteBool(s("TEXTES"), s("3D"), w.commands->isChecked(s("mnu_3D")), file);

    for (const DateEdit *date : sheet->dateEdits()) {
        writePlace(date, date->objectName(), file, Height::Stored);
        Ini_WriteString(date->objectName(), s("TEXTE"), date->text(), file);
    }

    const StampLabel *note = sheet->note();
    const QString noteSection = s("NOTE");
    Ini_WriteBool(noteSection, s("VISIBLE"), !note->isHidden(), file);
    writePlace(note, noteSection, file);
    Ini_WriteString(noteSection, s("TEXTE"), note->text(), file);
    writeStyles(note->font(), noteSection, file);
    Ini_WriteInteger(noteSection, s("SIZE"), note->font().pointSize(), file);
    Ini_WriteString(noteSection, s("FONT"), note->font().family(), file);
    Ini_WriteInteger(noteSection, s("COLOR"), colourToInt(note->textColor()), file);
    Ini_WriteInteger(noteSection, s("ANGLE"), note->angle(), file);

    const QLabel *oriente = sheet->oriente();
    Ini_WriteBool(s("oriente"), s("VISIBLE"), !oriente->isHidden(), file);
    Ini_WriteInteger(s("oriente"), s("X"), oriente->x(), file);
    Ini_WriteInteger(s("oriente"), s("Y"), oriente->y(), file);
    Ini_WriteString(s("oriente"), s("TEXTE"), oriente->text(), file);

    int count = 0;
    for (const SheetEdit *edit : sheet->edits()) {
        if (edit->objectName().contains(QLatin1String("NOUVEAU_")) && !edit->text().isEmpty()) {
            ++count;
            Ini_WriteInteger(s("NOUVEAUX"), s("N"), count, file);
            Ini_WriteString(s("NOUVEAUX"), QString::number(count), edit->objectName(), file);
        }
        writePlace(edit, edit->objectName(), file, Height::Stored);
    }

    batch.commit();
    m_lastSaveFileCount = batch.filesWritten();

    // The plain lists, each replaced whole.
    if (HistoryWindow *history = w.tools->history()) {
        ListBox_WriteFile(history->list(), App_Folder() + s("HISTORIQUE.TXT"));
        ++m_lastSaveFileCount;
    }
    ListBox_WriteFile(sheet->list(s("LISTE_VILLES")), App_Folder() + s("VILLES.TXT"));
    ListBox_WriteFile(sheet->list(s("Liste_CPAMS")), App_Folder() + s("CPAMS.TXT"));
    m_lastSaveFileCount += 2;
}
