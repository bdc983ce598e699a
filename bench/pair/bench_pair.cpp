// Pairs the program with the bare Qt reference program, alternating their runs, and prints
// each measure as the ratio program / reference with its spread: start to shown window
// (under X with a window manager: see bench/run-pair), --pdf, peak memory, and what a
// city list of 100 000 lines adds to the start.
//
// "Shown" is watched from outside, on the X server: the program's top-level window is
// mapped (MapNotify), then drawn (the first Damage report on it after the map). Peak
// memory is the child's maximum resident set, from wait4, after half a second of life.

#include "../citynames.h"
#include "core/ini.h"
#include "core/listfile.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Each measure starts a child process with a controlled environment, times it on the monotonic
// clock and takes its status and resource use from a single wait. Window runs share one X
// connection, emptied before and after each child so that the events of one run are not taken for
// those of the next; PDF runs are simply timed to their exit. The folders have to be prepared and
// the caches warmed before the measured loops. Ratios and differences are taken within a pair or
// round, so that a slow stretch of the machine weighs on both sides, and only then reduced to
// medians and quartiles.
double nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Command
{
    QStringList args; // args[0] is the executable
    QString home;     // SORELANE_HOME and the working folder
    // When false, the child gets no QT_QPA_PLATFORM at all, even if the caller's environment sets
    // one.
    bool offscreen = false;
};

// Builds all strings and pointer arrays before the fork, so that the child only makes system calls
// until execve. The caller has to reap the returned process. Exit status 126 means the working
// folder could not be entered, 127 that the executable could not be started.
pid_t spawn(const Command &command)
{
    std::vector<QByteArray> argBytes;
    for (const QString &a : command.args)
        argBytes.push_back(QFile::encodeName(a));
    // These pointers lead into the buffers of argBytes, which must stay alive and unchanged until
    // execve has read them. The same holds for envp and envBytes below.
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<QByteArray> envBytes;
    // Inherited values of the two variables are dropped first, as a name present twice would leave
    // it to the child's lookup which one counts.
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!entry.startsWith("SORELANE_HOME=") && !entry.startsWith("QT_QPA_PLATFORM="))
            envBytes.push_back(entry);
    }
    envBytes.push_back("SORELANE_HOME=" + QFile::encodeName(command.home));
    if (command.offscreen)
        envBytes.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char *> envp;
    for (QByteArray &e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray cwd = QFile::encodeName(command.home);

    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.constData()) != 0)
            _exit(126);
        // The child's messages must not mix with the results printed here. If /dev/null cannot be
        // opened, the child keeps the inherited outputs and runs all the same.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve failed. _exit skips the exit handlers and the output buffers
        // copied from the parent, which would otherwise be run and flushed a second time.
        _exit(127);
    }
    return pid;
}

struct Usage
{
    long peakKiB = 0;
    double cpuMs = 0; // user and system, all threads
};

// Waits for this one child, again after an interrupting signal. The usage from wait4 belongs to
// that child and the descendants it waited for, so the peak of an earlier, larger run does not
// carry over.
Usage reap(pid_t pid, int *status)
{
    rusage usage{};
    while (wait4(pid, status, 0, &usage) < 0 && errno == EINTR) {
    }
    const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {usage.ru_maxrss, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

struct Run
{
    bool ok = false;
    double mappedMs = 0;  // start to the window mapped
    double drawnMs = 0;   // start to its first drawing
    double settledMs = 0; // start to its last drawing, with nothing drawn for the settle time
    int repaints = 0;     // drawings after the first
    int resizes = 0;      // changes of size once mapped
    double totalMs = 0;   // start to exit (the PDF runs)
    long peakKiB = 0;
    double cpuMs = 0;
    int width = 0;  // of the window followed
    int status = 0; // as wait4 gave it
};

// The main windows are 820 pixels wide; the program's tool windows, shown first, are
// narrower.
constexpr int kMainWidth = 600;

class XWatch
{
public:
    bool open()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return false;
        // Windows come and go while they are followed: one may be gone before its damage is
        // asked for, or be input-only (a window manager's or Qt's own), which damage refuses.
        XSetErrorHandler([](::Display *, XErrorEvent *) { return 0; });
        int error = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error))
            return false;
        m_root = DefaultRootWindow(m_display);
        m_pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        XSync(m_display, False);
        return true;
    }

    // Starts the command and follows its main window until it is drawn, then lets it live
    // `settleMs` more before ending it. A run that shows nothing (a busy machine can drop a
    // window manager's event) is tried again, twice at most, and told on the error output.
    Run runWindow(const Command &command, double settleMs)
    {
        // The third attempt is returned even when it failed, so callers still have to look at ok.
        for (int attempt = 1;; ++attempt) {
            const Run run = runWindowOnce(command, settleMs, 30000);
            if (run.ok || attempt == 3)
                return run;
            std::fprintf(stderr, "no window drawn by %s (wait status %d), once more\n",
                         qPrintable(command.args.join(u' ')), run.status);
        }
    }

private:
    Run runWindowOnce(const Command &command, double settleMs, double timeoutMs)
    {
        Run run;
        drain();
        const double start = nowMs();
        const pid_t pid = spawn(command);
        Window target = 0;
        double doneAt = -1;
        std::map<Window, Damage> damages;
        std::map<Window, QSize> sizes;
        while (true) {
            const double now = nowMs();
            if (doneAt >= 0 && now >= doneAt + settleMs)
                break;
            if (now - start > timeoutMs)
                break;
            if (!XPending(m_display)) {
                pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
                const double until = doneAt >= 0 ? doneAt + settleMs : start + timeoutMs;
                poll(&fd, 1, std::max(1, int(until - now)));
                continue;
            }
            XEvent event;
            XNextEvent(m_display, &event);
            const double at = nowMs();
            if (event.type == CreateNotify && event.xcreatewindow.parent == m_root &&
                !event.xcreatewindow.override_redirect) {
                const Window w = event.xcreatewindow.window;
                XSelectInput(m_display, w, StructureNotifyMask);
                sizes[w] = QSize(event.xcreatewindow.width, event.xcreatewindow.height);
                damages[w] = XDamageCreate(m_display, w, XDamageReportNonEmpty);
                XSync(m_display, False);
            } else if (event.type == MapNotify && !target && damages.count(event.xmap.window) &&
                       windowPid(event.xmap.window) == pid) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(m_display, event.xmap.window, &attributes) &&
                    attributes.width >= kMainWidth) {
                    target = event.xmap.window;
                    run.mappedMs = at - start;
                    run.width = attributes.width;
                    sizes[target] = QSize(attributes.width, attributes.height);
                }
            } else if (event.type == ConfigureNotify && sizes.count(event.xconfigure.window)) {
                const QSize size(event.xconfigure.width, event.xconfigure.height);
                QSize &known = sizes[event.xconfigure.window];
                if (event.xconfigure.window == target && size != known)
                    ++run.resizes;
                known = size;
            } else if (event.type == m_damageEvent + XDamageNotify) {
                const auto *notify = reinterpret_cast<XDamageNotifyEvent *>(&event);
                XDamageSubtract(m_display, notify->damage, None, None);
                if (target && notify->drawable == target) {
                    if (doneAt < 0)
                        run.drawnMs = at - start;
                    else
                        ++run.repaints;
                    // Each drawing puts the end off: the window is settled once it has been
                    // left alone for the whole settle time.
                    run.settledMs = at - start;
                    doneAt = at;
                }
            }
        }
        for (const auto &entry : damages)
            XDamageDestroy(m_display, entry.second);
        XSync(m_display, False);
        kill(pid, SIGTERM);
        int status = 0;
        const Usage usage = reap(pid, &status);
        run.peakKiB = usage.peakKiB;
        run.cpuMs = usage.cpuMs;
        run.status = status;
        run.ok = doneAt >= 0;
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::fprintf(stderr,
                         "%s: %d wide, mapped %.1f ms, drawn %.1f ms, settled %.1f ms (%d more "
                         "drawings, %d resizes), %ld KiB, %.0f ms CPU\n",
                         qPrintable(command.args.join(u' ')), run.width, run.mappedMs, run.drawnMs,
                         run.settledMs, run.repaints, run.resizes, run.peakKiB, run.cpuMs);
        drain();
        return run;
    }

    // Gives -1 when the property is absent or not a single 32-bit cardinal. Xlib hands out 32-bit
    // properties as an array of long, even where long has 64 bits, hence the cast to unsigned
    // long.
    long windowPid(Window w)
    {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char *data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(m_display, w, m_pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) == Success &&
            data && count == 1 && format == 32)
            pid = long(*reinterpret_cast<unsigned long *>(data));
        if (data)
            XFree(data);
        return pid;
    }

    void drain()
    {
        // The round trip brings in the events the server has already produced; XPending alone
        // could miss those still on their way.
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }

    ::Display *m_display = nullptr;
    Window m_root = 0;
    Atom m_pidAtom = 0;
    int m_damageEvent = 0;
};

Run runToExit(const Command &command)
{
    Run run;
    const double start = nowMs();
    const pid_t pid = spawn(command);
    int status = 0;
    const Usage usage = reap(pid, &status);
    run.peakKiB = usage.peakKiB;
    run.cpuMs = usage.cpuMs;
    // Taken after the wait, so the time covers the fork, the loading of the program, its work and
    // its teardown.
    run.totalMs = nowMs() - start;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Sorts its own copy, so the caller's values keep the order of the runs. An even count takes the
// mean of the middle two: 1, 2, 3, 4 gives 2.5. No values give 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return 0;
    // Interpolates between neighbours: with 15 values and q = 0.25, pos is 3.5, so the result lies
    // halfway between v[3] and v[4].
    const double pos = q * double(v.size() - 1);
    const size_t i = size_t(pos);
    const double f = pos - double(i);
    // At q = 1 the position is the last value, which has no neighbour to blend with.
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

// The unit brings its own leading space and goes in twice through %4, as in "1.12 × (quartiles
// 1.08–1.20 ×)".
QString spread(const std::vector<double> &v, int precision, const char *unit = "")
{
    return QStringLiteral("%1%4 (quartiles %2–%3%4)")
        .arg(median(v), 0, 'f', precision)
        .arg(quantile(v, 0.25), 0, 'f', precision)
        .arg(quantile(v, 0.75), 0, 'f', precision)
        .arg(QString::fromUtf8(unit));
}

// The list file as the program writes it: Windows-1252, each line ended by CR LF. (Written
// as UTF-8 without a mark, the program would read other letters than these, in another
// order.)
void writeList(const QString &path, const QStringList &lines)
{
    QFile file(path);
    // The file is closed on return, which writes out what is still buffered before a measured
    // start reads it.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(ListFile_Format(lines, TextEncoding::Windows1252)) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

// The sort is stable, so names the collator holds equal keep their order. The collator's settings
// have to agree with the program's own order, or the list would not count as already sorted.
QStringList frenchSorted(QStringList lines)
{
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(lines.begin(), lines.end(), [&](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
    return lines;
}

// A folder where the program has started once already, so the runs are second starts: the
// models folder made beforehand, so that no message stops the first start, which writes
// the form picture out.
QString preparedHome(const QTemporaryDir &root, const QString &name, const QString &program,
                     XWatch &x)
{
    const QString home = root.filePath(name);
    QDir().mkpath(QDir(home).filePath(QStringLiteral("feuille_de_soin_medecin")));
    const Command start{{program}, home};
    x.runWindow(start, 1000);
    const Run second = x.runWindow(start, 500);
    if (!second.ok || second.width < 700 ||
        !QFile::exists(QDir(home).filePath(QStringLiteral("feuille_de_soin_medecin.jpg"))))
        qFatal("the program does not start on its window in %s", qPrintable(home));
    // The place a close leaves, as users start the program: the runs end it without a close.
    Ini_WriteString(QStringLiteral("sorelane"), QStringLiteral("Form1"),
                    QStringLiteral("559:0:822:1039"),
                    QDir(home).filePath(QStringLiteral("sorelane.INI")));
    return home;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    int pairs = 15;
    const int runsAt = int(args.indexOf(QStringLiteral("--pairs")));
    if (runsAt > 0 && runsAt + 1 < args.size())
        pairs = args.at(runsAt + 1).toInt();
    const QString dir = QCoreApplication::applicationDirPath();
    const QString program = QDir(dir).absoluteFilePath(QStringLiteral("../sorelane"));
    const QString reference = QDir(dir).absoluteFilePath(QStringLiteral("sorelane_reference"));
    if (!QFile::exists(program) || !QFile::exists(reference))
        qFatal("build sorelane and sorelane_reference first");

    QTextStream out(stdout);
    XWatch x;
    if (!x.open())
        qFatal("no X display with the DAMAGE extension: run bench/run-pair");

    QTemporaryDir root;
    const QString home = preparedHome(root, QStringLiteral("home"), program, x);
    const QString picture = QDir(home).filePath(QStringLiteral("feuille_de_soin_medecin.jpg"));
    // --picture FILE: that picture as the form, for both (a scan, say).
    const int pictureAt = int(args.indexOf(QStringLiteral("--picture")));
    if (pictureAt > 0 && pictureAt + 1 < args.size() &&
        (!QFile::remove(picture) || !QFile::copy(args.at(pictureAt + 1), picture)))
        qFatal("cannot take %s as the form picture", qPrintable(args.at(pictureAt + 1)));
    const QString refHome = root.filePath(QStringLiteral("reference"));
    QDir().mkpath(refHome);
    const Command programWindow{{program}, home};
    const Command referenceWindow{{reference, picture}, refHome};
    const QString pdfOut = QDir(home).filePath(QStringLiteral("sheet.pdf"));
    const Command programPdf{{program, QStringLiteral("--pdf"), pdfOut}, home, true};
    const Command referencePdf{
        {reference, QStringLiteral("--pdf"), QDir(refHome).filePath(QStringLiteral("ref.pdf"))},
        refHome,
        true};

    // Warm the caches of both before measuring.
    x.runWindow(referenceWindow, 200);
    x.runWindow(programWindow, 200);
    runToExit(referencePdf);
    runToExit(programPdf);

    std::vector<double> mapped, drawn, windowPeak, pdfTime, pdfPeak, windowCpu, pdfCpu;
    std::vector<double> progDrawn, refDrawn, progPdf, refPdf, progPeak, refPeak;
    std::vector<double> settled, progSettled, refSettled, progRepaints, refRepaints, progResizes;
    for (int i = 0; i < pairs; ++i) {
        Run p, r;
        if (i % 2 == 0) {
            r = x.runWindow(referenceWindow, 500);
            p = x.runWindow(programWindow, 500);
        } else {
            p = x.runWindow(programWindow, 500);
            r = x.runWindow(referenceWindow, 500);
        }
        if (!p.ok || !r.ok)
            qFatal("a window run failed");
        mapped.push_back(p.mappedMs / r.mappedMs);
        drawn.push_back(p.drawnMs / r.drawnMs);
        windowPeak.push_back(double(p.peakKiB) / double(r.peakKiB));
        windowCpu.push_back(p.cpuMs / r.cpuMs);
        progDrawn.push_back(p.drawnMs);
        settled.push_back(p.settledMs / r.settledMs);
        progSettled.push_back(p.settledMs);
        refSettled.push_back(r.settledMs);
        progRepaints.push_back(p.repaints);
        refRepaints.push_back(r.repaints);
        progResizes.push_back(p.resizes);
        refDrawn.push_back(r.drawnMs);
        progPeak.push_back(p.peakKiB / 1024.0);
        refPeak.push_back(r.peakKiB / 1024.0);
    }
    std::vector<double> pdfPeakProg, pdfPeakRef;
    for (int i = 0; i < pairs; ++i) {
        Run p, r;
        if (i % 2 == 0) {
            r = runToExit(referencePdf);
            p = runToExit(programPdf);
        } else {
            p = runToExit(programPdf);
            r = runToExit(referencePdf);
        }
        if (!p.ok || !r.ok)
            qFatal("a PDF run failed");
        pdfTime.push_back(p.totalMs / r.totalMs);
        pdfPeak.push_back(double(p.peakKiB) / double(r.peakKiB));
        pdfCpu.push_back(p.cpuMs / r.cpuMs);
        progPdf.push_back(p.totalMs);
        refPdf.push_back(r.totalMs);
        pdfPeakProg.push_back(p.peakKiB / 1024.0);
        pdfPeakRef.push_back(r.peakKiB / 1024.0);
    }

    // The city list: the same second start with and without 100 000 lines, unsorted and
    // already in the program's order.
    const QStringList names = CityNames(100000);
    const QString listHome = preparedHome(root, QStringLiteral("list"), program, x);
    const QString sortedHome = preparedHome(root, QStringLiteral("sorted"), program, x);
    writeList(QDir(listHome).filePath(QStringLiteral("VILLES.TXT")), names);
    writeList(QDir(sortedHome).filePath(QStringLiteral("VILLES.TXT")), frenchSorted(names));
    std::vector<double> unsortedAdds, sortedAdds;
    const Command listWindow{{program}, listHome};
    const Command sortedWindow{{program}, sortedHome};
    x.runWindow(listWindow, 200);
    x.runWindow(sortedWindow, 200);
    for (int i = 0; i < pairs; ++i) {
        const bool listFirst = i % 2 == 0;
        const Run a = listFirst ? x.runWindow(listWindow, 100) : Run();
        const Run plain = x.runWindow(programWindow, 100);
        const Run b = listFirst ? Run() : x.runWindow(listWindow, 100);
        const Run s = x.runWindow(sortedWindow, 100);
        const Run &l = listFirst ? a : b;
        if (!l.ok || !plain.ok || !s.ok)
            qFatal("a list run failed");
        unsortedAdds.push_back((l.drawnMs - plain.drawnMs) / 1000.0);
        sortedAdds.push_back((s.drawnMs - plain.drawnMs) / 1000.0);
    }

    out << "Program / bare Qt program, " << pairs << " pairs of alternating runs:\n";
    out << "  start to window mapped     " << spread(mapped, 2, " ×") << "\n";
    out << "  start to window drawn      " << spread(drawn, 2, " ×") << "   (program "
        << spread(progDrawn, 0, " ms") << ", reference " << spread(refDrawn, 0, " ms") << ")\n";
    out << "  start to window settled    " << spread(settled, 2, " ×") << "   (program "
        << spread(progSettled, 0, " ms") << ", reference " << spread(refSettled, 0, " ms") << ")\n";
    out << "  drawings after the first   program " << spread(progRepaints, 0) << ", reference "
        << spread(refRepaints, 0) << "; program's resizes once mapped " << spread(progResizes, 0)
        << "\n";
    out << "  peak memory, window        " << spread(windowPeak, 2, " ×") << "   (program "
        << spread(progPeak, 1, " MiB") << ", reference " << spread(refPeak, 1, " MiB") << ")\n";
    out << "  --pdf, whole process       " << spread(pdfTime, 2, " ×") << "   (program "
        << spread(progPdf, 0, " ms") << ", reference " << spread(refPdf, 0, " ms") << ")\n";
    out << "  peak memory, --pdf         " << spread(pdfPeak, 2, " ×") << "   (program "
        << spread(pdfPeakProg, 1, " MiB") << ", reference " << spread(pdfPeakRef, 1, " MiB")
        << ")\n";
    out << "Processor time (user and system), less disturbed by a busy machine:\n";
    out << "  window, to half a second after drawn " << spread(windowCpu, 2, " ×") << "\n";
    out << "  --pdf                      " << spread(pdfCpu, 2, " ×") << "\n";
    out << "City list of 100 000 lines, added to the start to window drawn:\n";
    out << "  unsorted file              " << spread(unsortedAdds, 3, " s") << "\n";
    out << "  file already in order      " << spread(sortedAdds, 3, " s") << "\n";
    const bool met = median(drawn) <= 1.3 && median(pdfTime) <= 1.5 && median(windowPeak) <= 1.2 &&
                     median(pdfPeak) <= 1.2 && median(unsortedAdds) < 0.1 &&
                     median(sortedAdds) < 0.1;
    out << "targets (shown ≤ 1.3 ×, --pdf ≤ 1.5 ×, peak memory ≤ 1.2 ×, list < 0.1 s): "
        << (met ? "met" : "MISSED") << "\n";
    return 0;
}
