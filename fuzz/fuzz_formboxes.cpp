// The search of a form's boxes on small pictures, as the window runs it (off its thread,
// then mapped onto the panel the picture is stretched over): it ends soon, and what it
// gives holds together: every box within the picture, its frame around an inside, the comb
// dividers within their box with a cell of two pixels each side, the boxes in reading
// order and none twice, and on the panel each box within the picture shown.
//
// Input: the picture's width and height (8 to 128 pixels each), the panel's width and
// height, then either grey pixels row by row (an even fifth byte) or strokes to draw on
// white paper, six bytes each: kind, left, top, width, height, ink.
#include "app/placement/detectedboxes.h"
#include "fuzzcheck.h"
#include "sheet/formboxes.h"
#include "sheet/imagepanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

namespace {

// A search of a picture this small that takes longer has gone wrong: it is meant to find
// the boxes of an A4 page at 600 dots per inch within its budget of two seconds.
constexpr qint64 kSlowMs = 1000;

void ensureApplication()
{
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_formboxes";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    Q_UNUSED(app);
}

void fill(QImage &picture, int left, int top, int width, int height, uchar ink)
{
    const QRect r = QRect(left, top, width, height).intersected(picture.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        uchar *row = picture.scanLine(y);
        for (int x = r.left(); x <= r.right(); ++x)
            row[x] = ink;
    }
}

QImage pictureOf(const uint8_t *data, size_t size)
{
    const int width = 8 + data[0] % 121;
    const int height = 8 + data[1] % 121;
    QImage picture(width, height, QImage::Format_Grayscale8);
    picture.fill(255);
    const uint8_t *at = data + 5;
    const uint8_t *end = data + size;
    if (data[4] % 2 == 0) {
        for (int y = 0; y < height && at < end; ++y) {
            for (int x = 0; x < width && at < end; ++x)
                picture.scanLine(y)[x] = *at++;
        }
        return picture;
    }
    for (; end - at >= 6; at += 6) {
        const int kind = at[0] % 4;
        const int lineWidth = 1 + at[0] / 4 % 3;
        const int left = at[1] % width, top = at[2] % height;
        const int w = 1 + at[3] % width, h = 1 + at[4] % height;
        const uchar ink = at[5] / 2;
        switch (kind) {
        case 0: // a frame
            fill(picture, left, top, w, lineWidth, ink);
            fill(picture, left, top + h - lineWidth, w, lineWidth, ink);
            fill(picture, left, top, lineWidth, h, ink);
            fill(picture, left + w - lineWidth, top, lineWidth, h, ink);
            break;
        case 1:
            fill(picture, left, top, w, lineWidth, ink);
            break;
        case 2:
            fill(picture, left, top, lineWidth, h, ink);
            break;
        default: // a blot
            fill(picture, left, top, 1 + w / 8, 1 + h / 8, ink);
            break;
        }
    }
    return picture;
}

QString text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void checkBox(const FormBox &box, const QRect &picture)
{
    if (!picture.contains(box.rect))
        FuzzShow("box", text(box.rect) + QStringLiteral(" in ") + text(picture));
    FUZZ_CHECK(picture.contains(box.rect), "every box within the picture");
    FUZZ_CHECK(box.lineWidth >= 1 && !box.inside().isEmpty(), "a frame around an inside");
    int previous = box.rect.left();
    for (int x : box.dividers) {
        FUZZ_CHECK(x - previous >= 2, "a divider two pixels at least after the one before");
        previous = x;
    }
    FUZZ_CHECK(box.rect.right() - previous >= 2, "the last cell two pixels wide at least");
    const QList<QRect> cells = box.cells();
    FUZZ_CHECK(cells.size() == (box.isComb() ? box.dividers.size() + 1 : 0), "a cell a divider");
    for (const QRect &cell : cells)
        FUZZ_CHECK(box.rect.contains(cell), "every cell within its box");
}

bool sameBox(const QRect &a, const QRect &b)
{
    return std::abs(a.left() - b.left()) <= 2 && std::abs(a.right() - b.right()) <= 2 &&
           std::abs(a.top() - b.top()) <= 2 && std::abs(a.bottom() - b.bottom()) <= 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 5)
        return 0;
    ensureApplication();
    const QImage picture = pictureOf(data, size);
    FormImage image(nullptr);
    // Anywhere on a panel of up to 1021 x 1021 pixels, the picture stretched over it.
    image.setGeometry(data[2] % 7, data[3] % 5, 1 + data[2] * 4, 1 + data[3] * 4);
    image.setPicture(picture);

    QElapsedTimer clock;
    clock.start();
    DetectedBoxes detected(&image, nullptr);
    QEventLoop loop;
    QObject::connect(&detected, &DetectedBoxes::found, &loop, &QEventLoop::quit);
    // libFuzzer's own time limit stops a search that never ends.
    if (!detected.isReady())
        loop.exec();
    const qint64 elapsed = clock.elapsed();
    if (elapsed > kSlowMs)
        std::fprintf(stderr, "search of %dx%d: %lld ms\n", picture.width(), picture.height(),
                     static_cast<long long>(elapsed));
    FUZZ_CHECK(elapsed <= kSlowMs, "a small picture searched within a second");
    FUZZ_CHECK(detected.isReady() && detected.pictureSize() == picture.size(),
               "the boxes of the picture shown");

    const QList<FormBox> &boxes = detected.boxes();
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        checkBox(boxes.at(i), picture.rect());
        if (i > 0) {
            const QRect &a = boxes.at(i - 1).rect, &b = boxes.at(i).rect;
            FUZZ_CHECK(a.top() < b.top() || (a.top() == b.top() && a.left() <= b.left()),
                       "top to bottom, then left to right");
        }
        for (qsizetype j = 0; j < i; ++j)
            FUZZ_CHECK(!sameBox(boxes.at(i).rect, boxes.at(j).rect), "no box twice");
    }
    for (const PanelBox &box : detected.panelBoxes()) {
        if (!image.geometry().contains(box.outer))
            FuzzShow("panel box",
                     text(box.outer) + QStringLiteral(" on ") + text(image.geometry()));
        FUZZ_CHECK(image.geometry().contains(box.outer), "on the panel, within the picture shown");
        FUZZ_CHECK(!box.inside.isEmpty() && box.outer.contains(box.inside),
                   "on the panel, the inside within the frame");
    }
    return 0;
}
