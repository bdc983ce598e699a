// What a huge value in the focused field costs: a paint of the field (each blink of the
// caret repaints it) and a typed key until it shows, each the median of its rounds; and the
// share of a core the idle program takes while the caret blinks in it. The paint and the
// key must stay far below a frame (16 ms) whatever the length of the text, the idle share
// under 1 %.
// Run: build/bench/bench_sheet_bigfield
#include "sheet/sheetedit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The process's processor time, in seconds: std::clock() counts it on Linux, but the time
// since the start on Windows.
double cpuSeconds()
{
#ifdef Q_OS_WIN
    FILETIME creation, exit, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
    const auto seconds = [](const FILETIME &t) {
        return double(quint64(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
#else
    return double(std::clock()) / CLOCKS_PER_SEC;
#endif
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures
{
    double paint = 0;
    double key = 0;
    double idlePercent = 0;
};

Figures measure(qsizetype size, int rounds)
{
    QWidget window;
    window.resize(800, 200);
    auto *edit = new SheetEdit(&window);
    edit->setGeometry(20, 20, 300, 24);
    edit->setText(QString(size, u'A'));
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    edit->setCursorPosition(0);
    QApplication::processEvents();
    // What a blink of the caret paints.
    QPixmap picture(edit->size());
    edit->render(&picture);
    if (edit->text().size() != size)
        qFatal("the field does not keep its %lld characters", qlonglong(size));
    std::vector<double> paints, keys;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        edit->render(&picture);
        paints.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        QApplication::sendEvent(edit, &press);
        edit->render(&picture);
        keys.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Left alone with the caret blinking in the field, as the user reads the sheet.
    edit->setCursorPosition(int(edit->text().size()) / 2);
    QApplication::processEvents();
    const double cpu = cpuSeconds();
    timer.start();
    QEventLoop idle;
    QTimer::singleShot(3000, &idle, &QEventLoop::quit);
    idle.exec();
    const double idlePercent = 100.0 * (cpuSeconds() - cpu) / (timer.nsecsElapsed() / 1e9);
    return {median(paints), median(keys), idlePercent};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (qsizetype size : {qsizetype(100), qsizetype(1) << 20}) {
        const Figures f = measure(size, 21);
        std::printf("%8lld characters in the focused field: paint %7.2f ms, key shown %7.2f ms, "
                    "idle %5.2f %% of a core\n",
                    qlonglong(size), f.paint, f.key, f.idlePercent);
    }
    return 0;
}
