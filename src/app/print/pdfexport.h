#pragma once

#include <QString>

class PrintCommand;
class Sheet;

// Prints the sheet as the layout load restored it as an A4 PDF to `file`, through the same
// page as the printer gets. Every message goes to standard error. Returns the exit status:
// 0 when the file is written, 1 when it cannot be.
int ExportSheetPdf(const QString &file, PrintCommand &print, Sheet &sheet, const QString &title);
