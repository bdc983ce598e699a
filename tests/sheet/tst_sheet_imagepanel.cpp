// The image panel: the form picture stretched over the whole panel, whatever its size.
#include "sheet/imagepanel.h"

#include <QPainter>
#include <QTest>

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

} // namespace

class TestImagePanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureFillsThePanel_data();
    void pictureFillsThePanel();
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

QTEST_MAIN(TestImagePanel)
#include "tst_sheet_imagepanel.moc"
