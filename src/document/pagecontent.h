#pragma once

#include "document/combcells.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// The printed page of a sheet as plain values: what goes onto the pre-printed form, each
// thing in sheet pixels (96 to the inch) from the page's origin, the top-left corner of the
// window's client area. It is made once, from the window or from a document, and drawn by
// PageRenderer on any device.

// A field lays its one line of text out as the window's line edits do: the line is kept
// these many sheet pixels inside the field's text box, and a text aligned right keeps room
// for the caret beside it. Qt's line edit keeps exactly these margins inside its frame
// (fixed in Qt, not styled), so the page uses the same numbers and lands where the window
// shows the text. On paper the fields have no frame: their text box is their place.
constexpr int kFieldLineMarginX = 2; // left and right of the line
constexpr int kFieldLineMarginY = 1; // above a text aligned top, below one aligned bottom
constexpr int kFieldCaretWidth = 1;

// One text of the page.
struct PageText
{
    enum class Kind
    {
        Text,  // a text field
        Tick,  // a tick field: its mark
        Free,  // a free text field
        Date,  // a date editor's date
        Label, // a plain label, laid out as a label: unrounded, no margins
    };
    Kind kind = Kind::Text;
    QString field; // the field's name
    QString text;
    QFont font; // as the field has it; the page makes it printable
    QColor color = Qt::black;
    QRect box; // the text box: a field's place inside its frame, a label's contents
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter; // left and right as drawn
    QRect clip; // the part of the page through which it shows
    // A comb field's cells, their left sides from the page's origin: one character a cell,
    // each centred in its cell, on the field's line.
    CombCells cells;
    // Printed condensed, then smaller, rather than cut when wider than its box; `fitted`
    // tells that it was (the font is then the one it prints in).
    bool fit = false;
    bool fitted = false;

    bool isLine() const { return kind != Kind::Label; }
};

// The stamp: its text turned by its angle, centred in its box, with a frame and a shadow.
struct PageStamp
{
    QString field;
    QString text;
    int angle = 0; // degrees counter-clockwise, 0 to 359
    QFont font;
    QColor textColor = Qt::black;
    QColor fill;                           // invalid: transparent
    QColor frameColor = QColor(0, 0, 128); // invalid: no frame
    int frameRadius = 3;
    QColor shadowColor = Qt::blue;
    int shadowSize = 1; // how far up and left of the text; 0 draws none
    int spacing = 1;    // room between the text and the frame
    QRect box;
    QRect clip;
};

struct PageContent
{
    QList<PageText> texts;
    QList<PageStamp> stamps;
    // The proof only: the form picture stretched over `formBox`.
    QImage formPicture;
    QRect formBox;
    QRect formClip;

    // Adds a text that shows: an empty one or one clipped away is left out, and a long one
    // keeps only the start that its box can show; one that may be fitted is.
    void addText(PageText text);
    void addStamp(const PageStamp &stamp);
    bool hasFormPicture() const { return !formPicture.isNull(); }
};
