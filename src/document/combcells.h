#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The cells of a comb box that a field prints into, one character a cell, each centred in
// its cell. Kept with the field, from the box it was placed on, so that printing does not
// need the form's picture.
struct CombCell
{
    int left = 0; // window pixels
    int width = 0;

    int centre2() const { return 2 * left + width; } // twice the centre, to stay whole
    bool operator==(const CombCell &o) const { return left == o.left && width == o.width; }
    bool operator!=(const CombCell &o) const { return !(*this == o); }
};
using CombCells = QList<CombCell>;

// The layout file's form: "left+width" for each cell, left to right, spaces between; left
// from the field's own left side. Anything unreadable reads as no cells.
QString FormatCombCells(const CombCells &cells);
CombCells ParseCombCells(const QString &text);

// The cells moved by `dx` across.
CombCells ShiftedCombCells(const CombCells &cells, int dx);

// Whether the cells come in groups parted by a wider gap, as a social-security number's.
bool CombCellsGrouped(const CombCells &cells);

// The characters of `text` for the cells, in order (a surrogate pair is one). Over cells in
// groups a space is left out, so that a number typed with its spaces or without fills the
// cells alike; over a single row a space takes its cell.
QStringList CombCharacters(const QString &text, const CombCells &cells);

// More characters than cells: the rest does not print.
bool CombOverflows(const QString &text, const CombCells &cells);
