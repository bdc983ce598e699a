/*
 * Tests a turned text stamp through its geometry, its signals and the pixels it paints. Before
 * each test init() builds a fresh stamp in a 400 x 400 host, and cleanup() deletes both. Painting
 * checks draw the stamp into a white image with paint(), needing no visible window, and inkOf()
 * reduces that image to the box and centroid of its dark pixels. The hover, menu and double-click
 * tests show the host and wait until it is exposed before they send events.
 */
#include "sheet/stamplabel.h"

#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

QFont stampFont()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(14);
    font.setBold(true);
    return font;
}

QImage paint(const StampLabel &stamp, bool forPrinting)
{
    QImage image(stamp.size(), QImage::Format_ARGB32);
    // The fill gives a known background: whatever a transparent stamp leaves unpainted reads as
    // pure white.
    image.fill(Qt::white);
    QPainter painter(&image);
    stamp.paintStamp(painter, forPrinting);
    return image;
}

// The black text, apart from the navy frame and the blue shadow.
bool isInk(QRgb pixel)
{
    // All three channels must be dark. Pure blue (0, 0, 255) fails on its blue channel alone, and
    // so does a blended edge pixel of 90 or more.
    return qRed(pixel) < 90 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// Where no dark pixel was found, the box is empty and the centroid stays at (0, 0), so test the
// box first.
struct Ink
{
    QRect box;
    QPointF centroid;
};

Ink inkOf(const QImage &image)
{
    Ink ink;
    qreal sx = 0, sy = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isInk(image.pixel(x, y)))
                continue;
            // Uniting with a null rectangle gives the other one, so the first dark pixel starts
            // the box and later ones widen it.
            ink.box |= QRect(x, y, 1, 1);
            sx += x;
            sy += y;
            ++count;
        }
    }
    // Without dark pixels there is nothing to average, and the division would be by zero.
    if (count)
        ink.centroid = QPointF(sx / count, sy / count);
    return ink;
}

} // namespace

class TestStampLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void angleIsNormalised_data();
    void angleIsNormalised();
    void sizeFollowsTurnedText();
    void textAndFontChangesResize();
    void textReadsAtTheAngle_data();
    void textReadsAtTheAngle();
    void looks();
    void hotTrackingIsScreenOnly();
    void popUpMenuEndsHighlight();
    void doubleClickIsSignalled();
    void shots();

private:
    QWidget *m_host = nullptr;
    StampLabel *m_stamp = nullptr;
};

void TestStampLabel::init()
{
    m_host = new QWidget;
    m_host->resize(400, 400);
    m_stamp = new StampLabel(m_host);
    // The size tests compare against this position after turning and resizing the stamp.
    m_stamp->move(91, 128);
    m_stamp->setFont(stampFont());
    m_stamp->setText(QStringLiteral("DUPLICATA"));
}

void TestStampLabel::cleanup()
{
    // The stamp is a child of the host and is deleted with it. The next init() sets both pointers
    // again.
    delete m_host;
    m_host = nullptr;
}

// Angles are stored from 0 to 359: -400 + 720 gives 320 and 725 - 720 gives 5. Both full turns,
// 360 and -360, must come out as 0.
void TestStampLabel::angleIsNormalised_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("stored");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("270") << 270 << 270;
    QTest::newRow("-30") << -30 << 330;
    QTest::newRow("-360") << -360 << 0;
    QTest::newRow("-400") << -400 << 320;
    QTest::newRow("360") << 360 << 0;
    QTest::newRow("725") << 725 << 5;
}

void TestStampLabel::angleIsNormalised()
{
    QFETCH(int, given);
    QFETCH(int, stored);
    m_stamp->setAngle(given);
    QCOMPARE(m_stamp->angle(), stored);
}

void TestStampLabel::sizeFollowsTurnedText()
{
    const QSize flat = m_stamp->size();
    // The text must be clearly wider than high, or swapping the sides at 90 and 270 degrees would
    // prove little.
    QVERIFY(flat.width() > 2 * flat.height());
    m_stamp->setAngle(90);
    QCOMPARE(m_stamp->size(), flat.transposed());
    m_stamp->setAngle(270);
    QCOMPARE(m_stamp->size(), flat.transposed());
    m_stamp->setAngle(45);
    const QSize diagonal = m_stamp->size();
    // Turned by 45 degrees, a w x h box fits a square of side (w + h) / sqrt(2): 100 x 20 gives
    // about 85 x 85, between the old height and width. One pixel is left for rounding.
    QVERIFY(qAbs(diagonal.width() - diagonal.height()) <= 1);
    QVERIFY(diagonal.width() > flat.height() && diagonal.width() < flat.width());
    m_stamp->setAngle(180);
    QCOMPARE(m_stamp->size(), flat);
    QCOMPARE(m_stamp->pos(), QPoint(91, 128)); // the top-left corner stays
}

void TestStampLabel::textAndFontChangesResize()
{
    const QSize before = m_stamp->size();
    m_stamp->setText(QStringLiteral("Carte vitale en cours de fabrication"));
    QVERIFY(m_stamp->width() > 2 * before.width());
    // The height comes from the font, so a longer text on one line leaves it alone.
    QCOMPARE(m_stamp->height(), before.height());

    const int wide = m_stamp->width();
    QFont bigger = stampFont();
    bigger.setPointSize(28);
    m_stamp->setFont(bigger);
    // The point size doubles from 14 to 28. Asking for only one and a half times leaves room for
    // rounding and for parts that do not grow with the font.
    QVERIFY(m_stamp->width() > wide * 3 / 2);
    QVERIFY(m_stamp->height() > before.height() * 3 / 2);

    // Without auto-size the label keeps the size it is given.
    m_stamp->setAutoSize(false);
    m_stamp->resize(60, 23);
    m_stamp->setText(QStringLiteral("NOTE"));
    m_stamp->setAngle(90);
    QCOMPARE(m_stamp->size(), QSize(60, 23));
    QCOMPARE(m_stamp->pos(), QPoint(91, 128));
}

// The start vectors are in image coordinates, where y grows downward: (0, 1) at 90 degrees means
// the text begins at the bottom.
void TestStampLabel::textReadsAtTheAngle_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<bool>("upright");  // the text runs along x rather than y
    QTest::addColumn<QPointF>("start"); // toward the beginning of the text
    QTest::newRow("0") << 0 << true << QPointF(-1, 0);
    QTest::newRow("90 reads upward") << 90 << false << QPointF(0, 1);
    QTest::newRow("180 upside down") << 180 << true << QPointF(1, 0);
    QTest::newRow("270 reads downward") << 270 << false << QPointF(0, -1);
}

void TestStampLabel::textReadsAtTheAngle()
{
    QFETCH(int, angle);
    QFETCH(bool, upright);
    QFETCH(QPointF, start);
    // A heavy start and a light tail show which way the text runs.
    m_stamp->setText(QStringLiteral("M........"));
    m_stamp->setAngle(angle);
    const Ink ink = inkOf(paint(*m_stamp, true));
    QVERIFY(!ink.box.isEmpty());
    // The ink must stay off the outermost pixel on each side, which shows that the turned text is
    // neither cut off nor over the edge. A 60 x 20 stamp allows columns 1 to 58 and rows 1 to 18.
    QVERIFY(QRect(QPoint(1, 1), m_stamp->size() - QSize(2, 2)).contains(ink.box));
    QCOMPARE(ink.box.width() > ink.box.height(), upright);
    const QPointF offset = ink.centroid - QRectF(ink.box).center();
    // Projects the centroid's shift from the box centre onto the expected direction. At 90 degrees
    // a shift of (0, 6) gives 6 with start (0, 1); text running the other way would give -6 and
    // fail.
    const qreal along = offset.x() * start.x() + offset.y() * start.y();
    QVERIFY2(along > 2, qPrintable(QString::number(along)));
}

void TestStampLabel::looks()
{
    // Transparent: the background stays white, the navy frame runs along the edges.
    QImage image = paint(*m_stamp, true);
    const int midY = image.height() / 2;
    // Row 1 at mid-width serves as the background sample: white when transparent, yellow when not.
    QCOMPARE(QColor(image.pixel(image.width() / 2, 1)), QColor(Qt::white));
    const QColor edge(image.pixel(0, midY));
    // Blue only has to lead the other channels by more than 40, so the exact shade of the frame is
    // not fixed here.
    QVERIFY(edge.blue() > edge.red() + 40 && edge.blue() > edge.green() + 40);
    // The blue shadow shows at the top-left of the text.
    bool shadow = false;
    for (int y = 0; y < image.height() && !shadow; ++y) {
        // The two outer columns on each side are skipped to keep the side frame out of the search.
        for (int x = 2; x < image.width() - 2 && !shadow; ++x) {
            const QColor c(image.pixel(x, y));
            shadow = c.blue() > 200 && c.red() < 80 && c.green() < 80;
        }
    }
    QVERIFY(shadow);

    m_stamp->setTransparent(false);
    image = paint(*m_stamp, true);
    QCOMPARE(QColor(image.pixel(image.width() / 2, 1)), QColor(Qt::yellow));

    // An invalid colour means no frame, so the left edge must show the background.
    m_stamp->setFrameColor(QColor());
    m_stamp->setTransparent(true);
    image = paint(*m_stamp, true);
    QCOMPARE(QColor(image.pixel(0, midY)), QColor(Qt::white));
}

void TestStampLabel::hotTrackingIsScreenOnly()
{
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
    // The stamp's own font is bold, so this shows that the default highlight font keeps the family
    // but drops the weight.
    QCOMPARE(m_stamp->hotFont().bold(), false);
    QCOMPARE(m_stamp->hotFont().family(), stampFont().family());

    // The events are sent by hand, so the test does not depend on the real pointer. The stamp
    // stands at (91, 128), which puts its point (5, 5) at (96, 133) in the host.
    QEnterEvent enter(QPointF(5, 5), QPointF(96, 133), QPointF(96, 133));
    QCoreApplication::sendEvent(m_stamp, &enter);
    QVERIFY(m_stamp->isHot());
    const QPoint inside(m_stamp->width() / 2, 1);
    QCOMPARE(QColor(m_stamp->grab().toImage().pixel(inside)), QColor(Qt::yellow));
    // The printer never gets the highlight.
    QCOMPARE(QColor(paint(*m_stamp, true).pixel(inside)), QColor(Qt::white));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_stamp, &leave);
    QVERIFY(!m_stamp->isHot());
    // A grab shows the host's background behind a transparent stamp, and that colour depends on
    // the style, so the check only rules out yellow.
    QVERIFY(QColor(m_stamp->grab().toImage().pixel(inside)) != QColor(Qt::yellow));
}

void TestStampLabel::popUpMenuEndsHighlight()
{
    // A right click: the pointer goes to the menu, which closes wherever the choice is made,
    // and no leave event comes.
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
    const QPoint inside(m_stamp->width() / 2, m_stamp->height() / 2);
    QEnterEvent enter(inside, m_stamp->mapTo(m_host, inside), m_stamp->mapToGlobal(inside));
    QCoreApplication::sendEvent(m_stamp, &enter);
    QVERIFY(m_stamp->isHot());
    QContextMenuEvent menu(QContextMenuEvent::Mouse, inside, m_stamp->mapToGlobal(inside));
    QCoreApplication::sendEvent(m_stamp, &menu);
    QVERIFY(!m_stamp->isHot());
    // Reads row 1 rather than the middle, where the text could cover the background.
    QVERIFY(QColor(m_stamp->grab().toImage().pixel(inside.x(), 1)) != QColor(Qt::yellow));
    // Back over the stamp, without a new enter event.
    QTest::mouseMove(m_stamp, inside + QPoint(1, 0));
    // Only a move was sent, so the move itself must turn the highlight on again.
    QVERIFY(m_stamp->isHot());
}

void TestStampLabel::doubleClickIsSignalled()
{
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
    QSignalSpy doubled(m_stamp, &StampLabel::doubleClicked);
    // The simulated double click includes ordinary presses and releases, and the whole sequence
    // must give a single signal.
    QTest::mouseDClick(m_stamp, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(doubled.count(), 1);
}

// With SORELANE_SHOTS set to a folder, writes the stamp at a few angles there as PNG files,
// for a person to look at.
void TestStampLabel::shots()
{
    const QString folder = qEnvironmentVariable("SORELANE_SHOTS");
    if (folder.isEmpty())
        QSKIP("SORELANE_SHOTS is not set");
    QVERIFY(QDir().mkpath(folder));
    m_stamp->setText(QStringLiteral("Carte vitale oubliée"));
    for (const int angle : {0, 30, 90, 180}) {
        m_stamp->setAngle(angle);
        // Painted as on screen rather than for the printer, then enlarged three times in both
        // directions.
        const QImage image = paint(*m_stamp, false).scaled(m_stamp->size() * 3);
        QVERIFY(image.save(QDir(folder).filePath(QStringLiteral("stamp_%1.png").arg(angle))));
    }
}

QTEST_MAIN(TestStampLabel)
#include "tst_sheet_stamplabel.moc"
