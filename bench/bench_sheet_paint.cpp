// What the form picture costs the window's paints, with the built-in picture (about the
// panel's size) and with a 300 dpi A4 scan shown at the same size: the first paint of the whole
// panel after the picture is given, a repaint of the whole panel, and the repaint of a field's
// spot, as each blink of the caret or typed key does, the median of its rounds (offscreen). The
// repaint must stay far below a frame (16 ms) whatever the picture. Run:
// build/bench/bench_sheet_paint
#include "sheet/imagepanel.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double kRepaintTarget = 2.0; // ms
constexpr int kRounds = 31;
// The program's panel.
const QSize kShown(772, 1110);
// Where a field lies over the form, as large as the family name's.
const QRect kField(120, 200, 300, 24);

QImage builtInForm()
{
    return QImage(QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                  QStringLiteral("/../resources/feuille_de_soin_medecin.jpg"));
}

// The form as a scanner at 300 dpi would give it: the whole A4 page, grainy, saved as a JPEG.
QImage a4Scan(const QImage &form)
{
    QImage scan(2480, 3508, QImage::Format_RGB32);
    scan.fill(QColor(246, 244, 238));
    QPainter p(&scan);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(scan.size())), form);
    p.end();
    QRandomGenerator random(5);
    for (int y = 0; y < scan.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(scan.scanLine(y));
        for (int x = 0; x < scan.width(); ++x) {
            const int n = int(random.bounded(25)) - 12;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    scan.save(&buffer, "JPG", 75);
    return QImage::fromData(buffer.data(), "JPG");
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures
{
    double first = 0;
    double full = 0;
    double repaint = 0;
};

Figures measure(const QImage &picture)
{
    QWidget window;
    window.resize(kShown + QSize(50, 68));
    auto *panel = new ImagePanel(&window);
    panel->setGeometry(QRect(QPoint(25, 34), kShown));
    window.show();
    QApplication::processEvents();
    // The screen's own format, painted as the back buffer is.
    QImage target(kShown, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> firsts, fulls, repaints;
    QElapsedTimer timer;
    for (int i = 0; i < kRounds; ++i) {
        // A fresh copy, as a newly read picture is.
        panel->image()->setPicture(picture.copy());
        timer.start();
        panel->render(&target);
        firsts.push_back(timer.nsecsElapsed() / 1e6);
        // As the window manager's expose or a move over the window asks.
        timer.start();
        panel->render(&target);
        fulls.push_back(timer.nsecsElapsed() / 1e6);
        for (int j = 0; j < 5; ++j) {
            timer.start();
            panel->render(&target, kField.topLeft(), QRegion(kField));
            repaints.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    return {median(firsts), median(fulls), median(repaints)};
}

bool report(const char *what, const QImage &picture)
{
    const Figures f = measure(picture);
    const bool ok = f.repaint <= kRepaintTarget;
    std::printf("%-30s first paint %5.2f ms, full repaint %5.2f ms, field repaint %5.3f ms "
                "(target %.1f ms) %s\n",
                what, f.first, f.full, f.repaint, kRepaintTarget, ok ? "ok" : "OVER");
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QImage form = builtInForm();
    if (form.isNull()) {
        std::fprintf(stderr, "cannot read the built-in form picture\n");
        return 2;
    }
    const QImage scan = a4Scan(form);
    // --save-scan FILE: the scan for bench/run-pair --picture FILE.
    const QStringList args = app.arguments();
    const int saveAt = int(args.indexOf(QStringLiteral("--save-scan")));
    if (saveAt > 0 && saveAt + 1 < args.size())
        return scan.save(args.at(saveAt + 1), "JPG", 90) ? 0 : 2;
    bool ok = report("built-in picture (746 x 1096)", form);
    ok = report("300 dpi scan (2480 x 3508)", scan) && ok;
    return ok ? 0 : 1;
}
