/*
 * Looks into a PDF by running poppler's tools and parsing what they give. Words come from XHTML on
 * standard output, the image count from a text listing, and pages from a PNG in a temporary
 * folder. InkBox() and InkCentre() then measure such a rendered image in pixels, while word boxes
 * and the area to render are in points.
 */
#include "pdftools.h"

#include "hosttool.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>

QList<PdfWord> PdfText::find(const QString &text) const
{
    QList<PdfWord> found;
    // The whole word must match, case included; repeated words are all returned, in the order they
    // were read.
    for (const PdfWord &word : words) {
        if (word.text == text)
            found.append(word);
    }
    return found;
}

PdfText ReadPdfText(const QString &pdf)
{
    PdfText result;
    QByteArray xhtml;
    if (!RunHostTool(QStringLiteral("pdftotext"),
                     {QStringLiteral("-bbox"), HostToolPath(pdf), QStringLiteral("-")}, &xhtml,
                     &result.error))
        return result;
    QXmlStreamReader xml(xhtml);
    while (!xml.atEnd()) {
        // Only start tags matter; each one is either a page, a word or passed over.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        auto number = [&a](const char *name) {
            return a.value(QString::fromLatin1(name)).toDouble();
        };
        if (xml.name() == QLatin1String("page")) {
            // The count doubles as the position: words are taken while it is 1, and later pages
            // are only counted.
            if (++result.pageCount == 1)
                result.pageSize = QSizeF(number("width"), number("height"));
        } else if (xml.name() == QLatin1String("word") && result.pageCount == 1) {
            const QRectF box(QPointF(number("xMin"), number("yMin")),
                             QPointF(number("xMax"), number("yMax")));
            result.words.append({xml.readElementText(), box});
        }
    }
    // Words read before the error stay in the result, so callers should look at error first.
    if (xml.hasError())
        result.error = xml.errorString();
    return result;
}

int CountPdfImages(const QString &pdf)
{
    QByteArray listing;
    QString error;
    if (!RunHostTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), HostToolPath(pdf)},
                     &listing, &error))
        return -1;
    // Two heading lines, then one line per image.
    const QList<QByteArray> lines = listing.trimmed().split('\n');
    // Five lines mean three images. Empty output still splits into one empty line, and 1 - 2 is
    // raised to 0.
    return qMax(0, int(lines.size()) - 2);
}

QImage RenderPdfPage(const QString &pdf, int dpi)
{
    QTemporaryDir dir;
    QString error;
    const QString base = dir.filePath(QStringLiteral("page"));
    if (!RunHostTool(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-gray"), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), QStringLiteral("-r"), QString::number(dpi),
                      HostToolPath(pdf), HostToolPath(base)},
                     nullptr, &error))
        return QImage();
    // The tool adds ".png" to the base name itself. The image is loaded before dir goes out of
    // scope and deletes the file.
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

QRect InkBox(const QImage &image, const QRect &region, int threshold)
{
    // Clipped to the image, so no pixel outside is read; without overlap the loops do not run and
    // the box stays empty.
    const QRect area = region & image.rect();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Uniting with the empty starting box gives the pixel itself, so the first dark pixel
            // needs no special case.
            if (qGray(image.pixel(x, y)) < threshold)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QPointF InkCentre(const QImage &image, const QRect &region)
{
    const QRect area = region & image.rect();
    double weight = 0, x = 0, y = 0;
    for (int row = area.top(); row <= area.bottom(); ++row) {
        const uchar *line = image.constScanLine(row);
        for (int col = area.left(); col <= area.right(); ++col) {
            // Takes one byte per pixel, so the image must be Grayscale8, as the render functions
            // return it; InkBox() accepts other formats.
            const int ink = 255 - line[col];
            // Near-white pixels, 247 and above, are left out, so that a large faint background
            // does not pull the centre.
            if (ink <= 8)
                continue;
            weight += ink;
            // Half a pixel is added because a pixel's middle counts: ink 255 in column 10 and 85
            // in column 11 give x = (255 * 10.5 + 85 * 11.5) / 340 = 10.75.
            x += ink * (col + 0.5);
            y += ink * (row + 0.5);
        }
    }
    return weight > 0 ? QPointF(x / weight, y / weight) : QPointF();
}

QImage RenderPdfArea(const QString &pdf, int dpi, const QRectF &area)
{
    if (area.isEmpty())
        return RenderPdfPage(pdf, dpi);
    QTemporaryDir dir;
    QString error;
    const QString base = dir.filePath(QStringLiteral("area"));
    // A point is 1/72 inch. The rectangle is rounded outwards so that no edge is cut: at 150 dpi,
    // x = 10 and width 20 span 20.83 to 62.5, which becomes x = 20 and width 43. Pixel positions
    // in the result count from this corner.
    const QRect pixels =
        QRectF(area.topLeft() * dpi / 72.0, area.size() * dpi / 72.0).toAlignedRect();
    if (!RunHostTool(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-gray"), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), QStringLiteral("-r"), QString::number(dpi),
                      QStringLiteral("-x"), QString::number(pixels.x()), QStringLiteral("-y"),
                      QString::number(pixels.y()), QStringLiteral("-W"),
                      QString::number(pixels.width()), QStringLiteral("-H"),
                      QString::number(pixels.height()), HostToolPath(pdf), HostToolPath(base)},
                     nullptr, &error))
        return QImage();
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}
