// How long the form's boxes take to find: on the built-in form, and on 300 and 600 dpi A4
// scans of it (the form scaled up with a slight rotation, noise and JPEG artefacts), the
// search alone and followed by the layout carried onto the scan and each field fitted into
// its box, as the placing command does. One core. Targets: under 100 ms for the form, search
// and placing under 250 ms at 300 dpi and under 1 s at 600 dpi. On Linux, the memory the
// search takes at its peak, per pixel of the scan: target 3 bytes.
#include "sheet/boxfit.h"
#include "sheet/formboxes.h"
#include "sheet/formregistration.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr double kFormTarget = 100.0;      // ms
constexpr double kScanTarget = 250.0;      // ms, 300 dpi, search and placing
constexpr double kFineScanTarget = 1000.0; // ms, 600 dpi
constexpr double kBytesTarget = 3.0;       // per pixel
constexpr int kRounds = 15;

QImage builtInForm()
{
    return QImage(QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                  QStringLiteral("/../resources/feuille_de_soin_medecin.jpg"));
}

// The form as a scanner at 300 dpi would give it: the whole A4 page, slightly turned, grainy,
// saved as a JPEG.
QImage a4Scan(const QImage &form, int dpi)
{
    QImage scan(int(std::lround(8.27 * dpi)), int(std::lround(11.69 * dpi)), QImage::Format_RGB32);
    scan.fill(QColor(246, 244, 238));
    QPainter p(&scan);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(scan.width() / 2.0, scan.height() / 2.0);
    p.rotate(0.6);
    const QSizeF size(form.width() * dpi / 96.0, form.height() * dpi / 96.0);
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

// The fields of a layout placed on the built-in form: the insides of its boxes.
QList<LayoutField> layoutOn(const QImage &form)
{
    QList<LayoutField> layout;
    for (const FormBox &box : findFormBoxes(form))
        layout.append({QRectF(box.inside())});
    return layout;
}

// The placing command on the boxes found: the picture shown at the form's size, the layout
// carried onto it, each field fitted into its box. The number of fields fitted.
int place(const QList<FormBox> &boxes, const QImage &image, const QSize &shown,
          const QList<LayoutField> &layout)
{
    const QTransform toPanel = QTransform::fromScale(double(shown.width()) / image.width(),
                                                     double(shown.height()) / image.height());
    QList<QRect> insides;
    QList<QRectF> areas;
    for (const FormBox &box : boxes) {
        insides.append(toPanel.mapRect(QRectF(box.inside())).toRect());
        areas.append(QRectF(insides.last()));
    }
    const FormRegistration registration = registerLayout(layout, areas);
    if (!registration.found)
        return 0;
    int fitted = 0;
    for (const LayoutField &field : layout) {
        const BoxFit fit = fitIntoBox(carried(field, registration.map).toRect(), insides);
        fitted += fit.box >= 0 && !fit.tooSmall;
    }
    return fitted;
}

#ifdef Q_OS_LINUX
// Resident memory in kB, or -1 where it cannot be read.
long residentKb(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key) {
            long kb = -1;
            status >> kb;
            return kb;
        }
    }
    return -1;
}
#endif

// The memory the search takes at its peak, in bytes per pixel of the image; -1 where unknown.
double peakBytesPerPixel(const QImage &image)
{
#ifdef Q_OS_LINUX
#ifdef __GLIBC__
    // What earlier searches freed may still be resident, and would hide this one's.
    malloc_trim(0);
#endif
    // Writing 5 there resets the peak to what is resident now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = residentKb("VmRSS:");
    const int boxes = int(findFormBoxes(image).size());
    const long peak = residentKb("VmHWM:");
    if (before < 0 || peak < 0 || boxes == 0)
        return -1;
    return (peak - before) * 1024.0 / (double(image.width()) * image.height());
#else
    Q_UNUSED(image);
    return -1;
#endif
}

Figures measure(const QImage &image, const QSize &shown, const QList<LayoutField> *layout)
{
    std::vector<double> times;
    int boxes = 0;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const QList<FormBox> found = findFormBoxes(image);
        boxes = int(found.size());
        if (layout)
            boxes = place(found, image, shown, *layout);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back(), boxes};
}

// With a layout, the figures are those of the search and the placing, and the count that of
// the fields fitted.
bool report(const char *what, const QImage &image, double target, const QSize &shown = {},
            const QList<LayoutField> *layout = nullptr)
{
    const Figures f = measure(image, shown, layout);
    const bool ok = f.median < target;
    std::printf("%-32s %4dx%-4d  %3d %s  median %7.1f ms  worst %7.1f ms  (target %.0f ms) %s\n",
                what, image.width(), image.height(), f.boxes, layout ? "fields" : "boxes ",
                f.median, f.worst, target, ok ? "ok" : "MISSED");
    return ok;
}

bool reportMemory(const char *what, const QImage &image)
{
    const double bytes = peakBytesPerPixel(image);
    if (bytes < 0) {
        std::printf("%-32s peak memory not measured here\n", what);
        return true;
    }
    const bool ok = bytes <= kBytesTarget;
    std::printf("%-32s peak memory %.2f bytes a pixel (target %.0f) %s\n", what, bytes,
                kBytesTarget, ok ? "ok" : "MISSED");
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // A 600 dpi page, read back from its JPEG, is past Qt's default limit.
    QImageReader::setAllocationLimit(512);
    const QImage form = builtInForm();
    if (form.isNull()) {
        std::fprintf(stderr, "cannot read the built-in form\n");
        return 1;
    }
    const QList<LayoutField> layout = layoutOn(form);
    const QImage scan = a4Scan(form, 300);
    const QImage fineScan = a4Scan(form, 600);
    if (scan.isNull() || fineScan.isNull()) {
        std::fprintf(stderr, "cannot make the scans\n");
        return 1;
    }
    bool ok = reportMemory("300 dpi A4 scan", scan);
    ok = reportMemory("600 dpi A4 scan", fineScan) && ok;
    ok = report("built-in form", form, kFormTarget) && ok;
    ok = report("300 dpi A4 scan", scan, kScanTarget) && ok;
    ok = report("300 dpi A4 scan, placing", scan, kScanTarget, form.size(), &layout) && ok;
    ok = report("600 dpi A4 scan", fineScan, kFineScanTarget) && ok;
    ok = report("600 dpi A4 scan, placing", fineScan, kFineScanTarget, form.size(), &layout) && ok;
    return ok ? 0 : 1;
}
