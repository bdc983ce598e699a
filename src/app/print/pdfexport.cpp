/*
 * Makes the sheet into a PDF file or a job on a named printer for a caller without a dialog, and
 * turns each failure into a message on standard error and exit status 1. Both ways first settle
 * the "orienté" label, then hand the page to PrintCommand. The PDF way writes through a
 * FileReplacement, so the target changes only at the final commit; the printer way leaves the
 * warnings and the queue checks to printOn().
 */
#include "app/print/pdfexport.h"

#include "app/print/printcommand.h"
#include "app/print/printorigin.h"
#include "app/print/printwarnings.h"
#include "core/consoleoutput.h"
#include "core/error.h"
#include "core/filereplacement.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>

namespace {

void tell(const QString &text)
{
    Console_Write(stderr, text + QLatin1Char('\n'));
}

// The window settles the "orienté" label when it is first shown; without a window the
// page must show what the window would.
void settleAsShown(Sheet &sheet)
{
    QLabel *oriente = sheet.oriente();
    const SheetEdit *medecin = sheet.edit(QStringLiteral("MEDECIN"));
    // isHidden() and not isVisible(): in a window that was never shown no child is visible,
    // whereas isHidden() still tells which ones were hidden on purpose.
    if (oriente && medecin && !oriente->isHidden())
        oriente->setVisible(!medecin->isHidden());
}

// What a failed write left: the file that was there, whole, or none.
QString keptText(bool existed)
{
    return existed ? QStringLiteral("Le fichier garde son contenu précédent.")
                   : QStringLiteral("Aucun fichier n'a été écrit.");
}

} // namespace

int ExportSheetPdf(const QString &file, PrintCommand &print, Sheet &sheet, const QString &title,
                   bool proof)
{
    settleAsShown(sheet);

    const QString failure =
        QStringLiteral("Impossible d'écrire dans %1").arg(QDir::toNativeSeparators(file));
    // A file that cannot be finished leaves what was there before, and nothing else.
    const bool existed = QFileInfo::exists(file);
    // `existed` is read before this opens, so the failure messages describe the file as it was
    // before the export.
    FileReplacement output(file);
    if (!output.open()) {
        tell(output.errorText() + QStringLiteral(". ") + keptText(existed));
        return 1;
    }
    // A PDF file has no unprintable margin: the page's corner is the origin.
    QPdfWriter writer(&output);
    writer.setPageLayout(QPageLayout(FormPaper(), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setResolution(1200);
    writer.setTitle(title);
    writer.setCreator(QCoreApplication::applicationName());
    // A proof carries the form image and is not meant for the form's boxes, so it gets no
    // warnings, as in printOn().
    if (!proof) {
        // The size is in device pixels, so the resolution must be set by now: A4 at 1200 dots per
        // inch is about 9900 by 14000. The empty placement stands for no printer correction.
        const PrintWarnings warnings =
            FindPrintWarnings(print.pageNow(false), &writer,
                              writer.pageLayout().paintRectPixels(writer.resolution()).size(), {});
        if (!warnings.isEmpty())
            tell(warnings.text(QDir::toNativeSeparators(file)));
    }
    try {
        // Any Error thrown here returns before commit(), so the target file is not replaced.
        print.printSheet(writer, failure, {}, proof);
    } catch (const Error &error) {
        // The device's own reason says more than the painter's failure.
        tell((output.errorText().isEmpty() ? error.text() : output.errorText()) +
             QStringLiteral(". ") + keptText(existed));
        return 1;
    }
    // printSheet() has ended its painter by now, so the PDF is complete before it takes the
    // target's place.
    if (!output.commit()) {
        tell(output.errorText() + QStringLiteral(". ") + keptText(existed));
        return 1;
    }
    return 0;
}

int PrintSheetTo(const QString &printer, PrintCommand &print, Sheet &sheet, const QString &title,
                 bool proof)
{
    settleAsShown(sheet);
    const QPrinterInfo info =
        printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printer);
    // Reached both by an unknown name and by an empty one with no default printer; the two get
    // different messages, each with the installed printers so that the caller can pick one.
    if (info.isNull()) {
        const QStringList known = QPrinterInfo::availablePrinterNames();
        const QString installed = known.isEmpty()
                                      ? QStringLiteral("aucune imprimante n'est installée")
                                      : QStringLiteral("imprimantes installées : %1")
                                            .arg(known.join(QStringLiteral(", ")));
        if (printer.isEmpty())
            tell(QStringLiteral("Aucune imprimante par défaut : nommez l'imprimante après "
                                "--print (%1). Rien n'a été imprimé.")
                     .arg(installed));
        else
            tell(QStringLiteral("Imprimante inconnue : %1 (%2). Rien n'a été imprimé.")
                     .arg(printer, installed));
        return 1;
    }
    QPrinter target(info, QPrinter::HighResolution);
    target.setDocName(title);
    try {
        // The result can be ignored: with Warnings::Tell, printOn() either returns true or throws,
        // since only a refusal at the question returns false.
        print.printOn(target, PrintCommand::Warnings::Tell, proof);
    } catch (const Error &error) {
        tell(error.text());
        return 1;
    }
    return 0;
}
