#pragma once

#include "app/partcontext.h"
#include "app/print/sheetpage.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class PrinterSetupDialog;
class QPagedPaintDevice;
class QPrintPreviewDialog;
class QPrinter;

// Printing the sheet onto the pre-printed form: "&Imprimer" (Ctrl+P, the tool bar button),
// "Aperçu avant impression", the proof on the form image, the calibration page and the
// printer's own correction. Only the texts go to paper, each where the window shows it;
// the window takes its printing look while the page is made.
class PrintCommand : public QObject
{
    Q_OBJECT

public:
    explicit PrintCommand(const PartContext &context);
    ~PrintCommand() override;

    void btn_IMPRIMERExecute();
    void Apercuavantimpression1Click();
    // "Épreuve sur le formulaire": the page over the form image, previewed and printable.
    void btn_EPREUVEExecute();
    // "Imprimer la page de calibrage" on the printer chosen in the print dialog.
    void btn_CALIBRAGEExecute();
    // "Réglage de l'imprimante…": the correction of each printer.
    void btn_REGLAGE_IMPRIMANTEExecute();

    // What to do with the warnings before paper is spent: ask, or only tell them (no one
    // is there to answer: the command line).
    enum class Warnings
    {
        Ask,
        Tell
    };

    // Prints the sheet on `printer`, already chosen: the printer's origin and correction,
    // the warnings, the queue's answer. False when the user stops at the warnings. Throws
    // Error when the job cannot be made or the printer does not take it.
    bool printOn(QPrinter &printer, Warnings warnings, bool proof = false);

    // Everything that follows the print dialog: the printing look, the page sent to
    // `device` where `placement` puts it, then the restoration of the window. When the page
    // cannot be made the window is restored as far as a failed print allows and
    // Error(failure) is thrown.
    void printSheet(QPagedPaintDevice &device, const QString &failure,
                    const PagePlacement &placement = {}, bool proof = false);

    // The page as it would go to paper now, taken in the printing look; the window is left
    // as it was.
    SheetPage pageNow(bool proof) const;

    // Sets `printer` up for a job by the origin rule and tells where the page meets the
    // paper: that printer's origin and its own correction (none for a PDF file).
    static PagePlacement prepareJob(QPrinter &printer);

    // The calibration page on `printer`, without its correction. Throws Error.
    void printCalibrationPage(QPrinter &printer);

    // The printer the print dialog sets up; it keeps the choices made there.
    QPrinter *printer();

    // What is shown when printing on `printer` fails.
    static QString failureText(const QPrinter &printer);
    // The printer's name, or the file a PDF goes to.
    static QString targetName(const QPrinter &printer);

private:
    // The print dialog, then the page on the printer chosen there, as "&Imprimer" prints
    // it. True when the page was sent.
    bool printAfterDialog(bool proof);
    void openPreview(bool proof);
    // The preview's own print button prints through printAfterDialog(), not past it.
    void takeOverPrintButton(QPrintPreviewDialog *preview, bool proof);
    // pageNow() once the field the user is in has run its exit rules; the focus comes back.
    SheetPage pageAfterLeavingField(bool proof) const;

    const PartContext &m_context;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<PrinterSetupDialog> m_setup;
};
