// The layout save and load of a full sheet with 20 free text fields: times, and how many
// files each save replaces. Run: build/bench/bench_layout
#include "app/dialogs/consoledialogs.h"
#include "app/layoutstore.h"
#include "app/mainwindow.h"
#include "app/program.h"
#include "core/ini.h"
#include "document/layouttable.h"
#include "document/sheetdocument.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times the layout work at two levels: through a complete window, then on a bare document. main
// builds one program in a temporary home and fills its sheet, then alternates saves and loads, so
// that each load reads what the save just before it wrote. The form picture is also decoded
// separately, to tell its share of the load from the rest. The last part reads the files left by
// those saves, so it has to come after them.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    // Set before Program is constructed, so that its files go to the temporary folder.
    qputenv("SORELANE_HOME", QFile::encodeName(home.path()));
    QDir::setCurrent(home.path());

    Program program(std::make_unique<ConsoleDialogs>());
    MainWindow *window = program.mainWindow();
    for (int n = 1; n <= 20; ++n)
        window->Create_CompoEdit(n, QStringLiteral("NOUVEAU"), QStringLiteral("Texte %1").arg(n),
                                 10 * n, 20 * n, 100);
    for (SheetEdit *edit : window->sheet()->edits()) {
        // Edits that already hold a text keep it; the others get a sample amount, so that no edit
        // is saved empty.
        if (edit->text().isEmpty())
            edit->setText(QStringLiteral("12,50"));
    }

    const int rounds = 50;
    std::vector<double> saves, loads, decodes;
    QElapsedTimer timer;
    int files = 0;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        window->INI_SAVEExecute();
        saves.push_back(timer.nsecsElapsed() / 1e6);
        // Overwritten in each round, so the count printed is that of the last save.
        files = window->layoutStore()->lastSaveFileCount();

        timer.start();
        window->INI_GETExecute();
        loads.push_back(timer.nsecsElapsed() / 1e6);

        timer.start();
        // Opening the file is timed along with decoding it, as this figure is subtracted from the
        // whole load.
        QImageReader reader(window->paths().FORM_IMAGE);
        const QImage picture = reader.read();
        decodes.push_back(timer.nsecsElapsed() / 1e6);
        if (picture.isNull())
            return 1;
    }
    // With 50 values the median is the one at index 25, the upper of the two middle ones.
    const double load = median(loads);
    const double decode = median(decodes);
    std::printf("layout save:   %.2f ms, %d file replacements (settings, layout, 3 lists)\n",
                median(saves), files);
    std::printf("layout load:   %.2f ms in all, of which picture decoding %.2f ms\n", load, decode);
    // A difference between two medians, not the median of the differences per round.
    std::printf("layout load without the picture: %.2f ms (target under 10 ms)\n", load - decode);

    // The table alone: the layout file and the settings read into a document without widgets
    // and written from it, the writes gathered but no file replaced.
    std::vector<double> tables;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        SheetDocument doc;
        LayoutState state;
        // The load calls receive nothing but this state, so the document, the paths and the
        // callback are filled in first. The paths are the window's own, which leads to the files
        // it saved.
        state.document = &doc;
        state.paths = &window->paths();
        // Stands in for the window's creation of a widget: the field goes straight into doc, which
        // is declared before state and so outlives this reference.
        state.createFreeField = [&doc](int n, const QRect &rect) {
            doc.addFreeField(n, QStringLiteral("NOUVEAU"), QString(), rect);
        };
        LoadLayoutPart(LayoutPart::Image, state);
        LoadLayoutPart(LayoutPart::Edits, state);
        LoadLayoutPart(LayoutPart::Texts, state);
        LoadFreeFields(state);
        for (const LayoutPart part : {LayoutPart::Dates, LayoutPart::Stamp, LayoutPart::Oriente,
                                      LayoutPart::Settings, LayoutPart::ActValues})
            LoadLayoutPart(part, state);
        {
            // commit() is not called, so the gathered writes are dropped at the end of the block
            // and the next round reads the same files.
            IniBatch batch;
            SaveLayout(state);
        }
        tables.push_back(timer.nsecsElapsed() / 1e6);
        // Checked after the time is taken: a load that did not bring back the 20 fields would give
        // a meaningless figure.
        if (doc.freeFields().size() != 20)
            return 1;
    }
    std::printf("layout table, load and save of the document: %.2f ms (target under 2 ms)\n",
                median(tables));
    return 0;
}
