#pragma once

#include <QImage>
#include <QList>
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
