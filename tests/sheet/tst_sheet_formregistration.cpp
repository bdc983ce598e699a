// The one transform that carries a layout onto the boxes of a new picture of its form: the
// built-in form's fields fitted on its boxes, the boxes carried by known transforms, some
// taken away and others added.
#include "document/fieldcatalogue.h"
#include "sheet/boxfit.h"
#include "sheet/formboxes.h"
#include "sheet/formregistration.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLineF>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>

namespace {

// The boxes found in the built-in form's picture, stretched over the image panel.
QList<QRect> builtInFormInsides()
{
    const QImage form(
        QStringLiteral(SORELANE_TEST_DATA "/../../resources/feuille_de_soin_medecin.jpg"));
    const double sx = 772.0 / form.width(), sy = 1110.0 / form.height();
    QList<QRect> insides;
    for (const FormBox &box : findFormBoxes(form)) {
        const QRect in = box.inside();
        insides.append(QRect(QPoint(int(std::ceil(in.left() * sx)), int(std::ceil(in.top() * sy))),
                             QPoint(int(std::floor((in.right() + 1) * sx)) - 1,
                                    int(std::floor((in.bottom() + 1) * sy)) - 1)));
    }
    return insides;
}

struct Fitted
{
    QList<LayoutField> layout;
    QList<int> home; // the box of each field
};

// The built-in form's fields after a good placement: each fitted into its box.
Fitted builtInLayout(const QList<QRect> &insides)
{
    Fitted fitted;
    for (const FieldSpec &spec : FieldCatalogue()) {
        Qt::Orientations sized;
        if (spec.kind == FieldKind::Text)
            sized = Qt::Horizontal | Qt::Vertical;
        else if (spec.kind == FieldKind::Date)
            sized = Qt::Horizontal;
        else if (spec.kind != FieldKind::Tick)
            continue;
        const BoxFit fit = fitIntoBox(spec.rect, insides, sized);
        fitted.layout.append({QRectF(fit.rect), sized});
        fitted.home.append(fit.box);
    }
    return fitted;
}

// A box carried as the box search measures it on a turned copy: straight about its centre,
// each side as long as its middle line.
QRectF carriedBox(const QRect &inside, const QTransform &map)
{
    const QRectF r(QPointF(inside.left(), inside.top()),
                   QPointF(inside.right() + 1, inside.bottom() + 1));
    const QPointF c = r.center();
    const QPointF across = QPointF(r.width() / 2, 0), down = QPointF(0, r.height() / 2);
    QRectF to(0, 0, QLineF(map.map(c - across), map.map(c + across)).length(),
              QLineF(map.map(c - down), map.map(c + down)).length());
    to.moveCenter(map.map(c));
    return to;
}

QTransform about(const QPointF &centre, double degrees, double sx, double sy, const QPointF &shift)
{
    QTransform t;
    t.translate(centre.x() + shift.x(), centre.y() + shift.y());
    t.rotate(degrees);
    t.scale(sx, sy);
    t.translate(-centre.x(), -centre.y());
    return t;
}

} // namespace

class TestFormRegistration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void carriesTheLayout_data();
    void carriesTheLayout();
    void unrelatedBoxesGiveNone();
    void carriedKeepsUnsizedDirections();
};

void TestFormRegistration::carriesTheLayout_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("sx");
    QTest::addColumn<double>("sy");
    QTest::addColumn<QPointF>("shift"); // panel pixels, 96 per inch: 113 are 30 mm
    QTest::addColumn<int>("erased");
    QTest::addColumn<int>("added");

    QTest::newRow("same picture") << 0.0 << 1.0 << 1.0 << QPointF(0, 0) << 0 << 0;
    QTest::newRow("shifted 30 mm") << 0.0 << 1.0 << 1.0 << QPointF(113, -80) << 0 << 0;
    QTest::newRow("turned 1.5°") << 1.5 << 1.0 << 1.0 << QPointF(0, 0) << 0 << 0;
    QTest::newRow("turned -3°, shifted") << -3.0 << 1.0 << 1.0 << QPointF(-60, 113) << 0 << 0;
    QTest::newRow("turned 3°, shifted") << 3.0 << 1.0 << 1.0 << QPointF(40, -30) << 0 << 0;
    QTest::newRow("reduced 0.5") << 0.8 << 0.5 << 0.5 << QPointF(-150, -200) << 0 << 0;
    QTest::newRow("reduced 0.75") << -1.0 << 0.75 << 0.75 << QPointF(20, 30) << 0 << 0;
    QTest::newRow("enlarged 1.5") << 2.0 << 1.5 << 1.5 << QPointF(100, 200) << 0 << 0;
    QTest::newRow("enlarged 2") << -0.5 << 2.0 << 2.0 << QPointF(300, 500) << 0 << 0;
    QTest::newRow("stretched unequally") << 1.0 << 0.87 << 0.91 << QPointF(-20, 15) << 0 << 0;
    // A photograph of the page, its foot a little further from the lens: 2 % smaller there
    // than at its head.
    QTest::newRow("keystoned") << 1.0 << 1.0 << 1.0 << QPointF(15, -10) << 0 << 0;
    QTest::newRow("boxes missing and false ones")
        << 2.5 << 1.0 << 1.0 << QPointF(70, -40) << 6 << 8;
    QTest::newRow("reduced, boxes missing and false ones")
        << -2.0 << 0.75 << 0.75 << QPointF(-30, 60) << 4 << 10;
}

// Every field carried by the transform found lies where the true one carries it, within a
// pixel, however many boxes are missing or added.
void TestFormRegistration::carriesTheLayout()
{
    QFETCH(double, degrees);
    QFETCH(double, sx);
    QFETCH(double, sy);
    QFETCH(QPointF, shift);
    QFETCH(int, erased);
    QFETCH(int, added);
    const QList<QRect> insides = builtInFormInsides();
    QVERIFY(insides.size() > 30);
    const Fitted fitted = builtInLayout(insides);
    QCOMPARE(fitted.layout.size(), 31);
    QVERIFY(!fitted.home.contains(-1));

    QTransform truth = about(QPointF(386, 555), degrees, sx, sy, shift);
    if (QByteArray(QTest::currentDataTag()) == "keystoned")
        truth = QTransform(1, 0, 0, 0, 1, 2e-5, 0, 0, 1) * truth;
    QList<QRectF> boxes;
    for (const QRect &inside : insides)
        boxes.append(carriedBox(inside, truth));
    // The boxes of fields spread over the page, gone.
    QList<int> gone;
    for (int k = 0; k < erased; ++k)
        gone.append(fitted.home.at((k * 7 + 3) % fitted.home.size()));
    std::sort(gone.begin(), gone.end(), std::greater<int>());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    for (int box : gone)
        boxes.removeAt(box);
    // Boxes of the shapes a form has, anywhere.
    QRandomGenerator random(17);
    for (int k = 0; k < added; ++k) {
        const QSizeF size = k % 2 ? QSizeF(11, 11) * sx : QSizeF(60 + random.bounded(300), 20) * sx;
        boxes.append(QRectF(QPointF(random.bounded(700), random.bounded(1050)), size));
    }

    QElapsedTimer clock;
    clock.start();
    const FormRegistration found = registerLayout(fitted.layout, boxes);
    const qint64 took = clock.elapsed();
    QVERIFY(found.found);
    QVERIFY2(found.agreeing.size() >= fitted.layout.size() - erased - 1,
             qPrintable(QString::number(found.agreeing.size())));
    for (int i = 0; i < fitted.layout.size(); ++i) {
        const QPointF centre = fitted.layout.at(i).rect.center();
        const QPointF off = found.map.map(centre) - truth.map(centre);
        QVERIFY2(std::hypot(off.x(), off.y()) <= 1.0,
                 qPrintable(QStringLiteral("field %1 off by %2, %3 (%4 ms)")
                                .arg(i)
                                .arg(off.x())
                                .arg(off.y())
                                .arg(took)));
    }
}

// Boxes of another form: no transform is made up from a few chance agreements.
void TestFormRegistration::unrelatedBoxesGiveNone()
{
    const Fitted fitted = builtInLayout(builtInFormInsides());
    QRandomGenerator random(5);
    QList<QRectF> boxes;
    for (int k = 0; k < 25; ++k)
        boxes.append(QRectF(random.bounded(700), random.bounded(1050), 40 + random.bounded(200),
                            12 + random.bounded(30)));
    QVERIFY(!registerLayout(fitted.layout, boxes).found);
    QVERIFY(!registerLayout(fitted.layout, {}).found);
    QVERIFY(!registerLayout({}, boxes).found);
}

// A tick field keeps its size as the form is reduced, a date editor its height; both are
// carried by their centres.
void TestFormRegistration::carriedKeepsUnsizedDirections()
{
    const QTransform half = QTransform::fromTranslate(10, 20).scale(0.5, 0.5);
    const QRectF tick = carried({QRectF(100, 100, 17, 26), {}}, half);
    QCOMPARE(tick.size(), QSizeF(17, 26));
    QCOMPARE(tick.center(), QPointF(10 + 54.25, 20 + 56.5));
    const QRectF date = carried({QRectF(100, 100, 120, 22), Qt::Horizontal}, half);
    QCOMPARE(date.size(), QSizeF(60, 22));
    const QRectF text = carried({QRectF(100, 100, 120, 22), Qt::Horizontal | Qt::Vertical}, half);
    QCOMPARE(text, QRectF(60, 70, 60, 11));
}

QTEST_MAIN(TestFormRegistration)
#include "tst_sheet_formregistration.moc"
