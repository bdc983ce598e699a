#pragma once

#include <QFile>
#include <QString>

// A folder that this process really cannot write into any more, as when a folder turns
// read-only while the program runs: mode 0555 for a plain user; for root, whom modes do
// not stop, the immutable flag. Its sub-folders stay writable. Undone when it ends.
// Windows has neither: its cases start with SKIP_WITHOUT_READ_ONLY_FOLDER().
#ifdef Q_OS_WIN
#define SKIP_WITHOUT_READ_ONLY_FOLDER() QSKIP("no folder can be made read-only on Windows")
#else
#define SKIP_WITHOUT_READ_ONLY_FOLDER() static_cast<void>(0)
#endif

class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path);
    ~ReadOnlyFolder(); // writable again
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // True when no file can be made in the folder now.
    bool isValid() const;
    void release();

private:
    QString m_path;
    bool m_immutable = false;
    bool m_moded = false;
    QFile::Permissions m_saved;
};
