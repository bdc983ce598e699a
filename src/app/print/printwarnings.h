#pragma once

#include "app/print/sheetpage.h"

#include <QSizeF>
#include <QStringList>

class QPaintDevice;

// What will not print whole, told before the paper is spent: the texts wider than their
// box (only their start prints) and the texts that fall outside the printer's printable
// area. The texts fitted to their box, condensed or smaller, are told beside them; alone,
// they are no reason to stop a print, which prints them as the screen shows them.
struct PrintWarnings
{
    QStringList cut;     // one line a field: its label, its place and its text
    QStringList outside; // one line a field
    QStringList fitted;  // one line a field

    bool isEmpty() const { return cut.isEmpty() && outside.isEmpty(); }
    // The whole message, for `target` (the printer's name or the file).
    QString text(const QString &target) const;
};

// `printable` is the size of the printable area in device pixels, from the painter's
// origin.
PrintWarnings FindPrintWarnings(const SheetPage &page, const QPaintDevice *device,
                                const QSizeF &printable, const PagePlacement &placement);
