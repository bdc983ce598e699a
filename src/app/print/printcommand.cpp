#include "app/print/printcommand.h"

#include "app/commands.h"
#include "app/dialogs/dialogs.h"
#include "app/formpos.h"
#include "app/partcontext.h"
#include "app/print/calibrationpage.h"
#include "app/print/jobsize.h"
#include "app/print/printersetupdialog.h"
#include "app/print/printlook.h"
#include "app/print/printorigin.h"
#include "app/print/printqueue.h"
#include "app/print/printwarnings.h"
#include "core/error.h"
#include "document/sheetdocument.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <exception>

namespace {

// The outer height of the window while it prints: the whole sheet.
constexpr int kPrintHeight = 1110;

// A job can fail at end() or leave the printer in its Error state, so both are tested. The second
// test concerns a QPrinter alone; for a PDF writer the cast gives null.
void endPage(QPainter &painter, const QPaintDevice &device, const QString &failure)
{
    if (!painter.end())
        throw Error(failure);
    const auto *printer = dynamic_cast<const QPrinter *>(&device);
    if (printer && printer->printerState() == QPrinter::Error)
        throw Error(failure);
}

void paintPage(QPagedPaintDevice &device, const SheetPage &page, const PagePlacement &placement,
               const QString &failure)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(failure);
    page.paint(painter, placement);
    endPage(painter, device, failure);
}

// False for a printer that writes a PDF file: it then gets no queue check and no stored
// correction.
bool isQueue(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat;
}

// A queue that refuses jobs is told before anything is made.
void checkQueueTakesJobs(const QPrinter &printer, const QString &failure)
{
    if (!isQueue(printer))
        return;
    const QString refused = PrintQueueCheck::refusal(printer.printerName());
    if (!refused.isEmpty())
        throw Error(QStringLiteral("%1 : %2").arg(failure, refused));
}

// The check must be built before the job is sent and asked after its painter has ended, as printOn
// and printCalibrationPage do.
void checkJobArrived(const PrintQueueCheck &check, const QString &failure)
{
    const QString lost = check.failure();
    if (!lost.isEmpty())
        throw Error(QStringLiteral("%1 : %2").arg(failure, lost));
}

// Takes the focus out of the field the user is in before a page is made, so that its exit
// rules (the total after a tariff, a date's check) have run. Right after a dialog the
// window may not be active again yet, and Qt then moves the focus without telling the
// field: it is told here.
void leaveField(QWidget *window, QWidget *to)
{
    QWidget *field = window->focusWidget();
    if (!field || field == to)
        return;
    to->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() == to)
        return;
    QFocusEvent leaving(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(field, &leaving);
}

} // namespace

PrintCommand::PrintCommand(const PartContext &context) : QObject(context.window), m_context(context)
{
    setObjectName(QStringLiteral("PrintCommand"));
    context.bindGuarded(Command::btn_IMPRIMER, [this] { btn_IMPRIMERExecute(); });
    context.bindGuarded(Command::Apercuavantimpression1, [this] { Apercuavantimpression1Click(); });
    context.bindGuarded(Command::btn_EPREUVE, [this] { btn_EPREUVEExecute(); });
    context.bindGuarded(Command::btn_CALIBRAGE, [this] { btn_CALIBRAGEExecute(); });
    context.bindGuarded(Command::btn_REGLAGE_IMPRIMANTE,
                        [this] { btn_REGLAGE_IMPRIMANTEExecute(); });
}

// Defaulted here, where QPrinter is a complete type: the header only declares it, and unique_ptr
// needs the definition to delete it.
PrintCommand::~PrintCommand() = default;

QPrinter *PrintCommand::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setDocName(QCoreApplication::applicationName());
    }
    return m_printer.get();
}

QString PrintCommand::failureText(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return QStringLiteral("Impossible d'écrire dans %1")
            .arg(QDir::toNativeSeparators(printer.outputFileName()));
    }
    if (printer.printerName().isEmpty())
        return QStringLiteral("Aucune imprimante n'est disponible");
    return QStringLiteral("Impossible d'imprimer sur %1").arg(printer.printerName());
}

QString PrintCommand::targetName(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QDir::toNativeSeparators(printer.outputFileName());
    return printer.printerName();
}

// Sets the printer up as well as reading it, so it runs before the page rectangle is used, and
// again for each job, since the printer or its settings may have changed in between.
PagePlacement PrintCommand::prepareJob(QPrinter &printer)
{
    const QMarginsF margins = ApplyPrintOrigin(printer);
    PagePlacement placement;
    placement.origin = QPointF(margins.left(), margins.top());
    if (isQueue(printer))
        placement.correction = PrinterCorrection::load(printer.printerName());
    return placement;
}

void PrintCommand::btn_IMPRIMERExecute()
{
    printAfterDialog(false);
}

bool PrintCommand::printAfterDialog(bool proof)
{
    QPrinter *target = printer();
    if (!m_context.dialogs->printDialog(*target))
        return false;
    leaveField(m_context.window, m_context.panel);
    return printOn(*target, Warnings::Ask, proof);
}

bool PrintCommand::printOn(QPrinter &printer, Warnings warnings, bool proof)
{
    const PagePlacement placement = prepareJob(printer);
    const QString failure = failureText(printer);
    checkQueueTakesJobs(printer, failure);
    if (!proof) {
        const PrintWarnings found = FindPrintWarnings(
            pageNow(false), &printer, printer.pageRect(QPrinter::DevicePixel).size(), placement);
        if (!found.isEmpty()) {
            const QString text = found.text(targetName(printer));
            // Return keeps the paper: printing a cut text takes a deliberate choice.
            if (warnings == Warnings::Tell) {
                m_context.dialogs->information(text);
            } else if (m_context.dialogs->choose(
                           text + QStringLiteral("\n\nImprimer quand même ?"),
                           {QStringLiteral("Imprimer quand même"), QStringLiteral("Annuler")},
                           1) != 0) {
                return false;
            }
        }
    }
    const PrintQueueCheck check(isQueue(printer) ? printer.printerName() : QString());
    printSheet(printer, failure, placement, proof);
    checkJobArrived(check, failure);
    return true;
}

SheetPage PrintCommand::pageNow(bool proof) const
{
    Sheet *sheet = m_context.sheet;
    PrintLook look(sheet);
    look.apply();
    SheetPage page = SheetPage::capture(*sheet, m_context.clientContent);
    look.restore();
    if (proof)
        page.addFormImage(m_context.panel->image(), m_context.clientContent);
    return page;
}

SheetPage PrintCommand::pageAfterLeavingField(bool proof) const
{
    QWidget *field = m_context.window->focusWidget();
    auto *edit = qobject_cast<QLineEdit *>(field);
    // A sheet field tells its caret in its whole value, of which its line edit may hold a part.
    auto *sheetEdit = qobject_cast<SheetEdit *>(field);
    const int caret = sheetEdit ? sheetEdit->cursorPosition() : edit ? edit->cursorPosition() : 0;
    leaveField(m_context.window, m_context.panel);
    SheetPage page = pageNow(proof);
    // Only a look at the page: the user goes on typing where they were, as after any other
    // window (which is no move within the window: no pop-up list opens).
    if (field && field != m_context.panel) {
        field->setFocus(Qt::ActiveWindowFocusReason);
        if (sheetEdit)
            sheetEdit->setCursorPosition(caret);
        else if (edit)
            edit->setCursorPosition(caret);
    }
    return page;
}

void PrintCommand::printSheet(QPagedPaintDevice &device, const QString &failure,
                              const PagePlacement &placement, bool proof)
{
    Sheet *sheet = m_context.sheet;
    ImagePanel *panel = m_context.panel;
    panel->setFocus(Qt::OtherFocusReason);
    panel->setCaption(QString()); // not given back afterwards
    panel->image()->hide();
    const int height = m_context.window->frameGeometry().height();
    SetOuterHeight(m_context.window, kPrintHeight);

    std::exception_ptr printing;
    try {
        PrintLook(sheet).apply();
        SheetPage page = SheetPage::capture(*sheet, m_context.clientContent);
        if (proof)
            page.addFormImage(panel->image(), m_context.clientContent);
        if (auto *printer = dynamic_cast<QPrinter *>(&device)) {
            PrintJob_CheckFits(
                *printer, [&](QPainter &painter) { page.paint(painter, placement); }, failure);
        }
        paintPage(device, page, placement, failure);
    } catch (...) {
        printing = std::current_exception();
    }

    // The window comes back even when its stored place is damaged; that error is told
    // after the rest of the restoration.
    std::exception_ptr restoring;
    try {
        Form_LoadPos(m_context.window);
    } catch (...) {
        restoring = std::current_exception();
    }
    panel->image()->show();
    SetOuterHeight(m_context.window, height);
    const ViewOptions &view = sheet->document()->viewOptions();
    const bool border = view.framed;
    const bool threeD = view.threeD;
    for (SheetEdit *edit : sheet->edits()) {
        if (border)
            edit->setBorder(true);
        edit->setThreeD(threeD);
    }
    if (printing)
        std::rethrow_exception(printing);

    // Only a page that was made gives the date editors their look back.
    for (const char *name : {"DATE", "DATE_ACTE", "DDN", "DDG"}) {
        DateEdit *date = sheet->dateEdit(QString::fromLatin1(name));
        if (!date)
            continue;
        if (date->objectName() == QLatin1String("DDG"))
            date->show();
        if (border)
            date->setFrameVisible(true);
        date->setButtonVisible(true);
    }
    if (border) {
        if (SheetEdit *ville = sheet->edit(QStringLiteral("VILLE")))
            ville->setBorder(true);
    }
    if (restoring)
        std::rethrow_exception(restoring);
}

void PrintCommand::Apercuavantimpression1Click()
{
    openPreview(false);
}

void PrintCommand::btn_EPREUVEExecute()
{
    openPreview(true);
}

void PrintCommand::openPreview(bool proof)
{
    // The page is taken in the printing look, which is then given back as it was: a
    // preview leaves the window alone. It shows the page as the chosen printer gets it,
    // its origin and its correction included.
    const SheetPage page = pageAfterLeavingField(proof);
    QPrinter *target = printer();
    prepareJob(*target);

    auto *preview = new QPrintPreviewDialog(target, m_context.window);
    preview->setObjectName(proof ? QStringLiteral("ProofPreview") : QStringLiteral("PrintPreview"));
    preview->setWindowTitle(proof ? QStringLiteral("Épreuve sur le formulaire")
                                  : QStringLiteral("Aperçu avant impression"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    takeOverPrintButton(preview, proof);
    connect(preview, &QPrintPreviewDialog::paintRequested, this, [this, page](QPrinter *to) {
        m_context.guarded(QString(),
                          [&] { paintPage(*to, page, prepareJob(*to), failureText(*to)); });
    });
    preview->open();
}

void PrintCommand::takeOverPrintButton(QPrintPreviewDialog *preview, bool proof)
{
    // Qt's own button would print through Qt's dialog alone, past the warnings and the
    // queue's answer. It is known by its caption, which Qt gives it through its translator.
    const QString caption = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction *action : preview->findChildren<QAction *>()) {
        if (action->text() != caption)
            continue;
        disconnect(action, &QAction::triggered, preview, nullptr);
        action->setShortcut(QKeySequence::Print);
        connect(action, &QAction::triggered, preview, [this, preview, proof] {
            bool printed = false;
            m_context.guarded(QString(), [&] { printed = printAfterDialog(proof); });
            if (printed)
                preview->accept();
        });
    }
}

void PrintCommand::btn_CALIBRAGEExecute()
{
    QPrinter *target = printer();
    if (!m_context.dialogs->printDialog(*target))
        return;
    printCalibrationPage(*target);
}

void PrintCommand::printCalibrationPage(QPrinter &printer)
{
    // The printer's own error is what the page measures: no correction.
    const PagePlacement placement = prepareJob(printer);
    const QString failure = failureText(printer);
    checkQueueTakesJobs(printer, failure);
    const auto paintCalibration = [&](QPainter &painter) {
        Calibration::PaintPage(painter, placement.origin,
                               printer.pageLayout().fullRect(QPageLayout::Millimeter).size(),
                               isQueue(printer) ? printer.printerName() : QString());
    };
    PrintJob_CheckFits(printer, paintCalibration, failure);
    const PrintQueueCheck check(isQueue(printer) ? printer.printerName() : QString());
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(failure);
    paintCalibration(painter);
    endPage(painter, printer, failure);
    checkJobArrived(check, failure);
}

void PrintCommand::btn_REGLAGE_IMPRIMANTEExecute()
{
    // The dialog is made once and shown again on later calls, so its signals are connected a
    // single time. The QPointer turns null if the dialog is deleted, and the next call then makes
    // a new one.
    if (!m_setup) {
        m_setup = new PrinterSetupDialog(m_context.window);
        connect(m_setup, &PrinterSetupDialog::calibrationPageRequested, this,
                [this](const QString &name) {
                    m_context.guarded(QString(), [&] {
                        // A separate QPrinter, so that the shared one keeps the choice made in the
                        // print dialog.
                        QPrinter target(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
                        target.setDocName(QStringLiteral("Sorelane calibrage"));
                        printCalibrationPage(target);
                    });
                });
        connect(m_setup, &PrinterSetupDialog::saveFailed, this,
                [this](const QString &text) { m_context.dialogs->error(text); });
    }
    const QPrinter *current = printer();
    // An empty name is passed when the shared printer writes to a PDF file, which has no
    // correction.
    m_setup->choosePrinter(isQueue(*current) ? current->printerName() : QString());
    m_setup->show();
    m_setup->raise();
    m_setup->activateWindow();
}
