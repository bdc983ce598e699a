#pragma once

#include <QMarginsF>
#include <QPageSize>

class QPrinter;

// The paper of every page: the form is an A4 sheet, whatever paper the printer takes by
// default or a printer chosen before left in the print dialog.
QPageSize FormPaper();

// The one print origin of every job: the top-left corner of the printable area that the
// chosen printer's own driver declares (a CUPS queue: its PPD's imageable area). A PDF file
// has no unprintable margin: its origin is the page's corner. Qt's default margins, margins
// typed in the print dialog and margins left by a printer chosen earlier never count.

// The driver's unprintable margins of the printer `printer` now names, for the form's paper
// in its orientation, in points; none for a PDF file.
QMarginsF DeclaredMargins(const QPrinter &printer);

// Sets the page layout of the coming job, on the form's paper, from those margins and
// returns them. Throws Error when the printer does not take that layout.
QMarginsF ApplyPrintOrigin(QPrinter &printer);
