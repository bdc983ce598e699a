#pragma once

#include <QLockFile>
#include <QString>

class Dialogs;

// One program at a time on an application folder: both would save their layout and lists
// at close, the last over the other's. A lock file beside the settings file tells the
// second program, which goes on only if the user wants; a lock left by a program that no
// longer runs is taken over silently.
class FolderLock
{
public:
    // The lock of the folder of that settings file (default: the program's own).
    explicit FolderLock(const QString &settingsFile = QString());
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // True when this program has the folder, or the user chose to go on beside the other.
    bool claim(Dialogs &dialogs);
    bool isLocked() const { return m_lock.isLocked(); }

    QString fileName() const { return m_fileName; } // "<settings file>.lock"

private:
    QString m_fileName;
    QLockFile m_lock;
};
