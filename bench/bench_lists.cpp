// The city list of 100 000 lines read into its hidden list box as the start does, from a
// file in no order and from one already in the program's order: each read in a process of
// its own, as the start reads it once in a fresh process; then the parts of the work, the
// former sort by the collator's own keys beside it, and the first showing of the list,
// which lays every entry out. What a list adds to the start itself, where the reading
// ahead runs while the window is built, is measured by bench/run-pair. Last, the first
// drop-down of a list of 100 000 and of 1 000 000 entries in a fresh list box: from the
// command that shows it to the end of its first paint, and a page of scrolling after it.
// Run: build/bench/bench_lists [--rounds N]

#include "app/lists/entrylist.h"
#include "app/lists/listbox.h"
#include "app/lists/listreadahead.h"
#include "citynames.h"
#include "core/frenchorder.h"
#include "core/listfile.h"
#include "core/textfile.h"
#include "sheet/uniformlist.h"

#include <QApplication>
#include <QCollator>
#include <QCollatorSortKey>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QLocale>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double quartile(std::vector<double> v, bool upper)
{
    std::sort(v.begin(), v.end());
    return v[upper ? (3 * v.size()) / 4 : v.size() / 4];
}

void print(const char *what, const std::vector<double> &ms)
{
    std::printf("  %-44s %7.1f ms (quartiles %.1f–%.1f)\n", what, median(ms), quartile(ms, false),
                quartile(ms, true));
}

double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// As the sheet holds it: a hidden list box on the form's panel.
struct Host
{
    QWidget panel;
    QListView *list = UniformListDelegate::newList(&panel);
    EntryList *entries = ListBox_Entries(list);
    Host()
    {
        list->hide();
        panel.resize(820, 600);
    }
};

// Runs the events until the list's viewport has been painted once more: the paint is
// over when the event loop comes back.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *viewport) { viewport->installEventFilter(this); }
    void wait()
    {
        m_painted = false;
        while (!m_painted)
            QApplication::processEvents();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }

private:
    bool m_painted = false;
};

struct DropDown
{
    std::vector<double> first, scroll;
};

// The city list's place and size on the form, dropped down as its field's entry does it.
void dropDownOnce(const QStringList &sorted, DropDown &figures)
{
    Host host;
    host.list->setGeometry(584, 256, 105, 97);
    host.entries->setEntries(sorted);
    host.panel.show();
    QApplication::processEvents();
    PaintWatch watch(host.list->viewport());
    QElapsedTimer timer;
    timer.start();
    host.list->setVisible(true);
    host.list->raise();
    watch.wait();
    figures.first.push_back(elapsedMs(timer));
    QScrollBar *bar = host.list->verticalScrollBar();
    timer.start();
    bar->setValue(bar->value() + bar->pageStep());
    watch.wait();
    figures.scroll.push_back(elapsedMs(timer));
}

// The sort as it was: a collator sort key per entry, a stable sort by the keys.
QStringList sortedByCollatorKeys(const QStringList &items)
{
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(items.size()));
    for (const QString &item : items)
        keys.push_back(collator.sortKey(item));
    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
    });
    QStringList sorted;
    sorted.reserve(items.size());
    for (qsizetype i : order)
        sorted.append(items[i]);
    return sorted;
}

struct Figures
{
    std::vector<double> fresh, ahead, load, readDecode, split, sort, fill, collatorKeys, firstShow;
};

// The child: one read into the list box, the first of its process; read ahead, the worker
// started just before, with nothing to do meanwhile (the start builds the window).
int readOnce(const QString &path, bool ahead)
{
    Host host;
    ListReadAhead readAhead;
    QElapsedTimer timer;
    timer.start();
    if (ahead)
        readAhead.start({path});
    host.entries->readFile(path, ahead ? &readAhead : nullptr);
    const double ms = elapsedMs(timer);
    if (host.entries->rowCount() != 100000)
        return 1;
    std::printf("%.3f\n", ms);
    return 0;
}

double inFreshProcess(const QString &path, bool ahead)
{
    QProcess child;
    child.start(
        QCoreApplication::applicationFilePath(),
        {ahead ? QStringLiteral("--read-ahead-once") : QStringLiteral("--read-once"), path});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        qFatal("the reading process failed");
    return child.readAllStandardOutput().trimmed().toDouble();
}

void measure(const QString &path, Figures &f, bool showToo)
{
    f.fresh.push_back(inFreshProcess(path, false));
    f.ahead.push_back(inFreshProcess(path, true));
    QElapsedTimer timer;
    {
        auto host = std::make_unique<Host>();
        timer.start();
        host->entries->readFile(path);
        f.load.push_back(elapsedMs(timer));
        if (host->entries->rowCount() != 100000)
            qFatal("the list holds %d entries", host->entries->rowCount());
        if (showToo) {
            host->panel.show();
            timer.start();
            host->list->show();
            QApplication::processEvents();
            host->list->repaint();
            f.firstShow.push_back(elapsedMs(timer));
        }
    }

    QString text;
    timer.start();
    ListFile_ReadText(path, &text);
    f.readDecode.push_back(elapsedMs(timer));
    timer.start();
    const QList<QStringView> lines = ListFile_Lines(text);
    f.split.push_back(elapsedMs(timer));
    timer.start();
    const QStringList sorted = FrenchOrder_Sorted(lines);
    f.sort.push_back(elapsedMs(timer));
    {
        Host host;
        timer.start();
        host.entries->setEntries(sorted);
        f.fill.push_back(elapsedMs(timer));
    }
    const QStringList asRead = ListFile_Read(path);
    timer.start();
    const QStringList former = sortedByCollatorKeys(asRead);
    f.collatorKeys.push_back(elapsedMs(timer));
    if (former != sorted)
        qFatal("the two sorts differ");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rounds = 15;
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--read-once"))
        return readOnce(args.at(2), false);
    if (args.size() == 3 && args.at(1) == QLatin1String("--read-ahead-once"))
        return readOnce(args.at(2), true);
    const qsizetype at = args.indexOf(QStringLiteral("--rounds"));
    if (at > 0 && at + 1 < args.size())
        rounds = std::max(1, args.at(at + 1).toInt());

    QTemporaryDir dir;
    const QStringList names = CityNames(100000);
    const QString unsortedFile = dir.filePath(QStringLiteral("unsorted.txt"));
    const QString sortedFile = dir.filePath(QStringLiteral("sorted.txt"));
    // Both as the program writes its lists.
    ListFile_Write(unsortedFile, names);
    ListFile_Write(sortedFile, FrenchOrder_Sorted(names));

    Figures unsorted, sorted;
    measure(unsortedFile, unsorted, false); // warm-up
    measure(sortedFile, sorted, false);
    unsorted = Figures();
    sorted = Figures();
    for (int i = 0; i < rounds; ++i) {
        // Showing costs the same for both files: measured on every other round.
        if (i % 2 == 0) {
            measure(unsortedFile, unsorted, i % 4 == 0);
            measure(sortedFile, sorted, i % 4 == 2);
        } else {
            measure(sortedFile, sorted, false);
            measure(unsortedFile, unsorted, false);
        }
    }

    std::printf("City list of 100 000 lines, medians of %d rounds:\n", rounds);
    for (const auto &[title, f] : {std::pair<const char *, Figures &>{"file in no order", unsorted},
                                   {"file already in order", sorted}}) {
        std::printf("%s:\n", title);
        print("read into the hidden list box, fresh process", f.fresh);
        print("the same read ahead, taken at once", f.ahead);
        print("the same, the process warm", f.load);
        print("  of which reading and decoding", f.readDecode);
        print("  splitting the lines", f.split);
        print("  sorting (strings made in order)", f.sort);
        print("  into the list model (sorted anew)", f.fill);
        if (&f == &unsorted)
            print("the former sort, by the collator's own keys", f.collatorKeys);
    }
    std::vector<double> shows = unsorted.firstShow;
    shows.insert(shows.end(), sorted.firstShow.begin(), sorted.firstShow.end());
    print("first showing of the list (every entry laid out)", shows);
    std::printf("target: the start's read under 100 ms for either file: %s\n",
                median(unsorted.fresh) < 100 && median(sorted.fresh) < 100 ? "met" : "MISSED");

    // The two sizes take turns, each time in a fresh list box.
    const QStringList sorted100k = FrenchOrder_Sorted(names);
    const QStringList sorted1m = FrenchOrder_Sorted(CityNames(1000000));
    DropDown small, large;
    dropDownOnce(sorted100k, small); // warm-up
    small = DropDown();
    const int dropRounds = std::max(3, rounds / 2);
    for (int i = 0; i < dropRounds; ++i) {
        dropDownOnce(i % 2 ? sorted1m : sorted100k, i % 2 ? large : small);
        dropDownOnce(i % 2 ? sorted100k : sorted1m, i % 2 ? small : large);
    }
    std::printf("First drop-down of the city list, fresh list box, medians of %d:\n", dropRounds);
    print("100 000 entries: shown and painted", small.first);
    print("  then a page down, painted", small.scroll);
    print("1 000 000 entries: shown and painted", large.first);
    print("  then a page down, painted", large.scroll);
    std::printf("target: the first drop-down within 30 ms for 100 000, 100 ms for 1 000 000: %s\n",
                median(small.first) <= 30 && median(large.first) <= 100 ? "met" : "MISSED");
    return 0;
}
