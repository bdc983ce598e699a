// How the start and the layout save grow with the number of free text fields: both must
// grow linearly. The folder lies in memory (/dev/shm) when it can, so that the disk's
// flushes do not hide the growth; each figure is the fastest of its rounds, the least
// disturbed by the rest of the machine. Run: build/bench/bench_freefields
#include "app/dialogs/consoledialogs.h"
#include "app/mainwindow.h"
#include "app/program.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double fastest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

QString folderTemplate()
{
    const QString shm = QStringLiteral("/dev/shm");
    return QFileInfo(shm).isDir() && QFileInfo(shm).isWritable()
               ? shm + QStringLiteral("/bench_freefields-XXXXXX")
               : QString();
}

struct Figures
{
    double start = 0; // the program's objects made, layout load included
    double save = 0;
};

Figures measure(int fields, int rounds)
{
    const QString pattern = folderTemplate();
    QTemporaryDir home = pattern.isEmpty() ? QTemporaryDir() : QTemporaryDir(pattern);
    qputenv("SORELANE_HOME", QFile::encodeName(home.path()));
    QDir::setCurrent(home.path());
    {
        Program program(std::make_unique<ConsoleDialogs>());
        MainWindow *window = program.mainWindow();
        for (int n = 1; n <= fields; ++n)
            window->Create_CompoEdit(n, QStringLiteral("NOUVEAU"),
                                     QStringLiteral("Texte %1").arg(n), 10 + n % 700, 20 + n % 1000,
                                     100);
        window->INI_SAVEExecute();
    }
    std::vector<double> starts, saves;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        Program program(std::make_unique<ConsoleDialogs>());
        starts.push_back(timer.nsecsElapsed() / 1e6);
        if (int(program.mainWindow()->sheet()->freeFields().size()) != fields)
            qFatal("the load did not restore the %d free fields", fields);
        // Every field holds a text, so that the save records them all.
        for (SheetEdit *edit : program.mainWindow()->sheet()->freeFields())
            edit->setText(QStringLiteral("Texte"));
        timer.start();
        program.mainWindow()->INI_SAVEExecute();
        saves.push_back(timer.nsecsElapsed() / 1e6);
    }
    return {fastest(starts), fastest(saves)};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int counts[] = {10, 1000, 3000};
    Figures figures[3];
    for (int i = 0; i < 3; ++i) {
        figures[i] = measure(counts[i], counts[i] > 1000 ? 5 : 9);
        std::printf("%5d free fields: start %7.1f ms, layout save %6.1f ms\n", counts[i],
                    figures[i].start, figures[i].save);
    }
    // Linear growth: the extra cost of each field is the same from 1000 to 3000 as from 10
    // to 1000.
    auto perField = [&](double Figures::*m, int a, int b) {
        return (figures[b].*m - figures[a].*m) / (counts[b] - counts[a]);
    };
    const double startGrowth = perField(&Figures::start, 1, 2) / perField(&Figures::start, 0, 1);
    const double saveGrowth = perField(&Figures::save, 1, 2) / perField(&Figures::save, 0, 1);
    std::printf("cost of one more field, 1000-3000 / 10-1000: start %.2f, save %.2f "
                "(linear: about 1)\n",
                startGrowth, saveGrowth);
    return 0;
}
