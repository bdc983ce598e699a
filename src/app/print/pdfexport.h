#pragma once

#include <QString>

class PrintCommand;
class Sheet;

// The command line's printing: the sheet as the layout load restored it, without a window
// or a dialog. Every message goes to standard error. Each returns the exit status: 0 when
// the page is made, 1 when it cannot be.

// An A4 PDF in `file`, through the same page as the printer gets; with `proof`, over the
// form image.
int ExportSheetPdf(const QString &file, PrintCommand &print, Sheet &sheet, const QString &title,
                   bool proof = false);

// On the printer `printer`, the default printer when it is empty, with that printer's
// correction; with `proof`, over the form image. The warnings are told, and the page is
// printed all the same: no one is there to answer.
int PrintSheetTo(const QString &printer, PrintCommand &print, Sheet &sheet, const QString &title,
                 bool proof = false);
