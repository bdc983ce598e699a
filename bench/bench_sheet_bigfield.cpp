// What a huge value in the focused field costs: a paint of the field (each blink of the
// caret repaints it) and a typed key until it shows. Both must stay far below a frame
// (16 ms) whatever the length of the text. Each figure is the median of its rounds.
// Run: build/bench/bench_sheet_bigfield
#include "sheet/sheetedit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures
{
    double paint = 0;
    double key = 0;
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
    return {median(paints), median(keys)};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (qsizetype size : {qsizetype(100), qsizetype(1) << 20}) {
        const Figures f = measure(size, 21);
        std::printf("%8lld characters in the focused field: paint %7.2f ms, key shown %7.2f ms\n",
                    qlonglong(size), f.paint, f.key);
    }
    return 0;
}
