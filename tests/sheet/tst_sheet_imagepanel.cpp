// The image panel: the form picture stretched over the whole panel, whatever its size.
#include "sheet/imagepanel.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cstdlib>

namespace {

// Red on the left half, blue on the right one.
QImage halves()
{
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPainter painter(&picture);
    painter.fillRect(4, 0, 4, 4, Qt::blue);
    return picture;
}

// The colour the panel shows at a point, painted as the screen paints it: only that spot.
QColor shownAt(ImagePanel &panel, const QPoint &at)
{
    QImage spot(1, 1, QImage::Format_RGB32);
    spot.fill(Qt::white);
    panel.render(&spot, QPoint(), QRegion(QRect(at, QSize(1, 1))));
    return spot.pixelColor(0, 0);
}

// A scan-like picture far larger than the panel: fine noise, which any change in the scaling
// shows.
QImage grainyScan(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(int(random.bounded(256)), (x * 7 + y) % 256, (y * 3) % 256);
    }
    return picture;
}

// What the panel showed when it stretched the picture at every paint.
QImage stretched(const QImage &picture, const QSize &size)
{
    QImage expected(size, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), picture);
    return expected;
}

// The panel painted whole, or only in a spot (then at the spot's place, white elsewhere).
QImage rendered(ImagePanel &panel, const QRect &spot = {})
{
    QImage shown(panel.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::white);
    if (spot.isNull())
        panel.render(&shown);
    else
        panel.render(&shown, spot.topLeft(), QRegion(spot));
    return shown;
}

// The largest difference of a colour channel between the two inside the rectangle.
int largestDifference(const QImage &a, const QImage &b, const QRect &within)
{
    int largest = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace

class TestImagePanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureFillsThePanel_data();
    void pictureFillsThePanel();
    void scanShowsAsStretchedAtEachPaint_data();
    void scanShowsAsStretchedAtEachPaint();
};

void TestImagePanel::pictureFillsThePanel_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("design width") << 772;
    QTest::newRow("narrow") << 40;
    // "Largeur" typed with zeros too many: a stretched copy of the picture would need
    // gigabytes.
    QTest::newRow("775000") << 775000;
    QTest::newRow("7750000") << 7750000;
}

void TestImagePanel::pictureFillsThePanel()
{
    QFETCH(int, width);
    QWidget host;
    host.resize(300, 300);
    ImagePanel panel(&host);
    panel.image()->setPicture(halves());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    panel.setGeometry(0, 0, width, 1110);
    QCOMPARE(panel.image()->geometry(), QRect(0, 0, width, 1110));
    QCOMPARE(shownAt(panel, QPoint(width / 8, 555)), QColor(Qt::red));
    QCOMPARE(shownAt(panel, QPoint(width - 1 - width / 8, 555)), QColor(Qt::blue));
    QCOMPARE(shownAt(panel, QPoint(width - 1, 1109)), QColor(Qt::blue));
}

void TestImagePanel::scanShowsAsStretchedAtEachPaint_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("then");
    QTest::newRow("300 dpi scan, then the panel widened")
        << QSize(2480, 3508) << QSize(772, 956) << QSize(900, 1110);
    QTest::newRow("the panel's own size, then narrowed")
        << QSize(772, 956) << QSize(772, 956) << QSize(500, 620);
    QTest::newRow("a small picture stretched")
        << QSize(200, 260) << QSize(772, 956) << QSize(772, 300);
}

// The picture may be scaled once per size; the screen must show the same pixels as when it
// was stretched at every paint, whole or in a field's spot, after a resize and a new picture.
void TestImagePanel::scanShowsAsStretchedAtEachPaint()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, first);
    QFETCH(QSize, then);
    const QImage scan = grainyScan(picture.width(), picture.height());
    QWidget host;
    host.resize(1000, 1200);
    ImagePanel panel(&host);
    panel.setGeometry(QRect(QPoint(), first));
    panel.image()->setPicture(scan);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    const QRect field(120, 200, 300, 24);
    const QImage expected = stretched(scan, first);
    QCOMPARE_LE(largestDifference(rendered(panel), expected, QRect(QPoint(), first)), 1);
    QCOMPARE_LE(largestDifference(rendered(panel, field), expected, field), 1);

    panel.resize(then);
    const QRect shown(QPoint(), then);
    QCOMPARE_LE(
        largestDifference(rendered(panel, field & shown), stretched(scan, then), field & shown), 1);
    QCOMPARE_LE(largestDifference(rendered(panel), stretched(scan, then), shown), 1);

    const QImage other = scan.mirrored(true, false);
    panel.image()->setPicture(other);
    QCOMPARE_LE(
        largestDifference(rendered(panel, field & shown), stretched(other, then), field & shown),
        1);
}

QTEST_MAIN(TestImagePanel)
#include "tst_sheet_imagepanel.moc"
