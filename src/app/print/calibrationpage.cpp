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
constexpr int kMarks = kLastMark - kFirstMark + 1;
constexpr qreal kRowPitch = 1.85;   // mm between the rows of a scale of vertical marks
constexpr qreal kColumnPitch = 2.5; // mm between the columns of a scale of horizontal marks
constexpr qreal kMarkLength = 1.4;  // mm
constexpr qreal kLineWidth = 0.1;   // mm
constexpr qreal kNumberGap = 1.5;   // mm from the outermost mark to the numbers
constexpr qreal kNumberPoints = 5.5;
// The numbers of neighbouring columns take turns on two lines, so that they need not fit
// in a column's width.
constexpr qreal kNumberStagger = 2.3; // mm
// The text stays between the two vertical scales, below the upper horizontal one.
constexpr qreal kTextLeft = 61;
constexpr qreal kTextWidth = 84;

// Where each scale starts: the top of its first row (A, B), the centre of its first column
// (C, D), in mm. The rows fill the room between the horizontal scales, which run across
// the sheet clear of them.
qreal scaleStart(char letter, const QSizeF &paper)
{
    if (letter == 'A' || letter == 'B')
        return (Fold('C', paper) + Fold('D', paper) - kMarks * kRowPitch) / 2;
    return (paper.width() - (kMarks - 1) * kColumnPitch) / 2;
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

    painter.save();
    // Millimetres from the paper's corner, whatever the printer's margins.
    painter.scale(dpiX / 72.0, dpiY / 72.0);
    painter.translate(-origin);
    painter.scale(kPointsPerMm, kPointsPerMm);
    painter.setRenderHint(QPainter::Antialiasing);

    QPen pen(Qt::black, kLineWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);

    // Text sizes in points, drawn in a millimetre space.
    auto font = [](qreal points, bool bold) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(100);
        f.setBold(bold);
        return std::make_pair(f, points / kPointsPerMm / 100.0);
    };
    auto width = [&](const QString &text, qreal points, bool bold) {
        const auto [f, scale] = font(points, bold);
        return QFontMetricsF(f, const_cast<QPaintDevice *>(device)).horizontalAdvance(text) * scale;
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
        const qreal advance = metrics.horizontalAdvance(text);
        qreal x = 0;
        if (alignment & Qt::AlignRight)
            x = -advance;
        else if (alignment & Qt::AlignHCenter)
            x = -advance / 2;
        qreal y = 0;
        if (alignment & Qt::AlignVCenter)
            y = (metrics.ascent() - metrics.descent()) / 2;
        else if (alignment & Qt::AlignTop)
            y = metrics.ascent();
        painter.drawText(QPointF(x, y), text);
        painter.restore();
    };

    for (const char letter : {'A', 'B', 'C', 'D'}) {
        const qreal fold = Fold(letter, paper);
        const QList<Mark> marks = Marks(letter, paper);
        for (const Mark &mark : marks) {
            const QPointF c = mark.centre;
            const QString number = numberText(mark.number);
            if (mark.vertical) {
                painter.drawLine(QPointF(c.x(), c.y() - kMarkLength / 2),
                                 QPointF(c.x(), c.y() + kMarkLength / 2));
                drawText(QPointF(fold + kFirstMark * kStep - kNumberGap, c.y()), kNumberPoints,
                         number, Qt::AlignRight | Qt::AlignVCenter);
            } else {
                painter.drawLine(QPointF(c.x() - kMarkLength / 2, c.y()),
                                 QPointF(c.x() + kMarkLength / 2, c.y()));
                // Outwards: above the upper scale, below the lower one.
                const qreal stagger = (mark.number - kFirstMark) % 2 ? kNumberStagger : 0;
                if (letter == 'C')
                    drawText(QPointF(c.x(), fold + kFirstMark * kStep - kNumberGap - stagger),
                             kNumberPoints, number, Qt::AlignHCenter | Qt::AlignBaseline);
                else
                    drawText(QPointF(c.x(), fold + kLastMark * kStep + kNumberGap + stagger),
                             kNumberPoints, number, Qt::AlignHCenter | Qt::AlignTop);
            }
        }
        // Each scale's letter beside it, clear of its numbers.
        const Qt::Alignment middle = Qt::AlignVCenter;
        if (letter == 'A')
            drawText(QPointF(fold + kFirstMark * kStep - kNumberGap - 6, paper.height() / 2), 12,
                     QStringLiteral("A"), Qt::AlignRight | middle, true);
        else if (letter == 'B')
            drawText(QPointF(fold + kLastMark * kStep + 3, paper.height() / 2), 12,
                     QStringLiteral("B"), Qt::AlignLeft | middle, true);
        else
            drawText(QPointF(marks.first().centre.x() - 6, fold), 12, QString(QLatin1Char(letter)),
                     Qt::AlignLeft | middle, true);
    }

    qreal y = Fold('C', paper) + kLastMark * kStep + 12;
    // A paragraph wrapped to the width of the text.
    auto paragraph = [&](const QString &text, qreal points = 8.5, bool bold = false,
                         qreal indent = 0) {
        const qreal lineHeight = points / kPointsPerMm * 1.4;
        QString line;
        qreal left = kTextLeft;
        for (const QString &word : text.split(QLatin1Char(' '))) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && left + width(longer, points, bold) > kTextLeft + kTextWidth) {
                drawText(QPointF(left, y), points, line, Qt::AlignLeft | Qt::AlignBaseline, bold);
                y += lineHeight;
                line = word;
                left = kTextLeft + indent;
            } else {
                line = longer;
            }
        }
        drawText(QPointF(left, y), points, line, Qt::AlignLeft | Qt::AlignBaseline, bold);
        y += lineHeight;
    };
    const qreal step = 4.0; // the indent of a numbered step's next lines, mm
    paragraph(QStringLiteral("Page de calibrage de l'imprimante"), 12, true);
    paragraph(printer.isEmpty() ? QStringLiteral("(fichier PDF)") : printer, 10, true);
    paragraph(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    y += 2;
    paragraph(QStringLiteral("Imprimez cette page sur une feuille blanche, sans ajustement à la "
                             "page."));
    y += 1.5;
    paragraph(QStringLiteral("1. Pliez la feuille en deux, bord gauche sur bord droit, coins "
                             "bien l'un sur l'autre ; repliez-la encore en deux de la même "
                             "façon, puis dépliez-la."),
              8.5, false, step);
    paragraph(QStringLiteral("2. Faites de même dans la hauteur : bord du haut sur bord du bas, "
                             "deux fois."),
              8.5, false, step);
    paragraph(QStringLiteral("3. Sur chaque échelle A, B, C et D, relevez le numéro du trait qui "
                             "coïncide avec le pli (un demi-numéro, par exemple +12,5, si le pli "
                             "tombe entre deux traits)."),
              8.5, false, step);
    paragraph(QStringLiteral("4. Saisissez les quatre numéros dans « Réglage de l'imprimante… » "
                             "et cliquez sur « Calculer »."),
              8.5, false, step);
    y += 1.5;
    paragraph(QStringLiteral("A et B : plis verticaux de gauche et de droite. C et D : plis "
                             "horizontaux du haut et du bas."));
    paragraph(QStringLiteral("D'un trait au suivant : 1/8 de millimètre. Une imprimante exacte "
                             "donne 0 sur les quatre échelles."));
    painter.restore();
}

PrinterCorrection CorrectionFor(const Reading &reading, const QSizeF &paper)
{
    // The printer puts what is meant for P at e + k P. The reading on the first fold f1
    // and the second f2 gives e + k (f + n step) = f on each; the correction draws P at
    // o + s P with s = 1 / k and o = -e / k.
    auto axis = [](qreal f1, qreal f2, qreal n1, qreal n2, qreal &offset, qreal &scale) {
        const qreal s = 1 + (n2 - n1) * kStep / (f2 - f1);
        const qreal o = f1 * (1 - s) + n1 * kStep;
        offset =
            qBound(qreal(-PrinterCorrection::kOffsetLimit), PrinterCorrection::keptOffset(o * 10),
                   qreal(PrinterCorrection::kOffsetLimit));
        scale = qBound(qreal(PrinterCorrection::kScaleMin), PrinterCorrection::keptScale(s * 1000),
                       qreal(PrinterCorrection::kScaleMax));
    };
    PrinterCorrection c;
    axis(Fold('A', paper), Fold('B', paper), reading.a, reading.b, c.offsetX, c.scaleX);
    axis(Fold('C', paper), Fold('D', paper), reading.c, reading.d, c.offsetY, c.scaleY);
    return c;
}

} // namespace Calibration
