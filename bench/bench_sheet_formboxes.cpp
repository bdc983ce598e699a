// How long the form's boxes take to find: on the built-in form, and on a 300 dpi A4 scan of it
// (2480 x 3508, the form scaled up with a slight rotation, noise and JPEG artefacts). One
// core. Targets: under 100 ms and under 400 ms.
#include "sheet/formboxes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double kFormTarget = 100.0; // ms
constexpr double kScanTarget = 400.0; // ms
constexpr int kRounds = 15;

QImage builtInForm()
{
    return QImage(QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                  QStringLiteral("/../resources/feuille_de_soin_medecin.jpg"));
}

// The form as a scanner at 300 dpi would give it: the whole A4 page, slightly turned, grainy,
// saved as a JPEG.
QImage a4Scan(const QImage &form)
{
    QImage scan(2480, 3508, QImage::Format_RGB32);
    scan.fill(QColor(246, 244, 238));
    QPainter p(&scan);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(scan.width() / 2.0, scan.height() / 2.0);
    p.rotate(0.6);
    const QSizeF size(form.width() * 300.0 / 96, form.height() * 300.0 / 96);
    p.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), form);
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

struct Figures
{
    double median = 0;
    double worst = 0;
    int boxes = 0;
};

Figures measure(const QImage &image)
{
    std::vector<double> times;
    int boxes = 0;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        boxes = int(findFormBoxes(image).size());
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back(), boxes};
}

bool report(const char *what, const QImage &image, double target)
{
    const Figures f = measure(image);
    const bool ok = f.median < target;
    std::printf("%-28s %4dx%-4d  %3d boxes  median %7.1f ms  worst %7.1f ms  (target %.0f ms) %s\n",
                what, image.width(), image.height(), f.boxes, f.median, f.worst, target,
                ok ? "ok" : "MISSED");
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QImage form = builtInForm();
    if (form.isNull()) {
        std::fprintf(stderr, "cannot read the built-in form\n");
        return 1;
    }
    const QImage scan = a4Scan(form);
    bool ok = report("built-in form", form, kFormTarget);
    ok = report("300 dpi A4 scan", scan, kScanTarget) && ok;
    return ok ? 0 : 1;
}
