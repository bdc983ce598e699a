#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPicture>
#include <QPointF>
#include <QRect>
#include <QString>

class QLabel;
class QPainter;
class QWidget;
class Sheet;

// What goes onto the pre-printed form: the texts of the sheet fields that show, each where
// the window draws it, and the stamp and "orienté" labels when they show. Never the form
// image, frames, date buttons or pop-up lists.
//
// The page is taken from the window once, in client-area coordinates (the scrolled
// content, so scrolling does not matter), and can then be drawn on any number of devices.
class SheetPage
{
public:
    // Reads the sheet as it shows now. `client` is the widget whose top-left corner is the
    // page's origin: the client area's content, which carries the image panel.
    static SheetPage capture(const Sheet &sheet, const QWidget *client);

    // Draws the page with the painter's origin at the top-left corner of the printable
    // area, one window pixel as 1/96 inch of the painter's device.
    void paint(QPainter &painter) const;

    int textCount() const { return int(m_texts.size()); }

private:
    // One line of text: where its baseline starts, in window pixels, and the part of the
    // window through which it shows.
    struct Text
    {
        QString text;
        QFont font;
        QColor color;
        QPointF origin;
        QRect clip;
    };
    // A label drawn by its own code, recorded as vector commands.
    struct Drawing
    {
        QPicture picture;
        QPoint at;
        QRect clip;
    };

    void addLabel(const QLabel *label, const QWidget *client);
    void addText(const QString &text, const QFont &font, const QColor &color, const QPoint &origin,
                 const QRect &clip);

    QList<Text> m_texts;
    QList<Drawing> m_drawings;
};
