#pragma once

#include "app/print/printercorrection.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPicture>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

class FormImage;
class QLabel;
class QPaintDevice;
class QPainter;
class QWidget;
class Sheet;

// How the page meets the paper: where the painter's origin lies on the paper (the top-left
// corner of the printable area) and the correction of the printer.
struct PagePlacement
{
    QPointF origin; // points from the paper's top-left corner
    PrinterCorrection correction;
};

// What goes onto the pre-printed form: the texts of the sheet fields that show, each where
// the window draws it, and the stamp and "orienté" labels when they show. Never frames,
// date buttons or pop-up lists; the form image only on a proof.
//
// The page is taken from the window once, in client-area coordinates (the scrolled
// content, so scrolling does not matter), and can then be drawn on any number of devices.
// Every measure of a text on the page comes from the device's own font, never from the
// screen's: the page is the same whatever screen the program runs on.
class SheetPage
{
public:
    // Reads the sheet as it shows now. `client` is the widget whose top-left corner is the
    // page's origin: the client area's content, which carries the image panel.
    static SheetPage capture(const Sheet &sheet, const QWidget *client);

    // Puts the form image under the texts where the window shows it, scaled as the texts
    // are placed: the proof on plain paper.
    void addFormImage(const FormImage *image, const QWidget *client);
    bool hasFormImage() const { return !m_form.isNull(); }

    // Draws the page with the painter's origin at the top-left corner of the printable
    // area, one window pixel as 1/96 inch of the painter's device, corrected for the
    // printer as `placement` says.
    void paint(QPainter &painter, const PagePlacement &placement = {}) const;

    // Where one text lands on the page of a device, for the warnings before printing.
    struct PlacedText
    {
        QString field;
        QString text;
        bool cut = false; // wider than its box: only its start prints
        QRectF ink;       // device pixels from the painter's origin, correction included
    };
    QList<PlacedText> placedTexts(const QPaintDevice *device,
                                  const PagePlacement &placement = {}) const;

    int textCount() const { return int(m_texts.size()); }

private:
    // One line of text, laid out on the device as the widget lays it out on the screen.
    struct Text
    {
        QString field;
        QString text;
        QFont font;
        QColor color;
        QRect area; // window pixels: the text area of the line edit or label
        Qt::Alignment alignment;
        QRect clip; // the part of the window through which it shows
        bool lineEdit = true;
    };
    // A text laid out on a device: in window pixels but the clip, in device pixels, all
    // before the correction.
    struct Laid
    {
        QPointF baseline;
        qreal width = 0;
        qreal ascent = 0;
        qreal descent = 0;
        QRectF clip;
        bool cut = false;
    };
    // A label drawn by its own code, recorded as vector commands.
    struct Drawing
    {
        QString field;
        QPicture picture;
        QPoint at;
        QRect clip;
    };

    static Laid layOut(const Text &text, const QPaintDevice *device);
    void addLabel(const QLabel *label, const QWidget *client);
    void addText(const Text &text);

    QList<Text> m_texts;
    QList<Drawing> m_drawings;
    QImage m_form;
    QRect m_formRect;
    QRect m_formClip;
};
