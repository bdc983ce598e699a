/*
 * Carries out the user's acts on the form image: choosing one, dropping one, taking one from the
 * file manager and opening the current one in another program. The first three meet in
 * changeImage, which checks the extension, the kind of file and the decoding before it touches the
 * panel or the settings. It then shows the picture, stores its path and runs the layout load, in
 * that order. A last command shows or hides the two tool windows together.
 */
#include "app/formimage/formimagecommands.h"

#include "app/commands.h"
#include "app/dialogs/dialogs.h"
#include "app/formimage/pictureread.h"
#include "app/layoutstore.h"
#include "app/partcontext.h"
#include "app/toolwindows/historywindow.h"
#include "app/toolwindows/optionswindow.h"
#include "core/appinfo.h"
#include "core/asciicase.h"
#include "core/ini.h"
#include "sheet/imagepanel.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

// The context is kept by reference, so it must outlive this object, which belongs to the context's
// window.
FormImageCommands::FormImageCommands(const PartContext &context, LayoutStore *layout)
    : QObject(context.window), m_context(context), m_layout(layout)
{
    setObjectName(QStringLiteral("FormImageCommands"));
    Commands *commands = context.commands;
    commands->bind(Command::form_OPEN, [this] { form_OPENExecute(); });
    commands->bind(Command::EDIT_IMAGE, [this] { EDIT_IMAGEExecute(); });
    commands->bind(Command::OPEN_CONFIG, [this] { OPEN_CONFIGExecute(); });
    connect(context.panel->image(), &FormImage::doubleClicked, this,
            &FormImageCommands::EDIT_IMAGEExecute);
}

QString FormImageCommands::pictureFilter()
{
    // A file dialog reads the patterns of a filter separated by blanks.
    return QStringLiteral("Tous (*.gif *.png *.jpg *.jpeg *.bmp *.tif *.tiff *.ico *.emf *.wmf);;"
                          "Image GIF (*.gif);;"
                          "Portable Network Graphics (*.png);;"
                          "Fichier image JPEG (*.jpg);;"
                          "Fichier image JPEG (*.jpeg);;"
                          "Bitmaps (*.bmp);;"
                          "Images TIFF (*.tif);;"
                          "Images TIFF (*.tiff);;"
                          "Icônes (*.ico);;"
                          "Métafichiers évolués (*.emf);;"
                          "Métafichiers (*.wmf)");
}

QString FormImageCommands::notAFileText(const QString &path)
{
    return QStringLiteral("Image \"%1\" illisible : ce n'est pas un fichier ordinaire")
        .arg(QDir::toNativeSeparators(path));
}

void FormImageCommands::form_OPENExecute()
{
    const QString path = m_context.dialogs->openFileName(QStringLiteral("Choisir une IMAGE JPG"),
                                                         App_Folder(), pictureFilter(), QString());
    if (path.isEmpty())
        return;
    changeImage(path);
}

// Only the first path of a drop is used; the others are ignored.
void FormImageCommands::filesDropped(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    const QString path = paths.constFirst();
    // The suffix is what follows the last dot, in any case: "scan.v2.jpg" passes, "scan.jpeg" does
    // not.
    if (Ascii_Upper(QFileInfo(path).suffix()) != QLatin1String("JPG")) {
        m_context.dialogs->information(
            QStringLiteral("On ne peut déposer que des images au format \"JPG\""));
        return;
    }
    changeImage(path);
}

void FormImageCommands::changeImage(const QString &path)
{
    // The picture is chosen by its extension, as the form images always were; Qt's image
    // plug-ins give every format they know (JPEG, PNG, GIF, BMP, TIFF, ICO, ...).
    const QString suffix = QFileInfo(path).suffix();
    // Qt lists its formats in lower case, so "Scan.JPG" is looked up as "jpg". A name without
    // extension gives an empty format, which is not in the list, and is refused.
    const QByteArray format = suffix.toLower().toLatin1();
    if (!QImageReader::supportedImageFormats().contains(format)) {
        m_context.dialogs->error(
            QStringLiteral("Extension de fichier image inconnue (.%1)").arg(suffix));
        return;
    }
    if (!QFileInfo(path).isFile()) { // a pipe would hang the open
        m_context.dialogs->error(notAFileText(path));
        return;
    }
    QImageReader reader(path, format);
    QString error;
    // A picture over 256 MiB once decoded comes back null too, with its own reason: at 32 bits a
    // pixel, 8192 × 8192 just fits and one more row does not.
    const QImage picture = ReadPicture(reader, &error);
    if (picture.isNull()) {
        m_context.dialogs->error(QStringLiteral("Image \"%1\" illisible : %2")
                                     .arg(QDir::toNativeSeparators(path), error));
        return;
    }
    // Every refusal has returned by now, so the old picture stays until a new one is ready.
    FormImage *image = m_context.panel->image();
    image->setPicture(picture);
    image->show();
    // The path is stored absolute, so that it does not depend on the working directory of a later
    // run.
    if (!m_context.guarded(QString(), [&] {
            // As the Windows program writes it; the models folder's key follows.
            Ini_WriteString(QStringLiteral("DEFAUT"), QStringLiteral("IMAGE"),
                            QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
        }))
        return;
    m_layout->load();
}

void FormImageCommands::pictureHandedOver(const QString &path)
{
    const QString form = m_context.paths->FORM_IMAGE;
    // Compared as files, not as text: another spelling of the current form's path asks nothing and
    // reloads nothing.
    if (QFileInfo(path) == QFileInfo(form))
        return;
    if (!m_context.dialogs->confirm(
            QStringLiteral("Utiliser cette image comme formulaire ?\n\n\"%1\"\n\nElle "
                           "remplacera le formulaire actuel \"%2\" ; sans cela, rien ne change.")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(form))))
        return;
    changeImage(path);
}

// The picture on the panel is not read again here after the other program has changed the file.
void FormImageCommands::EDIT_IMAGEExecute()
{
    const QString image = m_context.paths->FORM_IMAGE;
    if (QFileInfo::exists(image)) {
        if (!m_context.dialogs->openExternally(QUrl::fromLocalFile(image)))
            m_context.dialogs->information(
                QStringLiteral("Aucun programme n'est réglé sur cet ordinateur pour ouvrir "
                               "l'image \"%1\" : elle n'a pas été ouverte.\nChoisissez un "
                               "programme pour ce type d'image dans les réglages du bureau, "
                               "puis recommencez.")
                    .arg(QDir::toNativeSeparators(image)));
        return;
    }
    m_context.dialogs->information(
        QStringLiteral("Image \"%1\" non trouvée").arg(QDir::toNativeSeparators(image)));
}

void FormImageCommands::OPEN_CONFIGExecute()
{
    OptionsWindow *options = m_context.tools->options();
    if (!options)
        return;
    // isHidden tells the window's own state, whereas isVisible would also be false under a hidden
    // parent.
    options->setVisible(options->isHidden());
    // The history window follows the new state of the options rather than switching its own, so
    // the two cannot end up opposite: if it alone was showing, both show now and both hide next
    // time.
    if (HistoryWindow *history = m_context.tools->history())
        history->setVisible(!options->isHidden());
}
