// What a value of 10 MB on one line costs the start: the patient's name in the settings or
// an act in the form layout file. Each case runs in a fresh process of its own: the
// program's objects made, layout load included, then the main window shown and painted
// once; and the process's peak memory, against the same start without the value. Then an
// act model opened on the started sheet, with NOM of 1 MiB and without.
// Run: build/bench/bench_bigvalues
#include "app/acts/actmodels.h"
#include "app/dialogs/consoledialogs.h"
#include "app/mainwindow.h"
#include "app/program.h"
#include "core/appinfo.h"
#include "core/ini.h"
#include "core/inidocument.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

// Runs one benchmark case per child process and compares the figures in the parent. Without an
// argument, main has measure start this same executable again and again with a case name; with
// one, it hands over to runCase, which prepares a temporary home, times the work and prints two
// numbers. Those numbers on standard output are the only link between the two sides, and measure
// reduces them to medians for main to print. The files for a case are written before the timer
// starts, so their cost stays out of the figures.
void setIniValue(const QString &path, const QString &section, const QString &key,
                 const QString &value)
{
    // The document starts empty, so the file ends up holding this single key; whatever it held
    // before is truncated away.
    IniDocument document;
    document.setValue(section, key, value);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document.toBytes()) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

long peakKiB()
{
    // ru_maxrss is a high-water mark for the whole process, in KiB on Linux. It never falls, which
    // is why each case needs its own process.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One start in this process; prints "milliseconds peak-KiB".
int runCase(const QString &which)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("feuille_de_soin_medecin"));
    // The environment and the current folder are set before the first Ini_FileName() call and
    // before Program exists, so that whatever they take from either leads to this case's temporary
    // folder.
    qputenv("SORELANE_HOME", QFile::encodeName(home.path()));
    QDir::setCurrent(home.path());
    // Built in every case, even "plain", and alive until the function returns: 10,000,000 UTF-16
    // units take about 19 MiB. Every peak includes it, so it cancels out when main subtracts the
    // plain peak.
    const QString big(10'000'000, u'N');
    // "plain" and "model" match no branch here and start without a prepared value. "model1m"
    // shares the 1,048,576 characters of "name1m", and differs only in what is timed below.
    if (which == QLatin1String("name"))
        setIniValue(Ini_FileName(), QStringLiteral("IDENTITE"), QStringLiteral("NOM"), big);
    else if (which == QLatin1String("name1m") || which == QLatin1String("model1m"))
        setIniValue(Ini_FileName(), QStringLiteral("IDENTITE"), QStringLiteral("NOM"),
                    QString(1 << 20, u'N'));
    else if (which == QLatin1String("act"))
        setIniValue(
            QDir(home.path())
                .filePath(QStringLiteral("feuille_de_soin_medecin@%1.INI").arg(Get_UserName())),
            QStringLiteral("ACTES"), QStringLiteral("ACTE_1"), big);
    QElapsedTimer timer;
    timer.start();
    Program program(std::make_unique<ConsoleDialogs>());
    MainWindow *window = program.mainWindow();
    window->show();
    QPixmap picture(window->size());
    // Painting into a pixmap happens within this call, so the time includes a full paint without
    // running the event loop.
    window->render(&picture);
    double ms = timer.nsecsElapsed() / 1e6;
    // The prefix covers both "model" and "model1m". Their time replaces the start time, while the
    // peak still spans the whole process, start included.
    if (which.startsWith(QLatin1String("model"))) {
        // An act model opened on the started sheet, until the window is painted again.
        const QString model =
            QDir(home.path()).filePath(QStringLiteral("feuille_de_soin_medecin/CS.TXT"));
        setIniValue(model, QStringLiteral("ACTES"), QStringLiteral("ACTE_1"), QStringLiteral("CS"));
        // Restarted only after the model file is written, so that just the opening and the repaint
        // count.
        timer.start();
        window->actModels()->readModel(model);
        window->render(&picture);
        ms = timer.nsecsElapsed() / 1e6;
    }
    // measure splits this line at the space and requires exactly two fields, so other output on
    // standard output would make the parent abort.
    std::printf("%.1f %ld\n", ms, peakKiB());
    return 0;
}

// Sorts its own copy and takes the middle element: index 2 of 5 values, index 5 of 11. The list
// must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures
{
    double ms = 0;
    double peakMiB = 0;
};

Figures measure(const QString &which, int rounds)
{
    std::vector<double> times, peaks;
    for (int i = 0; i < rounds; ++i) {
        QProcess child;
        // Only the error channel goes through to the terminal; standard output stays captured for
        // parsing.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {which});
        // A child that cannot start, runs past 120 seconds or returns a nonzero code ends the
        // whole benchmark, so no median rests on missing rounds.
        if (!child.waitForFinished(120000) || child.exitCode() != 0)
            qFatal("the %s start failed", qPrintable(which));
        const QStringList figures =
            QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(u' ');
        if (figures.size() != 2)
            qFatal("the %s start printed no figures", qPrintable(which));
        times.push_back(figures[0].toDouble());
        peaks.push_back(figures[1].toDouble() / 1024.0);
    }
    // The two medians are taken independently, so the time and the peak may come from different
    // rounds.
    return {median(times), median(peaks)};
}

} // namespace

int main(int argc, char **argv)
{
    // Must precede QApplication, which picks its platform plugin when constructed. A value already
    // set is kept, and the children inherit the result.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        return runCase(QString::fromLocal8Bit(argv[1]));
    const int rounds = 5;
    const Figures plain = measure(QStringLiteral("plain"), rounds);
    const Figures name1m = measure(QStringLiteral("name1m"), rounds);
    const Figures name = measure(QStringLiteral("name"), rounds);
    const Figures act = measure(QStringLiteral("act"), rounds);
    // Eleven rounds instead of five; an odd count gives the median a true middle value.
    const Figures model = measure(QStringLiteral("model"), 2 * rounds + 1);
    const Figures model1m = measure(QStringLiteral("model1m"), 2 * rounds + 1);
    std::printf("start to the window painted, median of %d fresh processes:\n", rounds);
    std::printf("  plain sheet                      %7.0f ms, peak %6.1f MiB\n", plain.ms,
                plain.peakMiB);
    std::printf("  NOM of 1 MiB in the settings     %7.0f ms, peak %6.1f MiB (+%.1f MiB)\n",
                name1m.ms, name1m.peakMiB, name1m.peakMiB - plain.peakMiB);
    std::printf("  NOM of 10 MB in the settings     %7.0f ms, peak %6.1f MiB (+%.1f MiB)\n",
                name.ms, name.peakMiB, name.peakMiB - plain.peakMiB);
    std::printf("  ACTE_1 of 10 MB in the layout    %7.0f ms, peak %6.1f MiB (+%.1f MiB)\n", act.ms,
                act.peakMiB, act.peakMiB - plain.peakMiB);
    std::printf("an act model opened on the started sheet, until the window is painted, median of "
                "%d:\n",
                2 * rounds + 1);
    std::printf("  plain sheet                      %7.1f ms\n", model.ms);
    std::printf("  NOM of 1 MiB                     %7.1f ms (%.2fx)\n", model1m.ms,
                model1m.ms / model.ms);
    return 0;
}
