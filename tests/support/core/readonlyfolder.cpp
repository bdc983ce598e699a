/*
 * Takes away the right to create files in a folder and gives it back on release() or destruction.
 * The constructor picks one way, the immutable flag for root on Linux or else the mode, and two
 * booleans remember which one has to be undone.
 */
#include "readonlyfolder.h"

#include <QFile>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_LINUX
bool setImmutable(const QString &path, bool immutable)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The current flags are read first, so that only the immutable bit changes and the folder's
    // others survive.
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}
#endif

const QFile::Permissions kReadOnly = QFile::ReadOwner | QFile::ReadUser | QFile::ExeOwner |
                                     QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::ExeOther;

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &path) : m_path(path)
{
#ifdef Q_OS_LINUX
    if (::geteuid() == 0) {
        m_immutable = setImmutable(path, true);
        return;
    }
#endif
#ifndef Q_OS_WIN
    // Saved before the change, as release() puts back exactly these permissions.
    m_saved = QFile::permissions(path);
    m_moded = QFile::setPermissions(path, kReadOnly);
#endif
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    release();
}

void ReadOnlyFolder::release()
{
#ifdef Q_OS_LINUX
    if (m_immutable)
        setImmutable(m_path, false);
#endif
    if (m_moded)
        QFile::setPermissions(m_path, m_saved);
    // Cleared so that the destructor does nothing after an explicit release().
    m_immutable = m_moded = false;
}

bool ReadOnlyFolder::isValid() const
{
    if (!m_immutable && !m_moded)
        return false;
    // An accepted change is not proof enough, so a file is really created; if that succeeds it is
    // removed again.
    QFile probe(m_path + QStringLiteral("/.probe"));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    probe.remove();
    return false;
}
