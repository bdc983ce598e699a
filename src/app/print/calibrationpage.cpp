/*
 * Lays out and draws the page that measures a printer, and turns the numbers read from it into a
 * correction. Fold places the folds on the paper, Marks builds a scale around its fold, and
 * PaintPage draws the marks, their numbers, their names and the instructions in millimetres from
 * the paper's corner. CorrectionFor then solves each axis from its two folds. Drawing and solving
 * share Fold and kStep, so a page must be solved with the paper size it was printed with.
 */
#include "app/print/calibrationpage.h"

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace Calibration {

namespace {

constexpr qreal kPointsPerMm = 72.0 / 25.4;
constexpr qreal kRowPitch = 2.5;    // mm between the rows of a scale of vertical marks
constexpr qreal kColumnPitch = 4.5; // mm between the columns of a scale of horizontal marks
constexpr qreal kMarkLength = 2.0;  // mm
constexpr qreal kLineWidth = 0.12;  // mm

// Where each scale starts on the paper: its first row or column, in mm.
qreal scaleStart(char letter, const QSizeF &paper)
{
    // On A4 (210 x 297 mm) scale A fills 18 to 70.5 mm down, above the upper fold at 74.25, and B
    // runs from 226.75 to 279.25, below the lower fold at 222.75. C has its marks from 60.5 to
    // 150.5 mm across and D from 53.5 to 143.5, between the vertical folds at 52.5 and 157.5. A
    // new pitch or mark count must keep these bands clear.
    switch (letter) {
    case 'A':
        return 18.0; // top of the first row
    case 'B':
        return paper.height() * 0.75 + 4.0;
    case 'C':
        return paper.width() * 0.25 + 8.0; // left of the first column
    default:
        return paper.width() * 0.75 - 14.0 - (kLastMark - kFirstMark) * kColumnPitch;
    }
}

QString caption(char letter)
{
    switch (letter) {
    case 'A':
        return QStringLiteral("A : pli vertical de gauche");
    case 'B':
        return QStringLiteral("B : pli vertical de droite");
    case 'C':
        return QStringLiteral("C : pli horizontal du haut");
    default:
        return QStringLiteral("D : pli horizontal du bas");
    }
}

QString numberText(int n)
{
    return n > 0 ? QStringLiteral("+%1").arg(n) : QString::number(n);
}

} // namespace

// Quarter and three quarters are where folding in half twice creases the sheet. A letter other
// than A, B or C is taken as D, as in scaleStart and caption.
qreal Fold(char letter, const QSizeF &paper)
{
    switch (letter) {
    case 'A':
        return paper.width() * 0.25;
    case 'B':
        return paper.width() * 0.75;
    case 'C':
        return paper.height() * 0.25;
    default:
        return paper.height() * 0.75;
    }
}

QList<Mark> Marks(char letter, const QSizeF &paper)
{
    const bool vertical = letter == 'A' || letter == 'B';
    const qreal fold = Fold(letter, paper);
    const qreal start = scaleStart(letter, paper);
    QList<Mark> marks;
    for (int n = kFirstMark; n <= kLastMark; ++n) {
        // A mark lies its number times kStep past the fold: on A4, mark -10 of scale A is at 52.5
        // - 5 = 47.5 mm and mark 10 at 57.5. The index, 0 to 20, spreads the marks along the fold,
        // which makes the staircase.
        const qreal along = fold + n * kStep;
        const int index = n - kFirstMark;
        if (vertical)
            marks.append({n, QPointF(along, start + index * kRowPitch + kRowPitch / 2), true});
        else
            marks.append({n, QPointF(start + index * kColumnPitch, along), false});
    }
    return marks;
}

void PaintPage(QPainter &painter, const QPointF &origin, const QSizeF &paper,
               const QString &printer)
{
    const QPaintDevice *device = painter.device();
    const qreal dpiX = device && device->logicalDpiX() > 0 ? device->logicalDpiX() : 72.0;
    const qreal dpiY = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72.0;
    const QSizeF paperMm = paper;

    painter.save();
    // Millimetres from the paper's corner, whatever the printer's margins.
    painter.scale(dpiX / 72.0, dpiY / 72.0);
    // The origin is in points, so it is taken off while the painter's unit is still the point;
    // after the next scale it would count as millimetres.
    painter.translate(-origin);
    painter.scale(kPointsPerMm, kPointsPerMm);
    painter.setRenderHint(QPainter::Antialiasing);

    QPen pen(Qt::black, kLineWidth);
    // The default square cap would lengthen each mark by half the pen's width at both ends.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);

    // Text sizes in points, drawn in a millimetre space.
    auto font = [](qreal points, bool bold = false) {
        // Pixel sizes are whole numbers, too coarse for millimetres, so the font is made at 100
        // and shrunk by the painter: 9 points are 3.175 mm, hence a factor of 0.03175.
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(100);
        f.setBold(bold);
        return std::make_pair(f, points / kPointsPerMm / 100.0);
    };
    auto drawText = [&](const QPointF &at, qreal points, const QString &text,
                        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignBaseline,
                        bool bold = false) {
        const auto [f, scale] = font(points, bold);
        const QFontMetricsF metrics(f, const_cast<QPaintDevice *>(device));
        painter.save();
        painter.translate(at);
        painter.scale(scale, scale);
        painter.setFont(f);
        const qreal width = metrics.horizontalAdvance(text);
        qreal x = 0;
        if (alignment & Qt::AlignRight)
            x = -width;
        else if (alignment & Qt::AlignHCenter)
            x = -width / 2;
        // y is the baseline and grows downwards. Centring lowers it by half of ascent minus
        // descent, top alignment by the whole ascent, and AlignBaseline leaves it on the point.
        qreal y = 0;
        if (alignment & Qt::AlignVCenter)
            y = (metrics.ascent() - metrics.descent()) / 2;
        else if (alignment & Qt::AlignTop)
            y = metrics.ascent();
        painter.drawText(QPointF(x, y), text);
        painter.restore();
    };

    for (const char letter : {'A', 'B', 'C', 'D'}) {
        const QList<Mark> marks = Marks(letter, paperMm);
        for (const Mark &mark : marks) {
            const QPointF c = mark.centre;
            if (mark.vertical) {
                painter.drawLine(QPointF(c.x(), c.y() - kMarkLength / 2),
                                 QPointF(c.x(), c.y() + kMarkLength / 2));
                // The numbers of A and B stand in a column 1.5 mm left of mark -10, whatever the
                // position of their own mark: at 46 mm for A on A4.
                drawText(QPointF(Fold(letter, paperMm) + kFirstMark * kStep - 1.5, c.y()), 6,
                         numberText(mark.number), Qt::AlignRight | Qt::AlignVCenter);
            } else {
                painter.drawLine(QPointF(c.x() - kMarkLength / 2, c.y()),
                                 QPointF(c.x() + kMarkLength / 2, c.y()));
                const bool below = letter == 'C';
                const qreal y = Fold(letter, paperMm) +
                                (below ? kLastMark * kStep + 1.5 : kFirstMark * kStep - 1.5);
                drawText(QPointF(c.x(), y), 6, numberText(mark.number),
                         Qt::AlignHCenter | (below ? Qt::AlignTop : Qt::AlignBaseline));
            }
        }
        // Each scale's name beside it, clear of the marks and of the other scales.
        QPointF at;
        bool right = false;
        if (letter == 'A') {
            at = QPointF(Fold(letter, paperMm) + kLastMark * kStep + 3, marks.first().centre.y());
        } else if (letter == 'B') {
            at = QPointF(Fold(letter, paperMm) + kFirstMark * kStep - 9, marks.last().centre.y());
            right = true;
        } else if (letter == 'C') {
            at = QPointF(marks.last().centre.x() + 4, Fold(letter, paperMm));
        } else {
            at = QPointF(marks.first().centre.x() - 4, Fold(letter, paperMm));
            right = true;
        }
        drawText(at, 9, caption(letter),
                 (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, true);
    }

    const qreal left = 25;
    // The text starts 22 mm under the upper fold, past the numbers of scale C. Each line then
    // lowers y by 1.45 times its size, about 4.6 mm for 9 points.
    qreal y = paperMm.height() * 0.25 + 22;
    auto line = [&](const QString &text, qreal points = 9, bool bold = false) {
        drawText(QPointF(left, y), points, text, Qt::AlignLeft | Qt::AlignBaseline, bold);
        y += points / kPointsPerMm * 1.45;
    };
    line(QStringLiteral("Page de calibrage de l'imprimante"), 14, true);
    line(printer.isEmpty() ? QStringLiteral("(fichier PDF)") : printer, 11, true);
    line(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), 9);
    y += 3;
    line(QStringLiteral("Imprimez cette page sur une feuille blanche, sans ajustement à la page."));
    y += 1.5;
    line(QStringLiteral("1. Pliez la feuille en deux, bord gauche sur bord droit, coins bien "
                        "l'un sur l'autre ;"));
    line(QStringLiteral("    repliez-la encore en deux de la même façon, puis dépliez-la."));
    line(QStringLiteral("2. Faites de même dans la hauteur : bord du haut sur bord du bas, deux "
                        "fois."));
    line(QStringLiteral("3. Sur chaque échelle A, B, C et D, relevez le numéro du trait qui "
                        "coïncide avec le pli"));
    line(QStringLiteral("    (un demi-numéro, par exemple +2,5, si le pli tombe entre deux "
                        "traits)."));
    line(QStringLiteral("4. Saisissez les quatre numéros dans « Réglage de l'imprimante… » et "
                        "cliquez sur « Calculer »."));
    y += 1.5;
    line(QStringLiteral("Une imprimante exacte donne 0 sur les quatre échelles."), 9);
    painter.restore();
}

PrinterCorrection CorrectionFor(const Reading &reading, const QSizeF &paper)
{
    // The printer puts what is meant for P at e + k P. The reading on the first fold f1
    // and the second f2 gives e + k (f + n step) = f on each; the correction draws P at
    // o + s P with s = 1 / k and o = -e / k.
    auto axis = [](qreal f1, qreal f2, qreal n1, qreal n2, int &offset, int &scale) {
        // Subtracting the equations of the two folds removes e and leaves 1 / k. On A4, with 2
        // read on A and 4 on B, s = 1 + 1 / 105 = 1.0095 and o = 52.5 x -0.0095 + 1 = 0.5 mm,
        // stored as scale 1010 and offset 5. Equal readings keep s at 1 and give a pure shift.
        const qreal s = 1 + (n2 - n1) * kStep / (f2 - f1);
        const qreal o = f1 * (1 - s) + n1 * kStep;
        // Clamping keeps the result inside the range that PrinterCorrection::load accepts; a value
        // beyond it would be read back as no correction.
        offset = qBound(-PrinterCorrection::kOffsetLimit, qRound(o * 10),
                        PrinterCorrection::kOffsetLimit);
        scale =
            qBound(PrinterCorrection::kScaleMin, qRound(s * 1000), PrinterCorrection::kScaleMax);
    };
    PrinterCorrection c;
    axis(Fold('A', paper), Fold('B', paper), reading.a, reading.b, c.offsetX, c.scaleX);
    axis(Fold('C', paper), Fold('D', paper), reading.c, reading.d, c.offsetY, c.scaleY);
    return c;
}

} // namespace Calibration
