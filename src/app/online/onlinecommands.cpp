#include "app/online/onlinecommands.h"

#include "app/commands.h"
#include "app/dialogs/dialogs.h"
#include "app/partcontext.h"
#include "core/appinfo.h"
#include "core/error.h"
#include "core/webaddresses.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QUrl>

namespace {

// The wait cursor for as long as the window waits for the network.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so a copy would restore once too often and remove a
    // cursor set elsewhere.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

OnlineCommands::OnlineCommands(const PartContext &context)
    : QObject(context.window), m_context(context), m_http(new HttpClient(this))
{
    setObjectName(QStringLiteral("OnlineCommands"));
    m_http->setObjectName(QStringLiteral("IdHTTP1"));

    bind(Command::Rechercherunenouvelleversion1,
         &OnlineCommands::Rechercherunenouvelleversion1Click);
    // The tool bar's "Aide" button forwards to this entry.
    bind(Command::mnu_AideEnLigne, &OnlineCommands::mnu_AideEnLigneClick);
    bind(Command::rouverunacte1, &OnlineCommands::ameliActSearchTriggered);
    bind(Command::Lafeuilledesoins1, &OnlineCommands::ameliCareSheetTriggered);
    bind(Command::mnu_Notes, &OnlineCommands::mnu_NotesClick);
    bind(Command::Explorer, &OnlineCommands::ExplorerClick);
    bind(Command::Merci1, &OnlineCommands::thanksTriggered);
    bind(Command::VariablesProgramme1, &OnlineCommands::VariablesProgramme1Click);
}

void OnlineCommands::bind(Command command, void (OnlineCommands::*handler)())
{
    // Errors show their bare text, as the default error report of the program does.
    m_context.commands->bind(command, [this, handler] {
        m_context.guarded(QString(), [this, handler] { (this->*handler)(); });
    });
}

QString OnlineCommands::notesFile()
{
    return App_Folder() + QStringLiteral("_NOTES.TXT");
}

QString OnlineCommands::thanksText()
{
    return QStringLiteral(
               "Merci aux développeurs des logiciels libres sur lesquels ce programme est "
               "construit :\r\n"
               "- Qt et sa communauté : les fenêtres, les éditeurs de dates, les boutons de "
               "commandes, les champs numériques, le déplacement et le redimensionnement des "
               "champs, l'étiquette pivotante du tampon ;\r\n"
               "- libjpeg-turbo et l'Independent JPEG Group : la lecture et l'écriture des "
               "images JPEG.\r\n"
               "\r\n"
               "Tout le code de ce programme est disponible sur le site de son auteur : %1\r\n"
               "\r\n"
               "Utilisez et encouragez les logiciels libres et ouverts !")
        .arg(QStringLiteral("http://") + Web_MakerHost());
}

void OnlineCommands::Rechercherunenouvelleversion1Click()
{
    // The installed version's text and both addresses are passed in, so checkVersion itself
    // depends on no fixed server.
    checkVersion(Caption_Line(QString()), Web_DownloadPageUrl(), Web_VersionFileUrl());
}

void OnlineCommands::checkVersion(const QString &inUse, const QUrl &downloadPage,
                                  const QUrl &versionFile)
{
    QString online;
    {
        // The scope ends the wait cursor before the question is shown, and also when the fetch
        // throws, so the error box appears with the normal cursor. A failed fetch skips the
        // question altogether.
        const WaitCursor wait;
        online = Http_GetText(*m_http, versionFile, m_limits);
    }
    // Not compared: the user reads both lines and decides.
    const QString text =
        QStringLiteral("Vous utilisez la version :\r\n- %1\r\n\r\nLa dernière version en ligne "
                       "est la :\r\n- %2\r\n\r\nVoulez vous télécharger la version en ligne ?")
            .arg(inUse, online);
    // The page is opened only after a yes; nothing is downloaded here.
    if (m_context.dialogs->confirm(text))
        m_context.dialogs->openExternally(downloadPage);
}

void OnlineCommands::mnu_AideEnLigneClick()
{
    m_context.dialogs->openExternally(Web_ManualUrl());
}

void OnlineCommands::ameliActSearchTriggered()
{
    m_context.dialogs->openExternally(Web_AmeliActSearchUrl());
}

void OnlineCommands::ameliCareSheetTriggered()
{
    m_context.dialogs->openExternally(Web_AmeliCareSheetUrl());
}

void OnlineCommands::mnu_NotesClick()
{
    // Created empty when missing, so that the text editor opens a file rather than
    // failing on a missing one; an existing file is never touched.
    const QString path = notesFile();
    if (!QFile::exists(path)) {
        QFile file(path);
        const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::NewOnly;
        // Notes may speak of patients: in the user's data folder they are his alone.
        const bool made = App_FolderIsPrivate(path)
                              ? file.open(mode, QFile::ReadOwner | QFile::WriteOwner)
                              : file.open(mode);
        if (!made && !QFile::exists(path))
            throw Error(
                QStringLiteral("Impossible d'écrire dans %1").arg(QDir::toNativeSeparators(path)));
    }
    m_context.dialogs->openTextFile(path);
}

void OnlineCommands::ExplorerClick()
{
    const QString folder = m_context.paths->DOSSIER_MODELES;
    // With no models folder set there is nothing to open, and the command ends silently.
    if (folder.isEmpty())
        return;
    m_context.dialogs->openExternally(QUrl::fromLocalFile(QDir::fromNativeSeparators(folder)));
}

void OnlineCommands::thanksTriggered()
{
    m_context.dialogs->information(thanksText());
}

void OnlineCommands::VariablesProgramme1Click()
{
    // The state is read through the pointer at each click, so the box shows the current values. A
    // single arg call fills all five places, which keeps a percent sign in a path from being taken
    // for a marker.
    const PathState &paths = *m_context.paths;
    m_context.dialogs->information(
        QStringLiteral("FORM INI = %1\rIMAGE = %2\rACTE = %3\rDOSSIER MODELES = %4\rMODELE = %5\r")
            .arg(QDir::toNativeSeparators(paths.FORM_INI),
                 QDir::toNativeSeparators(paths.FORM_IMAGE), paths.ACTE_COURANT,
                 QDir::toNativeSeparators(paths.DOSSIER_MODELES), paths.NOM_MODELES));
}
