// Placing fields on the form's boxes: snapping dragged edges, fitting a field into its box,
// and the fields of the built-in form fitted back onto the boxes found in its picture.
#include "document/fieldcatalogue.h"
#include "sheet/boxfit.h"
#include "sheet/boxsnap.h"
#include "sheet/formboxes.h"

#include <QImage>
#include <QTest>

#include <cmath>

namespace {

// The four edges together stand for a move, which keeps the field's size; a smaller set stands for
// a resize, in which the edges left out stay where they are.
constexpr Qt::Edges kAllEdges = Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge;

// Insides of boxes: an entry box, a second one under it, a tick square, and a frame around
// all three.
const QRect kEntry(100, 50, 120, 24);
// QRect counts its last pixel in, so kEntry ends at x 219 and y 73, and this box covers y 90 to
// 113. The expected values in the tables rest on these ends and must be worked out again if a box
// changes.
const QRect kEntryBelow(100, 90, 120, 24);
const QRect kTick(300, 50, 12, 12);
const QRect kFrame(90, 40, 300, 100);

// The insides of the boxes found in the built-in form's picture, stretched over the image
// panel, 772 x 1110.
QList<QRect> builtInFormInsides()
{
    const QImage form(
        QStringLiteral(SORELANE_TEST_DATA "/../../resources/feuille_de_soin_medecin.jpg"));
    // Both callers check that the returned list is not empty, so a picture that yields no boxes
    // fails there and not later as a field without a box.
    const double sx = 772.0 / form.width(), sy = 1110.0 / form.height();
    QList<QRect> insides;
    for (const FormBox &box : findFormBoxes(form)) {
        const QRect in = box.inside();
        // Rounds inwards, so the scaled rectangle never reaches over the box's lines. The + 1
        // turns the last pixel into the outer edge before scaling, and the - 1 turns it back. At a
        // scale of 0.5, pixels 101 to 200 span 50.5 to 100.5 and become 51 to 99.
        insides.append(QRect(QPoint(int(std::ceil(in.left() * sx)), int(std::ceil(in.top() * sy))),
                             QPoint(int(std::floor((in.right() + 1) * sx)) - 1,
                                    int(std::floor((in.bottom() + 1) * sy)) - 1)));
    }
    return insides;
}

} // namespace

// Checks the placement functions first on small made-up boxes, one table row per rule, then on the
// built-in form's own fields and picture. Qt Test runs a _data slot before the slot of the same
// name and calls that slot once per row. The last two slots have no table: they loop over the
// catalogue and count what they checked, so that skipped fields show up.
class TestBoxPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void snap_data();
    void snap();
    void snapTickByCentre_data();
    void snapTickByCentre();
    void fit_data();
    void fit();
    void fitAdjacentAndSmallBoxes_data();
    void fitAdjacentAndSmallBoxes();
    void builtInFormFieldsFitBack();
    void snapAndFitAgree();
};

// The box column is an index into insides, or -1 when nothing snapped. Like edges are compared,
// left with left and bottom with bottom, and a snap reaches 4 pixels.
void TestBoxPlacement::snap_data()
{
    QTest::addColumn<QList<QRect>>("insides");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("edges");
    QTest::addColumn<QRect>("snapped");
    QTest::addColumn<int>("box");

    const QList<QRect> two{kEntry, kEntryBelow};
    const int all = int(kAllEdges);
    QTest::newRow("move near a corner")
        << two << QRect(103, 48, 80, 20) << all << QRect(100, 50, 80, 20) << 0;
    // The left edge is 3 pixels off and snaps. The top is 20 pixels off and keeps its 30, although
    // the field's last row, 49, touches the box's first, 50: a bottom edge is not matched to a top
    // one.
    QTest::newRow("move, one axis within reach")
        << two << QRect(97, 30, 80, 20) << all << QRect(100, 30, 80, 20) << 0;
    // The field's last column is 137 + 80 - 1 = 216, 3 pixels short of the box's 219, so the whole
    // field shifts right by 3 and keeps its width.
    QTest::newRow("move, right and top edges")
        << two << QRect(137, 51, 80, 22) << all << QRect(140, 50, 80, 22) << 0;
    QTest::newRow("move, bottom edge to the box below")
        << two << QRect(150, 97, 60, 20) << all << QRect(150, 94, 60, 20) << 1;
    QTest::newRow("move, 4 pixels snap")
        << two << QRect(96, 30, 60, 20) << all << QRect(100, 30, 60, 20) << 0;
    QTest::newRow("move, 5 pixels do not")
        << two << QRect(95, 30, 60, 20) << all << QRect(95, 30, 60, 20) << -1;
    // The closest edges, left (106 to 100) and bottom (67 to 73), are both 6 pixels off, beyond
    // reach, even though the field lies inside the box.
    QTest::newRow("move, nothing near")
        << two << QRect(106, 60, 60, 8) << all << QRect(106, 60, 60, 8) << -1;
    // A field already in place still reports its box, so -1 means that nothing was in reach, not
    // that nothing moved.
    QTest::newRow("move onto the box exactly") << two << kEntry << all << kEntry << 0;
    QTest::newRow("resize the right edge")
        << two << QRect(100, 50, 117, 24) << int(Qt::RightEdge) << QRect(100, 50, 120, 24) << 0;
    QTest::newRow("resize the top-left corner: the other edges stay")
        << two << QRect(98, 53, 100, 21) << int(Qt::LeftEdge | Qt::TopEdge)
        << QRect(QPoint(100, 50), QPoint(197, 73)) << 0;
    QTest::newRow("resize the right edge: a left edge in reach does not count")
        << two << QRect(98, 60, 60, 8) << int(Qt::RightEdge) << QRect(98, 60, 60, 8) << -1;
    // The left edges are 2 pixels apart, but the box starts some 330 pixels below the field.
    // Without this condition a field would jump to boxes elsewhere on the page.
    QTest::newRow("a far box with an aligned edge does not count")
        << QList<QRect>{QRect(100, 400, 120, 24)} << QRect(102, 50, 60, 20) << all
        << QRect(102, 50, 60, 20) << -1;
    // The nearer left edge belongs to a box that gives no vertical snap: the box that gives
    // both wins.
    QTest::newRow("a box snapping both ways wins")
        << QList<QRect>{QRect(101, 10, 40, 36), kEntry} << QRect(101, 47, 60, 20) << all
        << QRect(100, 50, 60, 20) << 1;
}

void TestBoxPlacement::snap()
{
    QFETCH(QList<QRect>, insides);
    QFETCH(QRect, rect);
    QFETCH(int, edges);
    QFETCH(QRect, snapped);
    QFETCH(int, box);
    // The edges travel through the table as an int and become flags again here.
    const BoxSnap result = snapToBoxes(rect, Qt::Edges(edges), insides);
    QCOMPARE(result.rect, snapped);
    QCOMPARE(result.box, box);
}

void TestBoxPlacement::snapTickByCentre_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("snapped");
    QTest::addColumn<int>("box");

    // A tick field 17 x 26 centred on kTick, as fitIntoBox puts it (see fit_data).
    const QRect centred(298, 43, 17, 26);
    QTest::newRow("near its square: centred") << QRect(300, 45, 17, 26) << centred << 2;
    QTest::newRow("left edge flush with the square's: centred, not flush")
        << QRect(300, 50, 17, 26) << centred << 2;
    // The distance runs from the field's centre to the square's edge, not to its middle. The
    // centre column is (307 + 323) / 2 = 315, 4 pixels past the square's last column, 311; one
    // pixel further, in the next row, is out of reach.
    QTest::newRow("its centre 4 pixels off the square: snaps")
        << QRect(307, 43, 17, 26) << centred << 2;
    QTest::newRow("5 pixels off: does not")
        << QRect(308, 43, 17, 26) << QRect(308, 43, 17, 26) << -1;
    QTest::newRow("on an entry box: no jump to its middle")
        << QRect(150, 48, 17, 26) << QRect(150, 48, 17, 26) << -1;
    QTest::newRow("in a frame, away from the square: no jump")
        << QRect(200, 100, 17, 26) << QRect(200, 100, 17, 26) << -1;
}

void TestBoxPlacement::snapTickByCentre()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, snapped);
    QFETCH(int, box);
    // The order gives the indexes in the table: 2 is kTick. The frame, which holds the other
    // three, must not win over the square inside it.
    const QList<QRect> insides{kEntry, kEntryBelow, kTick, kFrame};
    const BoxSnap result = snapCentreToBoxes(rect, insides);
    QCOMPARE(result.rect, snapped);
    QCOMPARE(result.box, box);
}

void TestBoxPlacement::fit_data()
{
    QTest::addColumn<QRect>("field");
    QTest::addColumn<int>("resizable");
    QTest::addColumn<QRect>("fitted");
    QTest::addColumn<int>("box");

    const int both = int(Qt::Horizontal | Qt::Vertical);
    // kEntry, kEntryBelow, kTick, kFrame, in that order.
    QTest::newRow("displaced text field") << QRect(106, 56, 120, 24) << both << kEntry << 0;
    QTest::newRow("displaced upwards") << QRect(94, 44, 110, 26) << both << kEntry << 0;
    // Only the width may change: it becomes the box's 120. The height stays 26 and is centred on
    // the box's 24, so the top lies at 50 + (24 - 26) / 2 = 49, one pixel over the line.
    QTest::newRow("fixed height, centred")
        << QRect(104, 47, 100, 26) << int(Qt::Horizontal) << QRect(100, 49, 120, 26) << 0;
    QTest::newRow("tick field on its square, within the frame")
        << QRect(297, 43, 17, 26) << 0 << QRect(298, 43, 17, 26) << 2;
    // Its box would take 40 % of its height: it stays.
    QTest::newRow("over two boxes: the one it covers most, too low for it")
        << QRect(100, 60, 120, 40) << both << QRect(100, 60, 120, 40) << 0;
    QTest::newRow("small field in the frame's free space: not stretched over it")
        << QRect(200, 120, 60, 14) << both << QRect(200, 120, 60, 14) << -1;
    QTest::newRow("nothing near") << QRect(500, 300, 80, 20) << both << QRect(500, 300, 80, 20)
                                  << -1;
    // The overlap with kEntry is 20 x 4 pixels, 80 of the field's 2000, too little to count as
    // lying on it.
    QTest::newRow("overlapping a box by a corner only")
        << QRect(200, 70, 100, 20) << int(Qt::Horizontal) << QRect(200, 70, 100, 20) << -1;
}

void TestBoxPlacement::fit()
{
    QFETCH(QRect, field);
    QFETCH(int, resizable);
    QFETCH(QRect, fitted);
    QFETCH(int, box);
    const BoxFit result =
        fitIntoBox(field, {kEntry, kEntryBelow, kTick, kFrame}, Qt::Orientations(resizable));
    QCOMPARE(result.box, box);
    QCOMPARE(result.rect, fitted);
}

void TestBoxPlacement::fitAdjacentAndSmallBoxes_data()
{
    QTest::addColumn<QList<QRect>>("insides");
    QTest::addColumn<QRect>("field");
    QTest::addColumn<int>("resizable");
    QTest::addColumn<QRect>("fitted");
    QTest::addColumn<bool>("tooSmall");

    const int both = int(Qt::Horizontal | Qt::Vertical);
    // Two boxes of one line, their insides 2 pixels apart: the line they share.
    const QRect postcode(100, 200, 108, 24), city(210, 200, 116, 24);
    // The field is fitted to the union of both boxes, x 100 to 325. Fitted to either one alone it
    // would lose about half its width.
    QTest::newRow("over two boxes sharing a line: both kept")
        << QList<QRect>{postcode, city} << QRect(101, 201, 225, 23) << both
        << QRect(100, 200, 226, 24) << false;
    QTest::newRow("over two boxes 4 pixels apart: both kept")
        << QList<QRect>{postcode, QRect(212, 200, 114, 24)} << QRect(101, 201, 225, 23) << both
        << QRect(100, 200, 226, 24) << false;
    QTest::newRow("over a row of cells: all kept")
        << QList<QRect>{QRect(100, 300, 20, 20), QRect(121, 300, 20, 20), QRect(142, 300, 20, 20),
                        QRect(163, 300, 20, 20)}
        << QRect(101, 298, 82, 24) << int(Qt::Horizontal) << QRect(100, 298, 83, 24) << false;
    // The field ends at x 217, only 8 pixels into the city's 116, so it goes to the postcode alone
    // and shrinks from 117 to 108.
    QTest::newRow("entering a neighbour by a little: not taken")
        << QList<QRect>{postcode, city} << QRect(101, 201, 117, 23) << both
        << QRect(100, 200, 108, 24) << false;
    // The gap is 32 pixels, so the boxes count singly, and the postcode's 108 is less than half of
    // the field's 225.
    QTest::newRow("boxes far apart on a line: not joined")
        << QList<QRect>{postcode, QRect(240, 200, 86, 24)} << QRect(101, 201, 225, 23) << both
        << QRect(101, 201, 225, 23) << true;
    QTest::newRow("a much smaller box: left and listed")
        << QList<QRect>{QRect(592, 112, 57, 22)} << QRect(592, 110, 169, 26) << both
        << QRect(592, 110, 169, 26) << true;
    QTest::newRow("10 % narrower: placed")
        << QList<QRect>{QRect(100, 50, 90, 24)} << QRect(102, 50, 100, 24) << both
        << QRect(100, 50, 90, 24) << false;
    QTest::newRow("11 % narrower: left")
        << QList<QRect>{QRect(100, 50, 89, 24)} << QRect(102, 50, 100, 24) << both
        << QRect(102, 50, 100, 24) << true;
    // 22 rows for a field of 26 is a loss of about 15 %. The next row has an even lower box, but
    // its field may not change height, so the limit does not apply there and it is centred
    // instead.
    QTest::newRow("15 % lower: left")
        << QList<QRect>{QRect(100, 50, 100, 22)} << QRect(100, 48, 100, 26) << both
        << QRect(100, 48, 100, 26) << true;
    QTest::newRow("of a fixed height, lower box: centred")
        << QList<QRect>{QRect(100, 50, 100, 20)} << QRect(100, 48, 100, 26) << int(Qt::Horizontal)
        << QRect(100, 47, 100, 26) << false;
}

void TestBoxPlacement::fitAdjacentAndSmallBoxes()
{
    QFETCH(QList<QRect>, insides);
    QFETCH(QRect, field);
    QFETCH(int, resizable);
    QFETCH(QRect, fitted);
    QFETCH(bool, tooSmall);
    const BoxFit result = fitIntoBox(field, insides, Qt::Orientations(resizable));
    // Even a field left where it was must name its box. For joined boxes the table does not say
    // which index is returned.
    QVERIFY(result.box >= 0);
    QCOMPARE(result.tooSmall, tooSmall);
    QCOMPARE(result.rect, fitted);
}

// Every field of the built-in form that has a box, moved off it by up to 6 pixels, comes back
// inside the box found in the picture (a tick field centred on its square).
void TestBoxPlacement::builtInFormFieldsFitBack()
{
    const QList<QRect> insides = builtInFormInsides();
    QVERIFY(!insides.isEmpty());
    const QList<QPoint> offsets{{-6, -6}, {6, 6}, {-6, 6}, {6, -6}, {6, 0}, {0, -6}, {0, 0}};
    int placed = 0;
    for (const FieldSpec &spec : FieldCatalogue()) {
        Qt::Orientations resizable;
        if (spec.kind == FieldKind::Text)
            resizable = Qt::Horizontal | Qt::Vertical;
        else if (spec.kind == FieldKind::Date)
            resizable = Qt::Horizontal;
        else if (spec.kind != FieldKind::Tick)
            continue; // lists, the stamp and the label lie on no box
        // The box found for the unmoved field is the reference for the moved copies below.
        const int home = fitIntoBox(spec.rect, insides, resizable).box;
        QVERIFY2(home >= 0, qPrintable(spec.name));
        for (const QPoint &offset : offsets) {
            const BoxFit fit = fitIntoBox(spec.rect.translated(offset), insides, resizable);
            const QString where =
                QStringLiteral("%1 moved by %2,%3").arg(spec.name).arg(offset.x()).arg(offset.y());
            // Compared before the rectangle, because a field could otherwise pass while lying
            // neatly inside a neighbour's box.
            QVERIFY2(fit.box == home, qPrintable(where));
            const QRect &inside = insides.at(fit.box);
            // What can be asked depends on what may be resized. A tick keeps its size and can
            // stick out of its square, so only its centre counts; a date keeps its height, so only
            // its left and right ends do.
            if (spec.kind == FieldKind::Tick)
                QVERIFY2(inside.contains(fit.rect.center()), qPrintable(where));
            else if (spec.kind == FieldKind::Date)
                QVERIFY2(fit.rect.left() >= inside.left() && fit.rect.right() <= inside.right(),
                         qPrintable(where));
            else
                QVERIFY2(inside.contains(fit.rect), qPrintable(where));
        }
        ++placed;
    }
    QCOMPARE(placed, 31); // 19 text fields, 8 tick fields, 4 dates
}

// A text field of the built-in form dragged near its box snaps where the automatic placement
// fits it, and a second placement leaves it there.
void TestBoxPlacement::snapAndFitAgree()
{
    const QList<QRect> insides = builtInFormInsides();
    QVERIFY(!insides.isEmpty());
    const Qt::Orientations both = Qt::Horizontal | Qt::Vertical;
    int compared = 0;
    for (const FieldSpec &spec : FieldCatalogue()) {
        if (spec.kind != FieldKind::Text)
            continue;
        const BoxFit fit = fitIntoBox(spec.rect, insides, both);
        if (fit.box < 0 || fit.tooSmall)
            continue;
        // Fitting must be stable: running it on its own result may not move the field again.
        QCOMPARE(fitIntoBox(fit.rect, insides, both).rect, fit.rect);
        // Both shifts stay within the 4 pixels that a snap reaches on each axis.
        for (const QPoint &off : {QPoint(3, -2), QPoint(-2, 4)}) {
            const BoxSnap snap = snapToBoxes(fit.rect.translated(off), kAllEdges, insides);
            QVERIFY2(snap.rect == fit.rect, qPrintable(spec.name));
        }
        ++compared;
    }
    // The count equals the number of text fields in the test above, so a field skipped for want of
    // a good box fails here.
    QCOMPARE(compared, 19);
}

// The test class is declared in this source file, so its generated .moc file has to be included
// here to supply the meta-object code.
QTEST_MAIN(TestBoxPlacement)
#include "tst_sheet_boxplacement.moc"
