#pragma once

#include "document/pagecontent.h"
#include "document/printercorrection.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

class QPaintDevice;
class QPainter;

// How the page meets the paper: where the painter's origin lies on the paper (the top-left
// corner of the printable area) and the correction of the printer.
struct PagePlacement
{
    QPointF origin; // points from the paper's top-left corner
    PrinterCorrection correction;
};

// Where one text lands on the page of a device, for the warnings before printing.
struct PlacedText
{
    QString field;
    QString text;
    bool cut = false;    // wider than its box: only its start prints
    bool fitted = false; // condensed or made smaller to fit its box
    QRectF ink;          // device pixels from the painter's origin, correction included
};

// Draws a PageContent on any painter: the printer, a PDF file, the preview. One sheet pixel
// is 1/96 inch of the device. Every measure of a text comes from the device's own font,
// never from a screen's, so the page is the same whatever screen the program runs on.
class PageRenderer
{
public:
    explicit PageRenderer(const PageContent &content) : m_content(content) {}

    // Draws the page with the painter's origin at the top-left corner of the printable
    // area, corrected for the printer as `placement` says.
    void paint(QPainter &painter, const PagePlacement &placement = {}) const;
    QList<PlacedText> placedTexts(const QPaintDevice *device,
                                  const PagePlacement &placement = {}) const;

    // One text laid out on `device` (none: at 96 per inch), in sheet pixels.
    struct Line
    {
        QPointF baseline; // where the text starts
        qreal width = 0;
        qreal ascent = 0;
        qreal descent = 0;
        bool cut = false; // runs past its box
    };
    static Line layOut(const PageText &text, const QPaintDevice *device = nullptr);

    // A comb field's characters that print, each where it starts, in sheet pixels.
    struct Glyph
    {
        QString character;
        QPointF baseline;
        qreal width = 0;
    };
    static QList<Glyph> combGlyphs(const PageText &text, const Line &laid);

    // The stamp drawn in its box, the painter in sheet pixels: the window's stamp is drawn
    // by this too.
    static void paintStamp(QPainter &painter, const PageStamp &stamp);
    // The size of the stamp's text before it is turned.
    static QSizeF stampTextSize(const QFont &font, const QString &text);
    // The box that fits the stamp's turned text, its frame and its shadow.
    static QSize stampSize(const PageStamp &stamp);

private:
    const PageContent &m_content;
};
