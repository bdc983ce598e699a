#pragma once

#include <QString>

// Starts the program without a window, runs the layout load as at start-up and prints the
// restored sheet as an A4 PDF to `file`, through the same page as the printer gets. Every
// message goes to standard error; nothing is saved. Returns the exit status: 0 when the
// file is written, 1 when it cannot be.
int ExportSheetPdf(const QString &file);
