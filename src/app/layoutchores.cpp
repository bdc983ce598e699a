#include "app/layoutchores.h"

#include "app/commands.h"
#include "app/dialogs/dialogs.h"
#include "app/formimage/formimagecommands.h"
#include "app/formimage/picturepreload.h"
#include "app/formpos.h"
#include "app/lists/entrylist.h"
#include "app/lists/listbox.h"
#include "app/lists/listreadahead.h"
#include "core/appinfo.h"
#include "core/error.h"
#include "core/filereplacement.h"
#include "core/formpaths.h"
#include "core/ini.h"
#include "core/textfile.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QListView>
#include <utility>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

const QString kDefautImage = QStringLiteral("feuille_de_soin_medecin.jpg");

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

} // namespace

LayoutChores::LayoutChores(const PartContext &context) : m_context(context) {}

void LayoutChores::restoreWindowPlace()
{
    Form_LoadPos(m_context.window);
}

void LayoutChores::writeCaptionAndVersion()
{
    const PartContext &w = m_context;
    w.window->setWindowTitle(Caption_Line(QString()));
    if (w.writes == FileWrites::None)
        return;
    const QString failure = Version_LOG(w.window->windowTitle());
    if (!failure.isEmpty())
        w.dialogs->error(failure);
}

void LayoutChores::showForm()
{
    const PartContext &w = m_context;
    w.panel->image()->show();
    w.window->setWindowTitle(
        QStringLiteral("%1@%2").arg(w.paths->NOM_MODELES, w.paths->ACTE_COURANT));
    w.commands->setChecked(Command::mnu_CacheImage, false);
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

QString LayoutChores::configuredFormImage()
{
    return configuredImage().path;
}

void LayoutChores::loadPaths()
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

void LayoutChores::loadImage()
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

void LayoutChores::writeDefaultImage()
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

namespace {

const struct
{
    const char *file;
    const char *list;
} kLists[] = {{"VILLES.TXT", "LISTE_VILLES"}, {"CPAMS.TXT", "Liste_CPAMS"}};

} // namespace

QStringList LayoutChores::listFiles()
{
    QStringList paths;
    for (const auto &entry : kLists)
        paths.append(App_Folder() + s(entry.file));
    return paths;
}

void LayoutChores::loadLists()
{
    // A page shows no pick list: none is made, nor read.
    for (const auto &entry : kLists) {
        if (QListView *list = m_context.sheet->list(s(entry.list)))
            ListBox_Entries(list)->readFile(App_Folder() + s(entry.file), m_listsAhead);
    }
}
