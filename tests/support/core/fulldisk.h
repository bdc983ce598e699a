#pragma once

#include <QString>
#include <QTemporaryDir>

// A real file system without room, for the full-disk tests. As root, a 1 MiB tmpfs is
// mounted over a temporary folder and filled up; where no file system can be mounted, a
// file-size limit of 0 (RLIMIT_FSIZE, SIGXFSZ ignored, inherited by child processes) makes
// every write of data fail in the same place. Either way writes really fail in the kernel.
// Windows has neither: its cases start with SKIP_WITHOUT_FULL_DISK() and stay Linux's.
#ifdef Q_OS_WIN
#define SKIP_WITHOUT_FULL_DISK() QSKIP("no full file system can be made on Windows")
#else
#define SKIP_WITHOUT_FULL_DISK() static_cast<void>(0)
#endif

class FullDisk
{
public:
    FullDisk();
    ~FullDisk(); // room again, unmounted
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isValid() const { return m_valid; }
    bool isTmpfs() const { return m_mounted; }
    // An empty folder on that file system; files put there before fill() stay readable.
    QString path() const { return m_folder; }
    QString file(const QString &name) const { return m_folder + u'/' + name; }

    void fill();    // from now on no data can be written
    void release(); // room again
    // The tmpfs only: mounted read-only, or writable again.
    bool setReadOnly(bool readOnly);
    // What the messages say of such a disk: " : " and the French reason.
    QString reason() const;

private:
    QTemporaryDir m_dir;
    QString m_folder;
    bool m_valid = false;
    bool m_mounted = false;
    bool m_limited = false;
    unsigned long long m_savedLimit = 0;
    void (*m_savedHandler)(int) = nullptr;
};
