#include "app/folderlock.h"

#include "app/dialogs/dialogs.h"
#include "core/ini.h"

#include <QDir>
#include <QFileInfo>

FolderLock::FolderLock(const QString &settingsFile)
    : m_fileName((settingsFile.isEmpty() ? Ini_FileName() : settingsFile) +
                 QStringLiteral(".lock")),
      m_lock(m_fileName)
{
    // The program may run for days: a lock is stale only when its program is gone.
    m_lock.setStaleLockTime(0);
}

bool FolderLock::claim(Dialogs &dialogs)
{
    if (m_lock.tryLock(0))
        return true;
    // A folder where no lock can be made (read-only) has nothing to protect: its saves fail
    // with their own messages. So too one that turned read-only under a program that has
    // ended since: its lock stays there, for no program can take it away.
    if (m_lock.error() != QLockFile::LockFailedError ||
        !QFileInfo(QFileInfo(m_fileName).absolutePath()).isWritable())
        return true;
    return dialogs.confirm(
        QStringLiteral("Sorelane est déjà ouvert sur le dossier \"%1\".\n\nSi les deux restent "
                       "ouverts, le dernier fermé enregistre sa mise en page et ses listes à la "
                       "place de celles de l'autre.\n\nContinuer quand même ?")
            .arg(QDir::toNativeSeparators(QFileInfo(m_fileName).absolutePath())));
}
