#include "core/filereplacement.h"

#include "core/appinfo.h"
#include "core/systemerror.h"
#include "core/textfile.h"

#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX

int syncData(int fd)
{
#ifdef Q_OS_LINUX
    // Leaves out metadata, such as the modification time, that is not needed to read the data
    // back.
    return ::fdatasync(fd);
#else
    return ::fsync(fd);
#endif
}

// Why the temporary file beside `path` could not be made: Qt keeps no error number, so
// look at the path ourselves.
int whyNotOpened(const QString &path, int errorAtOpen)
{
    struct stat st;
    const QByteArray file = QFile::encodeName(path);
    if (::stat(file.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (::access(file.constData(), W_OK) != 0)
            return errno;
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::stat(folder.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return errno;
    return errorAtOpen;
}

#else

// Qt keeps no error number on Windows either: what the path shows tells the same.
int whyNotOpened(const QString &path, int errorAtOpen)
{
    const QFileInfo target(path);
    if (target.isDir())
        return EISDIR;
    if (target.exists() && !target.isWritable())
        return EACCES;
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists())
        return ENOENT;
    if (!folder.isDir())
        return ENOTDIR;
    if (!folder.isWritable())
        return EACCES;
    return errorAtOpen;
}

#endif

int g_failures = 0;

QString reasonOf(int error)
{
    return error != 0 ? SystemError_Text(error)
                      : QStringLiteral("le fichier n'a pas pu être remplacé");
}

} // namespace

FileReplacement::FileReplacement(const QString &path) : m_file(path) {}

FileReplacement::~FileReplacement()
{
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool FileReplacement::open()
{
    return open(QIODevice::WriteOnly);
}

bool FileReplacement::open(OpenMode mode)
{
    if (!(mode & QIODevice::WriteOnly) || (mode & QIODevice::ReadOnly)) {
        fail(SystemError_Text(EINVAL));
        return false;
    }
    // A pipe would be replaced by a file, a device too (a link to it is followed): what the
    // user put there is not ours to replace.
    if (const int notAFile = TextFile_NotAFile(m_file.fileName())) {
        fail(SystemError_Text(notAFile));
        return false;
    }
    const bool isNew = !QFileInfo::exists(m_file.fileName());
    errno = 0;
    // Unbuffered: QSaveFile::commit() does not report a failed flush of its buffer.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail(reasonOf(whyNotOpened(m_file.fileName(), errno)));
        return false;
    }
#ifdef Q_OS_UNIX
    // A file replaced keeps its permissions; a new one in the user's data folder is his alone.
    if (isNew && App_FolderIsPrivate(m_file.fileName()))
        ::fchmod(m_file.handle(), S_IRUSR | S_IWUSR);
#else
    Q_UNUSED(isNew);
#endif
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 FileReplacement::readData(char *, qint64)
{
    return -1;
}

qint64 FileReplacement::writeData(const char *data, qint64 size)
{
    // After a failed write, further data would leave a gap in the file.
    if (!m_errorText.isEmpty())
        return -1;
#ifdef Q_OS_UNIX
    // Straight to the descriptor, to keep the system's error number.
    const int fd = m_file.handle();
    qint64 done = 0;
    // The system may take less than it is given: if 4 of 10 bytes go through, the next turn offers
    // the remaining 6.
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EINTR) {
            // A signal came before any byte was written; the same piece is tried again.
            continue;
        } else {
            // A write of 0 bytes sets no error number, so it is reported as a full disk.
            fail(reasonOf(n == 0 ? ENOSPC : errno));
            return -1;
        }
    }
    return done;
#else
    if (m_file.write(data, size) != size) {
        fail(m_file.error() == QFileDevice::ResourceError ? SystemError_Text(ENOSPC) : reasonOf(0));
        return -1;
    }
    return size;
#endif
}

bool FileReplacement::commit()
{
    if (!m_file.isOpen()) {
        // A failed open() has already left its reason; this covers a commit() without an open
        // file.
        if (m_errorText.isEmpty())
            fail(reasonOf(0));
        return false;
    }
#ifdef Q_OS_UNIX
    // Some file systems (network ones) tell of a full disk only when the data is synced.
    if (m_errorText.isEmpty() && syncData(m_file.handle()) != 0 && errno != EINVAL)
        fail(reasonOf(errno));
#endif
    QIODevice::close();
    if (!m_errorText.isEmpty()) {
        m_file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!m_file.commit()) {
        fail(reasonOf(errno));
        return false;
    }
    return true;
}

void FileReplacement::fail(const QString &reason)
{
    if (!m_errorText.isEmpty())
        return;
    m_errorText = TextFile_WriteError(m_file.fileName(), reason);
    ++g_failures;
}

int FileReplacement::failures()
{
    return g_failures;
}
