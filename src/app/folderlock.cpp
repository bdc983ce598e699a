#include "app/folderlock.h"

#include "app/dialogs/dialogs.h"
#include "core/appinfo.h"
#include "core/ini.h"
#include "core/processname.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

namespace {

// The folder as the lock names it: the same folder by any path gives the same text.
QString folderOf(const QString &lockFile)
{
    const QFileInfo info(lockFile);
    const QString canonical = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::toNativeSeparators(canonical.isEmpty() ? info.absolutePath() : canonical);
}

bool sameFolder(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

bool sameExecutable(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    return QFileInfo(a).completeBaseName().compare(QFileInfo(b).completeBaseName(),
                                                   Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

bool isSorelane(const QString &executable)
{
    // Whatever the name this program was started by, and the product's own.
    return sameExecutable(executable,
                          QFileInfo(QCoreApplication::applicationFilePath()).fileName()) ||
           sameExecutable(executable, Exe_Name(false)) ||
           sameExecutable(executable, QStringLiteral("sorelane"));
}

// The lines QLockFile writes (process, executable, machine name, machine id, boot id), so
// that an earlier Sorelane reads it as its own kind, then the folder.
QByteArray lockContents(const QString &lockFile)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n' + folderOf(lockFile).toUtf8() + '\n';
}

// Whether the lock names a Sorelane that runs on this folder, or one that cannot be judged
// from here (another machine's, or a file we may not read). Anything else holds nothing.
bool holdsTheFolder(const QString &lockFile)
{
    if (!QFileInfo(lockFile).isFile())
        return false;
    QFile file(lockFile);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    const auto line = [&](int i) {
        return i < lines.size() ? lines.at(i).trimmed() : QByteArray();
    };
    bool ok = false;
    const qint64 pid = line(0).toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    const QByteArray host = line(2);
    const QByteArray machine = line(3);
    if ((!host.isEmpty() && host != QSysInfo::machineHostName().toUtf8()) ||
        (!machine.isEmpty() && machine != QSysInfo::machineUniqueId()))
        return true;
    // A process number of an earlier boot means nothing now.
    const QByteArray boot = line(4);
    if (!boot.isEmpty() && boot != QSysInfo::bootUniqueId())
        return false;
    // Written before locks named their folder: this one.
    const QString folder = QString::fromUtf8(line(5));
    if (!folder.isEmpty() && !sameFolder(folder, folderOf(lockFile)))
        return false;
    const std::optional<QString> executable = Process_ExecutableName(pid);
    return executable && (executable->isEmpty() || isSorelane(*executable));
}

// Folders alone hold nothing of anyone's: what a lock left in its place may be that.
bool holdsOnlyFolders(const QString &folder)
{
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (entry.isSymLink() || !entry.isDir())
            return false;
    }
    return true;
}

// A free name beside the lock for a folder that held someone's files.
QString asideName(const QString &lockFile)
{
    const QString base = lockFile + QStringLiteral(" (dossier mis de côté)");
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + QStringLiteral(" %1").arg(n);
    return name;
}

} // namespace

FolderLock::FolderLock(const QString &settingsFile)
    : m_fileName((settingsFile.isEmpty() ? Ini_FileName() : settingsFile) + QStringLiteral(".lock"))
{
}

FolderLock::~FolderLock()
{
    if (m_locked)
        QFile::remove(m_fileName);
}

bool FolderLock::create()
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    if (App_FolderIsPrivate(m_fileName))
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray contents = lockContents(m_fileName);
    if (file.write(contents) != contents.size() || !file.flush()) {
        file.close();
        file.remove();
        return false;
    }
    return true;
}

FolderLock::Outcome FolderLock::take()
{
    // Two programs starting at once must not both judge the same stale lock and take it:
    // the judgement and the creation are made under a short lock of their own.
    QLockFile guard(m_fileName + QStringLiteral(".rmlock"));
    const bool guarded = guard.tryLock(2000);
    if (create())
        return Outcome::Taken;
    if (!QFileInfo::exists(m_fileName) && !QFileInfo(m_fileName).isSymLink())
        return Outcome::NotPossible;
    if (!guarded || holdsTheFolder(m_fileName))
        return Outcome::Held;
    const QFileInfo stale(m_fileName);
    if (stale.isDir() && !stale.isSymLink()) {
        // Whatever a folder holds stays whole: moved aside, never deleted.
        if (holdsOnlyFolders(m_fileName)) {
            if (!QDir(m_fileName).removeRecursively())
                return Outcome::Blocked;
        } else {
            const QString aside = asideName(m_fileName);
            if (!QDir().rename(m_fileName, aside))
                return Outcome::Blocked;
            m_movedAside = aside;
        }
    } else if (!QFile::remove(m_fileName)) {
        return Outcome::Held;
    }
    return create() ? Outcome::Taken : Outcome::Held;
}

bool FolderLock::claim(Dialogs &dialogs)
{
    if (m_locked)
        return true;
    const QString folder = QFileInfo(m_fileName).absolutePath();
    switch (take()) {
    case Outcome::Taken:
        m_locked = true;
        if (!m_movedAside.isEmpty())
            dialogs.information(QStringLiteral("Un dossier occupait la place du verrou de Sorelane "
                                               ": \"%1\".\n\nIl a été renommé \"%2\", avec tout "
                                               "ce qu'il contient.")
                                    .arg(QDir::toNativeSeparators(m_fileName),
                                         QDir::toNativeSeparators(m_movedAside)));
        return true;
    case Outcome::Blocked:
        // Asking whether another Sorelane runs would be asking for ever: none does.
        dialogs.error(QStringLiteral("Un dossier occupe la place du verrou de Sorelane : \"%1\", "
                                     "et il ne peut être renommé.\n\nSorelane s'ouvre sans "
                                     "verrou : ne l'ouvrez pas une seconde fois sur ce dossier. "
                                     "Déplacez ce dossier pour que le verrou revienne.")
                          .arg(QDir::toNativeSeparators(m_fileName)));
        return true;
    case Outcome::NotPossible:
        // A folder where no lock can be made (read-only) has nothing to protect: its saves
        // fail with their own messages.
        return true;
    case Outcome::Held:
        break;
    }
    // So too one that turned read-only under a program that has ended since: its lock stays
    // there, for no program can take it away.
    if (!QFileInfo(folder).isWritable())
        return true;
    return dialogs.confirm(
        QStringLiteral("Sorelane est déjà ouvert sur le dossier \"%1\".\n\nSi les deux restent "
                       "ouverts, le dernier fermé enregistre sa mise en page et ses listes à la "
                       "place de celles de l'autre.\n\nContinuer quand même ?")
            .arg(QDir::toNativeSeparators(folder)));
}
