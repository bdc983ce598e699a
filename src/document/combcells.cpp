/*
 * Turns comb cells to text and back, and deals a field's text out over them. CombCharacters()
 * first asks CombCellsGrouped() whether spaces count, then splits the text into printable units;
 * CombOverflows() relies on it returning one unit too many when the text is too long. The
 * functions share no state and leave their arguments unchanged.
 */
#include "document/combcells.h"

QString FormatCombCells(const CombCells &cells)
{
    QStringList parts;
    for (const CombCell &cell : cells)
        parts << QStringLiteral("%1+%2").arg(cell.left).arg(cell.width);
    return parts.join(QLatin1Char(' '));
}

CombCells ParseCombCells(const QString &text)
{
    CombCells cells;
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QStringList pair = part.split(QLatin1Char('+'));
        bool leftOk = false;
        bool widthOk = false;
        // A part without exactly one plus sign leaves both flags false, so the test below rejects
        // the whole text, not just this cell.
        const int left = pair.size() == 2 ? pair[0].toInt(&leftOk) : 0;
        const int width = pair.size() == 2 ? pair[1].toInt(&widthOk) : 0;
        // A field is never wider than a page's few thousand pixels.
        if (!leftOk || !widthOk || width <= 0 || width > 10000 || qAbs(left) > 10000)
            return {};
        cells.append({left, width});
    }
    return cells;
}

CombCells ShiftedCombCells(const CombCells &cells, int dx)
{
    CombCells shifted = cells;
    for (CombCell &cell : shifted)
        cell.left += dx;
    return shifted;
}

bool CombCellsGrouped(const CombCells &cells)
{
    // Cells of one group share their dividing line; a group ends where white opens between
    // two cells.
    for (qsizetype i = 1; i < cells.size(); ++i) {
        // White between two cells: after 0+10, a cell at 11 leaves 1, a mere dividing line, while
        // one at 13 leaves 3 and starts a group.
        const int gap = cells[i].left - (cells[i - 1].left + cells[i - 1].width);
        if (gap >= 2)
            return true;
    }
    return false;
}

QStringList CombCharacters(const QString &text, const CombCells &cells)
{
    const bool skipSpaces = CombCellsGrouped(cells);
    QStringList characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone surrogate half counts as one character, so broken text still moves forward.
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QString character = text.mid(i, length);
        // The loop adds the last step itself: a pair at 4 sets i to 5, and the next turn starts at
        // 6.
        i += length - 1;
        if (skipSpaces && character == QLatin1String(" "))
            continue;
        characters << character;
        // Past the cells nothing prints; one more tells the overflow.
        if (characters.size() > cells.size())
            break;
    }
    return characters;
}

bool CombOverflows(const QString &text, const CombCells &cells)
{
    // A field without cells is no comb and cannot overflow.
    return !cells.isEmpty() && CombCharacters(text, cells).size() > cells.size();
}
