// `sorelane --print` on a print queue against `sorelane --pdf` of the same sheet, with a city
// list of 1 000 000 lines: whole process time and peak memory, in pairs run in turn in
// alternating order; the figures are the medians of the pairs. The queue's own time is that
// of `lp` handing the same page to the same queue, run beside each pair.
// Target: --print, less the queue's own time, at most 1.2 x --pdf.
//
//     build/bench/bench_printrun [--pairs N] [--queue NAME] [--program PATH]
#include "citynames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kTarget = 1.2;
constexpr int kCities = 1000000;

struct Run
{
    double ms = 0;
    double mib = 0;
    int status = -1;
};

Run runProgram(const QByteArray &program, const QList<QByteArray> &arguments,
               const QByteArray &home)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.constData()));
    for (const QByteArray &a : arguments)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SORELANE_HOME", home.constData(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!freopen("/dev/null", "w", stderr))
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Run run;
    rusage usage{};
    int status = 0;
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.mib = usage.ru_maxrss / 1024.0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool writeList(const QString &file, const QStringList &lines)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // UTF-8 with its mark, which the program reads as such.
    out.write("\xEF\xBB\xBF");
    for (const QString &line : lines)
        out.write(line.toUtf8() + "\r\n");
    return out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int pairs = 11;
    QString queue = QStringLiteral("SorelanePDF");
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../sorelane");
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--pairs"))
            pairs = qMax(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--queue"))
            queue = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--program"))
            program = args.at(i + 1);
    }
    QTemporaryDir home;
    if (!home.isValid() ||
        !writeList(home.filePath(QStringLiteral("VILLES.TXT")), CityNames(kCities)) ||
        !writeList(home.filePath(QStringLiteral("CPAMS.TXT")), CityNames(2000))) {
        std::fprintf(stderr, "cannot write the lists\n");
        return 1;
    }
    // A child's peak memory counts the pages this process holds when it forks.
    malloc_trim(0);
    const QByteArray exe = QFile::encodeName(QDir::cleanPath(program));
    const QByteArray dir = QFile::encodeName(home.path());
    const QByteArray pdf = QFile::encodeName(home.filePath(QStringLiteral("sheet.pdf")));
    const QList<QByteArray> pdfArgs = {"--pdf", pdf};
    const QList<QByteArray> printArgs = {"--print", queue.toLocal8Bit()};
    const QList<QByteArray> lpArgs = {"-d", queue.toLocal8Bit(), "-s", pdf};

    // Once each first: the folder is then as after any earlier start.
    if (runProgram(exe, pdfArgs, dir).status != 0 || runProgram(exe, printArgs, dir).status != 0) {
        std::fprintf(stderr, "%s --pdf or --print %s fails\n", exe.constData(), qPrintable(queue));
        return 1;
    }
    std::vector<double> ratios, memRatios, printMs, pdfMs, printMiB, pdfMiB, lpMs, netRatios;
    for (int p = 0; p < pairs; ++p) {
        Run print, page;
        if (p % 2 == 0) {
            print = runProgram(exe, printArgs, dir);
            page = runProgram(exe, pdfArgs, dir);
        } else {
            page = runProgram(exe, pdfArgs, dir);
            print = runProgram(exe, printArgs, dir);
        }
        const Run lp = runProgram("/usr/bin/lp", lpArgs, dir);
        if (print.status != 0 || page.status != 0 || lp.status != 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        ratios.push_back(print.ms / page.ms);
        netRatios.push_back((print.ms - lp.ms) / page.ms);
        lpMs.push_back(lp.ms);
        memRatios.push_back(print.mib / page.mib);
        printMs.push_back(print.ms);
        pdfMs.push_back(page.ms);
        printMiB.push_back(print.mib);
        pdfMiB.push_back(page.mib);
    }
    const double ratio = median(netRatios);
    std::printf("%d pairs, %d cities, queue %s\n", pairs, kCities, qPrintable(queue));
    std::printf("--print %.0f ms, %.1f MiB; --pdf %.0f ms, %.1f MiB (medians)\n", median(printMs),
                median(printMiB), median(pdfMs), median(pdfMiB));
    std::printf("the queue's own time (lp of the same page): %.0f ms\n", median(lpMs));
    std::printf("--print / --pdf: time %.2f x, less the queue's time %.2f x (target <= %.1f x), "
                "peak memory %.2f x\n",
                median(ratios), ratio, kTarget, median(memRatios));
    return ratio <= kTarget ? 0 : 2;
}
