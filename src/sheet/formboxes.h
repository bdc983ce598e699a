// The boxes printed on a form, found in its image: closed frames of dark lines and comb boxes.
#pragma once

#include <QList>
#include <QRect>

#include <atomic>
#include <chrono>

class QImage;

// A box of a form image, in image pixels. On a slightly rotated scan each side is measured at
// its middle, so the rectangle is the box turned straight about its centre.
struct FormBox
{
    QRect rect;          // outer bounds of its frame lines
    int lineWidth = 1;   // its thickest frame line
    QList<int> dividers; // comb box: the columns of the lines between its cells, left to right

    bool isComb() const { return !dividers.isEmpty(); }
    // Within the frame lines.
    QRect inside() const;
    // A comb box's cells, each with the lines around it; none for a plain box.
    QList<QRect> cells() const;
};

// How a search of the boxes ended: it gives up on a picture too busy for it (more lines or
// crossings than a form has, or past its time budget), keeping what it found by then, and
// stops as soon as it is called off.
enum class FormBoxSearchEnd
{
    Complete,
    TooBusy,
    Cancelled
};

struct FormBoxSearch
{
    QList<FormBox> boxes;
    FormBoxSearchEnd end = FormBoxSearchEnd::Complete;
};

struct FormBoxLimits
{
    // Time enough for an A4 page at 600 dots per inch.
    std::chrono::milliseconds budget{2000};
    // Set from any thread to call the search off.
    const std::atomic<bool> *cancelled = nullptr;
};

// Every closed rectangle of dark lines in the image, top to bottom then left to right; a row of
// cells (ticks rising from the bottom line, or small adjacent frames) is one comb box. Meant for
// scans: lines of 1 pixel to 1.5 mm, a rotation up to 3 degrees (a picture turned by more than
// a degree and a half is searched again turned straight), noise, blur, JPEG artefacts, grey or
// tinted paper, 100 to 300 dots per inch (a smaller page is searched enlarged too). Touches no
// widget: safe on any thread.
FormBoxSearch searchFormBoxes(const QImage &image, const FormBoxLimits &limits = {});
// The boxes of a search within the default limits.
QList<FormBox> findFormBoxes(const QImage &image);
