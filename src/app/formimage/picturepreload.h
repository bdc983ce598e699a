// The form picture read on a worker thread while the window is being built.
#pragma once

#include <QDateTime>
#include <QFuture>
#include <QImage>
#include <QString>
#include <optional>

// Reads a form picture as the layout load reads it: by its extension, then by its content.
// False with the reader's reason when neither gives a picture.
bool ReadFormPicture(const QString &path, QImage *picture, QString *error);

// At start the picture's decoding and the building of the widgets each take a good part of
// the time to the first sight of the form, and neither needs the other: the decoding
// starts first, on another thread, and the layout load takes its result. Only a regular
// file is read ahead (a pipe could hold the thread), and the result is used only for the
// same file, unchanged since.
class PicturePreload
{
public:
    PicturePreload() = default;
    PicturePreload(const PicturePreload &) = delete;
    PicturePreload &operator=(const PicturePreload &) = delete;
    ~PicturePreload();

    void start(const QString &path);
    // What ReadFormPicture gave for `path` read ahead; nothing when that file was not read
    // ahead as it is now, and the caller reads it itself.
    std::optional<bool> take(const QString &path, QImage *picture, QString *error);

private:
    struct Result
    {
        bool read = false;
        QImage picture;
        QString error;
    };
    struct Stamp
    {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp &other) const
        {
            return size == other.size && modified == other.modified;
        }
    };
    static Stamp stampOf(const QString &path);

    QString m_path;
    Stamp m_stamp;
    QFuture<Result> m_reading;
};
