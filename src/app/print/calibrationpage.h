#pragma once

#include "document/printercorrection.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

// The calibration page: from it the user reads a printer's offset and scale without a
// ruler. The sheet is folded in four, across and then down; each of the four scales A to D
// is a staircase of numbered marks, mark n lying n eighths of a millimetre past a fold of
// an exact sheet. The number of the mark that coincides with the fold, or the half number
// between two, tells where the printer put it: read so, one page corrects every corner of
// the sheet to 0.3 pt. Scales A and B read the vertical folds at a quarter and three
// quarters of the width, C and D the horizontal folds at a quarter and three quarters of
// the height.
namespace Calibration {

constexpr int kFirstMark = -36;
constexpr int kLastMark = 36;
constexpr qreal kStep = 0.125; // millimetres between two marks: 4.5 mm either way in all

struct Mark
{
    int number;
    QPointF centre; // millimetres from the paper's top-left corner
    bool vertical;  // a vertical mark reads a vertical fold
};

// Every mark of scale `letter` ('A' to 'D') on a paper of `paper` millimetres.
QList<Mark> Marks(char letter, const QSizeF &paper);

// Where the fold that scale `letter` reads lies, in millimetres from the paper's corner
// across (A, B) or down (C, D).
qreal Fold(char letter, const QSizeF &paper);

// Draws the page on the painter's device, whose painter origin lies `origin` points from the
// corner of a paper of `paper` millimetres (exact: the folds are the real sheet's).
void PaintPage(QPainter &painter, const QPointF &origin, const QSizeF &paper,
               const QString &printer);

// The numbers read on the four scales (halves allowed).
struct Reading
{
    qreal a = 0, b = 0, c = 0, d = 0;
};

// The correction that puts what the printer printed back where it belongs.
PrinterCorrection CorrectionFor(const Reading &reading, const QSizeF &paper);

} // namespace Calibration
