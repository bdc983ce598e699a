#include "app/print/printcommand.h"

#include "app/commands.h"
#include "app/dialogs/dialogs.h"
#include "app/formpos.h"
#include "app/partcontext.h"
#include "app/print/printlook.h"
#include "app/print/sheetpage.h"
#include "core/error.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollArea>
#include <exception>

namespace {

// The outer height of the window while it prints: the whole sheet.
constexpr int kPrintHeight = 1110;

void paintPage(QPagedPaintDevice &device, const SheetPage &page, const QString &failure)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(failure);
    page.paint(painter);
    if (!painter.end())
        throw Error(failure);
    const auto *printer = dynamic_cast<const QPrinter *>(&device);
    if (printer && printer->printerState() == QPrinter::Error)
        throw Error(failure);
}

} // namespace

PrintCommand::PrintCommand(const PartContext &context) : QObject(context.window), m_context(context)
{
    setObjectName(QStringLiteral("PrintCommand"));
    context.bindGuarded(QStringLiteral("btn_IMPRIMER"), [this] { btn_IMPRIMERExecute(); });
    context.bindGuarded(QStringLiteral("Apercuavantimpression1"),
                        [this] { Apercuavantimpression1Click(); });
}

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

void PrintCommand::btn_IMPRIMERExecute()
{
    QPrinter *target = printer();
    if (!m_context.dialogs->printDialog(*target))
        return;
    printSheet(*target, failureText(*target));
}

void PrintCommand::printSheet(QPagedPaintDevice &device, const QString &failure)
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
        paintPage(device, SheetPage::capture(*sheet, m_context.clientArea->widget()), failure);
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
    const bool border = m_context.commands->isChecked(QStringLiteral("mnu_Border"));
    const bool threeD = m_context.commands->isChecked(QStringLiteral("mnu_3D"));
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
    // The page is taken in the printing look, which is then given back as it was: a
    // preview leaves the window alone.
    Sheet *sheet = m_context.sheet;
    PrintLook look(sheet);
    look.apply();
    const SheetPage page = SheetPage::capture(*sheet, m_context.clientArea->widget());
    look.restore();

    auto *preview = new QPrintPreviewDialog(printer(), m_context.window);
    preview->setObjectName(QStringLiteral("PrintPreview"));
    preview->setWindowTitle(QStringLiteral("Aperçu avant impression"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    connect(preview, &QPrintPreviewDialog::paintRequested, this, [this, page](QPrinter *target) {
        m_context.guarded(QString(), [&] { paintPage(*target, page, failureText(*target)); });
    });
    preview->open();
}
