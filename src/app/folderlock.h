#pragma once

#include <QString>

class Dialogs;

// One program at a time on an application folder: both would save their layout and lists
// at close, the last over the other's. A lock file beside the settings file names the
// program that holds the folder (its process, executable, machine and folder) and tells a
// second program, which goes on only if the user wants. A lock that names no live Sorelane
// on this folder (left empty by a power cut, of a program gone, of a folder copied with
// it) is taken over silently; a folder in its place that holds files is renamed beside it,
// and the user told where.
class FolderLock
{
public:
    // The lock of the folder of that settings file (default: the program's own).
    explicit FolderLock(const QString &settingsFile = QString());
    ~FolderLock(); // gives the folder back
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // True when this program has the folder, or the user chose to go on beside the other.
    bool claim(Dialogs &dialogs);
    bool isLocked() const { return m_locked; }

    QString fileName() const { return m_fileName; } // "<settings file>.lock"

private:
    enum class Outcome
    {
        Taken,
        Held,        // by a live Sorelane on this folder, or one that cannot be judged
        NotPossible, // no lock can be made here
        Blocked,     // a folder of someone's files in its place, which cannot be moved aside
    };
    Outcome take();
    bool create();

    QString m_fileName;
    bool m_locked = false;
    QString m_movedAside; // where such a folder went
};
