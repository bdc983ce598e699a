#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Reading back a PDF the program wrote, with poppler's tools (poppler-utils).

struct PdfWord
{
    QString text;
    QRectF box; // points, from the page's top-left corner
};

struct PdfText
{
    QString error; // empty when the file could be read
    int pageCount = 0;
    QSizeF pageSize; // of the first page, in points
    QList<PdfWord> words;

    QList<PdfWord> find(const QString &text) const;
};

// The words of the first page and their boxes, as `pdftotext -bbox` reads them.
PdfText ReadPdfText(const QString &pdf);
// The number of images in the file (`pdfimages -list`), -1 when it cannot be read.
int CountPdfImages(const QString &pdf);
// The first page rendered in grey at `dpi` (`pdftoppm`); a null image on failure.
QImage RenderPdfPage(const QString &pdf, int dpi);
// The smallest rectangle of dark pixels inside `region`, empty when there are none.
QRect InkBox(const QImage &image, const QRect &region, int threshold = 128);
// The centre of the ink inside `region`, each pixel weighed by its darkness, in pixels; a
// null point when there is none.
QPointF InkCentre(const QImage &image, const QRect &region);
// The first page rendered in grey at `dpi`, only the part `area` (in points from the
// page's top-left corner) when it is not empty.
QImage RenderPdfArea(const QString &pdf, int dpi, const QRectF &area);
