#include "app/formimage/pictureread.h"

#include <QImageReader>
#include <QPixelFormat>

namespace {

// An A4 page scanned at 600 dpi, 4961 × 7016 pixels, takes 133 MiB decoded, just above Qt's
// own bound of 128 MiB. Twice that leaves room for a larger scanned page and still refuses
// a header of an absurd size before any memory is taken for it.
constexpr int kPictureLimitMiB = 256;

void allowScannedPages()
{
    // Qt's bound is one for the whole program; set once, whatever thread reads first.
    static const bool set = [] {
        QImageReader::setAllocationLimit(kPictureLimitMiB);
        return true;
    }();
    Q_UNUSED(set);
}

} // namespace

QImage ReadPicture(QImageReader &reader, QString *error)
{
    allowScannedPages();
    const QSize size = reader.size();
    if (size.isValid()) {
        const QImage::Format format = reader.imageFormat();
        const qint64 depth =
            format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
        const qint64 bytes = qint64(size.width()) * size.height() * depth / 8;
        if (bytes > qint64(kPictureLimitMiB) * 1024 * 1024) {
            *error = QStringLiteral("image de %1 × %2 pixels, trop grande pour une page")
                         .arg(size.width())
                         .arg(size.height());
            return {};
        }
    }
    const QImage picture = reader.read();
    if (picture.isNull())
        *error = reader.errorString();
    return picture;
}
