// The page of a full sheet as a PDF: how long it takes to make and how big it is, plain,
// with a printer's correction, and as the proof over the built-in form image.
// Targets: under 50 ms; under 60 KB, the proof under 400 KB.
#include "app/dialogs/consoledialogs.h"
#include "app/mainwindow.h"
#include "app/print/printcommand.h"
#include "app/print/printlook.h"
#include "app/print/sheetpage.h"
#include "app/program.h"
#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double kTimeTarget = 50.0;       // ms
constexpr double kSizeTarget = 60.0;       // KB
constexpr double kProofSizeTarget = 400.0; // KB
constexpr int kRounds = 40;

// Puts the window in the state that every measurement below captures; it runs once, before the
// first of them.
void fill(MainWindow *window)
{
    Sheet *sheet = window->sheet();
    for (int n = 1; n <= 10; ++n) {
        // Lays the ten fields out on a grid of five columns, 70 apart, with rows 30 apart. For
        // example n = 4 lands at (300, 380), n = 5 wraps to (20, 410) and n = 10 to (20, 440).
        window->Create_CompoEdit(n, QStringLiteral("NOUVEAU"), QString(), 20 + 70 * (n % 5),
                                 380 + 30 * (n / 5), 140);
    }
    int n = 0;
    for (SheetEdit *edit : sheet->edits()) {
        // Counts tick fields too, so the numbers in the texts skip wherever a field gets an X.
        ++n;
        edit->setText(edit->property("tickField").toBool()
                          ? QStringLiteral("X")
                          : QStringLiteral("TEXTE %1 ÉÀÇ 0123").arg(n));
    }
    for (DateEdit *date : sheet->dateEdits())
        date->setText(QStringLiteral("12/03/2026"));
    sheet->edit(QStringLiteral("MEDECIN"))->show();
    sheet->note()->setText(QStringLiteral("DUPLICATA"));
    sheet->note()->setAngle(30);
    sheet->note()->show();
    sheet->oriente()->show();
}

// The default QMarginsF is zero on all sides, so painting starts at the paper's corner and not
// inside a margin.
QPageLayout a4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

struct Figures
{
    double median = 0;
    double worst = 0;
    qint64 bytes = 0;
};

// Runs makePdf kRounds times, each on a new in-memory buffer, so no disk write enters the times.
// The callable receives a writer already set up and must end its painter before returning, as the
// lambdas below do by keeping it local.
template <typename MakePdf> Figures measure(MakePdf makePdf)
{
    std::vector<double> times;
    qint64 bytes = 0;
    for (int round = 0; round < kRounds; ++round) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QElapsedTimer timer;
        timer.start();
        {
            // The inner block destroys the writer before the clock and the buffer size are read,
            // so finishing the document is part of both figures.
            QPdfWriter writer(&buffer);
            writer.setPageLayout(a4());
            writer.setResolution(1200);
            makePdf(writer);
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
        bytes = buffer.size();
    }
    std::sort(times.begin(), times.end());
    // With 40 sorted rounds the median is index 20, the upper of the two middle ones, and the last
    // is the slowest. The size is that of the final round.
    return {times[times.size() / 2], times.back(), bytes};
}

// Only the median and the size decide the result; the worst time is just printed. A KB is 1024
// bytes here, so the 60 KB limit is 61,440 bytes, and reaching a limit exactly counts as missed.
bool report(const char *what, const Figures &f, double sizeTarget = kSizeTarget)
{
    const bool time = f.median < kTimeTarget;
    const bool size = f.bytes / 1024.0 < sizeTarget;
    std::printf("%-44s median %6.2f ms, worst %6.2f ms (target < %.0f ms: %s); %6.1f KB "
                "(target < %.0f KB: %s)\n",
                what, f.median, f.worst, kTimeTarget, time ? "met" : "MISSED", f.bytes / 1024.0,
                sizeTarget, size ? "met" : "MISSED");
    return time && size;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application and the program, hence destroyed after them: the folder
    // outlives both.
    QTemporaryDir home;
    // The settings and the version file of the run stay in a folder of their own.
    qputenv("SORELANE_HOME", QFile::encodeName(home.path()));
    QDir::setCurrent(home.path());
    QApplication app(argc, argv);
    ApplyVisualStyle();
    FILE *quiet = std::fopen("/dev/null", "w");
    Program program(std::make_unique<ConsoleDialogs>(quiet ? quiet : stderr));
    MainWindow *window = program.mainWindow();
    fill(window);
    Sheet *sheet = window->sheet();
    QWidget *client = window->clientArea()->widget();

    // The sheet is captured between apply() and restore(), while the print look is on, and painted
    // only afterwards from the captured page. Both look changes count in the time.
    const Figures page = measure([&](QPdfWriter &writer) {
        PrintLook look(sheet);
        look.apply();
        const SheetPage sheetPage = SheetPage::capture(*sheet, client);
        look.restore();
        QPainter painter(&writer);
        sheetPage.paint(painter);
    });
    std::printf("full sheet: %d texts on the page\n",
                SheetPage::capture(*sheet, client).textCount());
    bool met = report("page of a full sheet as a PDF", page);

    // A printer that needs +1.5 mm / -2.0 mm and 1.010 / 0.990, its origin 18 / 36 pt in.
    PagePlacement corrected;
    // The origin is in points. The shifts are in tenths of a millimetre and the scales in
    // thousandths: +1.5 mm becomes 15, and 1.010 becomes 1010.
    corrected.origin = QPointF(18, 36);
    corrected.correction = {15, -20, 1010, 990};
    const Figures withCorrection = measure([&](QPdfWriter &writer) {
        PrintLook look(sheet);
        look.apply();
        const SheetPage sheetPage = SheetPage::capture(*sheet, client);
        look.restore();
        QPainter painter(&writer);
        sheetPage.paint(painter, corrected);
    });
    // report() stands left of && so that it runs and prints even when an earlier target was
    // missed.
    met = report("the same with a printer's correction", withCorrection) && met;

    // findChild searches the whole object tree under the window, so the command must have the
    // window among its ancestors.
    auto *print = window->findChild<PrintCommand *>();
    const Figures proof = measure([&](QPdfWriter &writer) {
        const SheetPage sheetPage = print->pageNow(true);
        QPainter painter(&writer);
        sheetPage.paint(painter, corrected);
    });
    met = report("the proof over the built-in form image", proof, kProofSizeTarget) && met;

    // Its result is left out of met, so a miss here is printed but does not change the exit
    // status.
    const Figures command =
        measure([&](QPdfWriter &writer) { print->printSheet(writer, QStringLiteral("failed")); });
    report("the print command, window look included", command);
    if (quiet)
        std::fclose(quiet);
    return met ? 0 : 1;
}
