/*
 * Gives a print job the margins that its printer's driver declares. ApplyPrintOrigin() takes them
 * from DeclaredMargins(), which reads them off a temporary printer object and converts them to
 * points. The job's printer name, output format and orientation must be set first, since the
 * margins are worked out from them.
 */
#include "app/print/printorigin.h"

#include "core/error.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Points in one unit: 5 mm gives 5 * 72 / 25.4, about 14.17 points.
qreal pointsPerUnit(QPageLayout::Unit unit)
{
    switch (unit) {
    case QPageLayout::Millimeter:
        return 72.0 / 25.4;
    case QPageLayout::Inch:
        return 72.0;
    case QPageLayout::Pica:
        return 12.0;
    case QPageLayout::Didot:
        return 1.065826771;
    case QPageLayout::Cicero:
        return 12.789921252;
    case QPageLayout::Point:
        break;
    }
    return 1.0;
}

} // namespace

QPageSize FormPaper()
{
    return QPageSize(QPageSize::A4);
}

QMarginsF DeclaredMargins(const QPrinter &printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return QMarginsF();
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.printerName());
    // A printer name the system does not know gets zero margins, like a PDF file.
    if (info.isNull())
        return QMarginsF();
    // A printer object of its own knows only that driver: the margins of a printer chosen
    // before, which the job's printer object keeps, cannot leak in.
    const QPageLayout chosen = printer.pageLayout();
    QPrinter probe(info, QPrinter::HighResolution);
    probe.setPageOrientation(chosen.orientation());
    probe.setPageSize(FormPaper());
    const QPageLayout own = probe.pageLayout();
    return own.minimumMargins() * pointsPerUnit(own.units());
}

QMarginsF ApplyPrintOrigin(QPrinter &printer)
{
    const QMarginsF margins = DeclaredMargins(printer);
    const QPageLayout chosen = printer.pageLayout();
    // With full page off, painting starts at the corner of the margins, not of the paper.
    printer.setFullPage(false);
    printer.setPageLayout(
        QPageLayout(FormPaper(), chosen.orientation(), margins, QPageLayout::Point, margins));
    return margins;
}
