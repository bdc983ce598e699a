/*
 * Makes writes fail for lack of room, either on a small mounted tmpfs or through the process's
 * file-size limit. The constructor tries the mount, and its result decides which way fill(),
 * release() and reason() go. A filled tmpfs gets its room back when the filler file is removed,
 * the limit when the saved values are put back.
 */
#include "fulldisk.h"

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <cerrno>

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

FullDisk::FullDisk()
{
    if (!m_dir.isValid())
        return;
#ifdef Q_OS_LINUX
    const QByteArray mountPoint = QFile::encodeName(m_dir.path());
    // SORELANE_FULLDISK=limit tries the other way where root could mount.
    m_mounted = geteuid() == 0 && qgetenv("SORELANE_FULLDISK") != "limit" &&
                ::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                        "size=1m,mode=0755") == 0;
#endif
    // Made after the mount, so that the folder lies on the tmpfs and not underneath it.
    m_folder = m_dir.path() + QStringLiteral("/home");
    m_valid = QDir().mkpath(m_folder);
}

FullDisk::~FullDisk()
{
    release();
#ifdef Q_OS_LINUX
    // Must come before m_dir is destroyed and removes the folder; MNT_DETACH works even while
    // files there are open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
#endif
}

void FullDisk::fill()
{
#ifndef Q_OS_WIN
    if (m_mounted) {
        const QByteArray filler = QFile::encodeName(m_dir.path() + QStringLiteral("/filler"));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        while (::write(fd, "x", 1) > 0) { // the last page to its end
        }
        ::close(fd);
        return;
    }
    // A second call would save the limit of 0 as the one to restore.
    if (m_limited)
        return;
    rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_savedLimit = limit.rlim_cur;
    // By default SIGXFSZ ends the process; ignored, the write fails with EFBIG instead.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, so release() can raise it again without privileges.
    limit.rlim_cur = 0;
    m_limited = setrlimit(RLIMIT_FSIZE, &limit) == 0;
#endif
}

void FullDisk::release()
{
#ifndef Q_OS_WIN
    if (m_mounted) {
        QFile::remove(m_dir.path() + QStringLiteral("/filler"));
        return;
    }
    if (!m_limited)
        return;
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_savedLimit);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_savedHandler);
    m_limited = false;
#endif
}

bool FullDisk::setReadOnly(bool readOnly)
{
#ifdef Q_OS_LINUX
    // A remount replaces the mount's flags, so the first mount's are given again.
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    return m_mounted && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                                flags, "size=1m,mode=0755") == 0;
#else
    Q_UNUSED(readOnly);
    return false;
#endif
}

QString FullDisk::reason() const
{
    return m_mounted ? WriteReason("le disque est plein", ENOSPC)
                     : WriteReason("fichier trop grand pour la taille permise", EFBIG);
}
