#include "app/formimage/picturepreload.h"

#include "app/formimage/pictureread.h"

#include <QFileInfo>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

bool ReadFormPicture(const QString &path, QImage *picture, QString *error)
{
    // By the extension, as the form images always were, so that only the plug-in of that
    // format is loaded; by the content when the extension does not fit it.
    QImageReader byExtension(path);
    *picture = ReadPicture(byExtension, error);
    if (!picture->isNull())
        return true;
    QImageReader byContent(path);
    byContent.setDecideFormatFromContent(true);
    *picture = ReadPicture(byContent, error);
    return !picture->isNull();
}

PicturePreload::~PicturePreload()
{
    // Nothing may outlive the program's objects on the other thread.
    m_reading.waitForFinished();
}

PicturePreload::Stamp PicturePreload::stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {info.size(), info.fileTime(QFileDevice::FileModificationTime)};
}

void PicturePreload::start(const QString &path)
{
    m_reading.waitForFinished();
    m_path.clear();
    const Stamp stamp = stampOf(path);
    if (stamp.size < 0)
        return;
    m_path = path;
    m_stamp = stamp;
#ifdef Q_OS_WIN
    // The format's plug-in is loaded here, on this thread, by a look at the header: one
    // first loaded by the worker kept the Windows program from ending under Wine (the
    // worker's end faults in Qt's thread-local clean-up, and the exit waits for it).
    // Elsewhere the start does not pay for it.
    QImageReader(path).canRead();
#endif
    m_reading = QtConcurrent::run([path] {
        Result result;
        result.read = ReadFormPicture(path, &result.picture, &result.error);
        return result;
    });
}

std::optional<bool> PicturePreload::take(const QString &path, QImage *picture, QString *error)
{
    if (m_path.isEmpty() || path != m_path)
        return std::nullopt;
    m_path.clear();
    const Result result = m_reading.result();
    m_reading = {};
    // Changed while it was read: read again, as without the preload.
    if (!(stampOf(path) == m_stamp))
        return std::nullopt;
    *picture = result.picture;
    *error = result.error;
    return result.read;
}
