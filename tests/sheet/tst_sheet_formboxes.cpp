// The form's boxes found in its image: the built-in form against the frames its drawing tool
// recorded, on the picture as shipped and on degraded copies made here, then drawn fixtures.
#include "busypicture.h"
#include "sheet/formboxes.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QTransform>

#include <cmath>
#include <functional>

namespace {

constexpr double kTolerance = 2.0; // pixels of the copy, for every edge
constexpr double kFoundTarget = 0.95;
constexpr double kFalseTarget = 0.05;

// A frame of the drawing in continuous coordinates: its outer edges, its dividers' centres.
struct TruthBox
{
    // Right and bottom are exclusive outer edges: a frame drawn over pixel columns 20 to 110 spans
    // 20.0 to 111.0. Rectangles from a QRect or from the truth file must be brought to this
    // convention before they are compared.
    QRectF rect;
    // In the same coordinates as the rectangle, so a divider drawn in pixel column 38 is held as
    // 38.5.
    QList<double> dividers;
    QString name;
    // Compared exactly, without the tolerance given to edges. Zero leaves the width out of the
    // match, which copies need because resampling changes the thickness of a line.
    int lineWidth = 0; // checked when set
};

// Reads one frame per line, as "left top right bottom|divider columns|name", skipping blank lines
// and those starting with #. A line "10 20 109 45|30 50|X" gives a rectangle from (10,20) to
// (110,46) with dividers at 30.5 and 50.5. A file that cannot be opened gives an empty list, which
// builtInForm and copiesThroughLife turn into a failure by checking its size first.
QList<TruthBox> builtInTruth()
{
    QFile file(QStringLiteral(SORELANE_TEST_DATA "/builtin_form_boxes.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<TruthBox> boxes;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('|'));
        // value() gives an empty string past the end of the list, and that converts to 0, so a
        // short line yields zero edges instead of an out-of-range access.
        const QStringList edges = parts.value(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        TruthBox box;
        // The recorded right and bottom are the last inked pixels; adding 1 moves them to the
        // outer edge of those pixels.
        box.rect = QRectF(QPointF(edges.value(0).toInt(), edges.value(1).toInt()),
                          QPointF(edges.value(2).toInt() + 1, edges.value(3).toInt() + 1));
        for (const QString &x : parts.value(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            box.dividers.append(x.toInt() + 0.5);
        box.name = parts.value(2).trimmed();
        boxes.append(box);
    }
    return boxes;
}

// A degraded copy of the form and where a point of the form lies on it.
struct Copy
{
    QImage image;
    // Leads from the original form to this copy. Each step that moves pixels multiplies its own
    // transform on the right, because Qt applies the left factor first; steps that only change
    // colours pass the map on as it is.
    QTransform map;
};

// A frame where the copy should show it: turned straight about its centre, as the detector
// measures it.
TruthBox onCopy(const TruthBox &box, const QTransform &map)
{
    // The length of the image of a unit step along x, which is the scale with any turn removed. A
    // form enlarged by 3.125 and then turned by 0.7° still gives 3.125 here, although m11 alone
    // would be smaller.
    const double sx = std::hypot(map.m11(), map.m12());
    const double sy = std::hypot(map.m21(), map.m22());
    const QPointF centre = map.map(box.rect.center());
    TruthBox moved = box;
    moved.rect = QRectF(0, 0, box.rect.width() * sx, box.rect.height() * sy);
    // The size is set first and the rectangle is then centred on the mapped centre, so the turn
    // moves the box without widening it to the bounds of its turned corners.
    moved.rect.moveCenter(centre);
    moved.dividers.clear();
    // Dividers keep their scaled distance from the box's centre: one lying 30 pixels left of it on
    // the form lies 60 left of it on a copy at twice the size.
    for (double x : box.dividers)
        moved.dividers.append(centre.x() + (x - box.rect.center().x()) * sx);
    return moved;
}

// QRect's right and bottom name the last pixel inside, so 1 is added to reach the outer edges that
// TruthBox uses. A box over columns 10 to 109 becomes 10.0 to 110.0; without this a perfect find
// would measure one pixel off on two sides.
QRectF edgesOf(const FormBox &box)
{
    return QRectF(QPointF(box.rect.left(), box.rect.top()),
                  QPointF(box.rect.right() + 1, box.rect.bottom() + 1));
}

// The worst of the four sides, not an average, so one misplaced edge is enough to reject a box
// whose other three are exact.
double edgeError(const QRectF &a, const QRectF &b)
{
    return std::max({std::abs(a.left() - b.left()), std::abs(a.right() - b.right()),
                     std::abs(a.top() - b.top()), std::abs(a.bottom() - b.bottom())});
}

// Accepts a found box only when the outer edges, the number of dividers, the line width if known,
// and each divider's position all agree. The counts are compared before the loop, which indexes
// both lists together and relies on them having equal length. Dividers are paired by index, so
// both lists must run in the same order.
bool matches(const TruthBox &truth, const FormBox &found, double tolerance = kTolerance)
{
    if (edgeError(truth.rect, edgesOf(found)) > tolerance)
        return false;
    if (truth.dividers.size() != found.dividers.size())
        return false;
    if (truth.lineWidth > 0 && truth.lineWidth != found.lineWidth)
        return false;
    for (int i = 0; i < truth.dividers.size(); ++i) {
        // A found divider is a pixel column; adding 0.5 gives its centre, as the truth holds it.
        if (std::abs(truth.dividers.at(i) - (found.dividers.at(i) + 0.5)) > tolerance)
            return false;
    }
    return true;
}

// After score() has run, found plus missed makes up the truth, and found plus falseBoxes makes up
// what was detected. The two shares therefore have different denominators.
struct Score
{
    int truth = 0;
    int found = 0;
    int detected = 0;
    int falseBoxes = 0;
    double worstEdge = 0;
    QStringList missed;
    QStringList extra;
    // With no truth the share is 0 rather than a division by zero, so an empty truth list cannot
    // reach a target. Tests on drawings that hold no boxes compare the counts instead.
    double foundShare() const { return truth ? double(found) / truth : 0; }
    double falseShare() const { return detected ? double(falseBoxes) / detected : 0; }
};

QString describe(const QRectF &r)
{
    return QStringLiteral("(%1,%2)-(%3,%4)")
        .arg(r.left(), 0, 'f', 1)
        .arg(r.top(), 0, 'f', 1)
        .arg(r.right(), 0, 'f', 1)
        .arg(r.bottom(), 0, 'f', 1);
}

// Pairs boxes one to one: each true box takes the first unused found box that matches it. If the
// search reports the same frame twice, the first report counts as found and the second as false.
Score score(const QList<TruthBox> &truth, const QList<FormBox> &found,
            double tolerance = kTolerance)
{
    Score s;
    s.truth = int(truth.size());
    s.detected = int(found.size());
    QList<bool> used(found.size(), false);
    for (const TruthBox &t : truth) {
        int match = -1;
        for (int i = 0; i < found.size() && match < 0; ++i) {
            if (!used.at(i) && matches(t, found.at(i), tolerance))
                match = i;
        }
        if (match < 0) {
            s.missed.append(t.name + QLatin1Char(' ') + describe(t.rect));
            continue;
        }
        used[match] = true;
        ++s.found;
        // Taken over matched boxes only, so it stays within the tolerance and shows how much of it
        // was used up. A box that was missed does not enter it.
        s.worstEdge = std::max(s.worstEdge, edgeError(t.rect, edgesOf(found.at(match))));
    }
    for (int i = 0; i < found.size(); ++i) {
        if (used.at(i))
            continue;
        ++s.falseBoxes;
        s.extra.append(describe(edgesOf(found.at(i))) +
                       QStringLiteral(" cells %1").arg(found.at(i).dividers.size()));
    }
    return s;
}

// --- Degradations -------------------------------------------------------------------------

QImage rgb(const QImage &image)
{
    // The pixel loops below read each row as 32-bit QRgb values, which is right only for a 32-bit
    // format; a picture loaded as grey or indexed would be misread. Writing through scanLine()
    // then detaches the image, so the copy passed in keeps its pixels.
    return image.convertToFormat(QImage::Format_RGB32);
}

// Turned about its centre on a larger white sheet, as a scan with margins.
Copy rotated(const Copy &in, double degrees)
{
    // The margin keeps the turned corners on the sheet. A page of 794 x 1123 turned by 3° reaches
    // 397 × cos 3° + 561.5 × sin 3° = 425.8 pixels to each side of its centre, just within the 427
    // that the margin leaves.
    const int margin = 30;
    QImage out(in.image.width() + 2 * margin, in.image.height() + 2 * margin, QImage::Format_RGB32);
    out.fill(Qt::white);
    // QTransform puts each new call in front of the earlier ones, so these act from the last to
    // the first: the image's centre goes to the origin, the image is turned, and the centre is
    // moved to the middle of the larger sheet. In another order the page would turn about a
    // corner.
    QTransform turn;
    turn.translate(out.width() / 2.0, out.height() / 2.0);
    turn.rotate(degrees);
    turn.translate(-in.image.width() / 2.0, -in.image.height() / 2.0);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(turn);
    p.drawImage(0, 0, in.image);
    p.end();
    return {out, in.map * turn};
}

Copy scaled(const Copy &in, double factor)
{
    const QSize size(qRound(in.image.width() * factor), qRound(in.image.height() * factor));
    const QImage out = in.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The size was rounded to whole pixels, so the map uses the ratio really obtained rather than
    // the factor. At 150/96 a width of 794 becomes 1240.6, rounded to 1241, and the ratio is
    // 1.56297 instead of 1.5625; using the factor would put the right edge 0.4 pixel off.
    return {out, in.map * QTransform::fromScale(double(size.width()) / in.image.width(),
                                                double(size.height()) / in.image.height())};
}

// Rounds and then limits to 0 to 255. qRgb keeps only the low eight bits of a channel, so without
// the limit a noisy white of 260 would wrap round to 4, nearly black.
int clampByte(double v)
{
    return std::clamp(int(std::lround(v)), 0, 255);
}

// Adds independent Gaussian grain to each channel of each pixel, `sigma` being its standard
// deviation in grey levels. The seed is fixed by the caller, so a run can be repeated with the
// same grain.
Copy noisy(const Copy &in, double sigma, quint32 seed)
{
    QImage out = rgb(in.image);
    QRandomGenerator random(seed);
    auto gauss = [&random]() {
        // Box-Muller turns two uniform numbers into a normal one. generateDouble() can return 0,
        // whose logarithm is infinite; the floor of 1e-12 avoids that and limits a sample to about
        // 7.4 sigma.
        const double u = std::max(1e-12, random.generateDouble());
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * random.generateDouble());
    };
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] =
                qRgb(clampByte(qRed(p) + sigma * gauss()), clampByte(qGreen(p) + sigma * gauss()),
                     clampByte(qBlue(p) + sigma * gauss()));
        }
    }
    return {out, in.map};
}

// Separable Gaussian blur, the edges repeated.
Copy blurred(const Copy &in, double sigma)
{
    // The kernel is cut at three sigma, beyond which the weights are negligible: sigma 1 gives 7
    // weights and sigma 1.5 gives 11.
    const int radius = int(std::ceil(3 * sigma));
    QList<double> kernel;
    double total = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel.append(std::exp(-i * i / (2 * sigma * sigma)));
        total += kernel.last();
    }
    // The weights are made to sum to 1, so a plain white or plain ink area keeps its level.
    // Unscaled, the weights for sigma 1 add up to about 2.5 and would burn the picture out.
    for (double &k : kernel)
        k /= total;
    QImage src = rgb(in.image);
    const int w = src.width(), h = src.height();
    // The first pass blurs along rows and the second along columns of the first's result. For
    // sigma 1 this takes 7 + 7 samples a pixel in place of the 49 of a square kernel, with the
    // same outcome but for rounding.
    for (int pass = 0; pass < 2; ++pass) {
        QImage dst(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            auto *out = reinterpret_cast<QRgb *>(dst.scanLine(y));
            for (int x = 0; x < w; ++x) {
                double r = 0, g = 0, b = 0;
                for (int i = -radius; i <= radius; ++i) {
                    const int sx = pass == 0 ? std::clamp(x + i, 0, w - 1) : x;
                    const int sy = pass == 1 ? std::clamp(y + i, 0, h - 1) : y;
                    const QRgb p = reinterpret_cast<const QRgb *>(src.constScanLine(sy))[sx];
                    const double k = kernel.at(i + radius);
                    r += k * qRed(p);
                    g += k * qGreen(p);
                    b += k * qBlue(p);
                }
                out[x] = qRgb(clampByte(r), clampByte(g), clampByte(b));
            }
        }
        // The second pass must read what the first wrote. The first cannot write into its own
        // source, since neighbouring pixels still need the unblurred values.
        src = dst;
    }
    return {src, in.map};
}

// Encodes to memory and decodes again, so the picture carries the compression's artefacts while
// its size, and with it the map, stays the same. The buffer has to be open before the image can be
// saved into it.
Copy jpeg(const Copy &in, int quality)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    in.image.save(&buffer, "JPG", quality);
    return {QImage::fromData(buffer.data(), "JPG"), in.map};
}

// Printed on coloured paper: every channel darkened by the paper's.
Copy onPaper(const Copy &in, const QColor &paper)
{
    QImage out = rgb(in.image);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // White takes the paper's own colour and ink darkens in proportion: on paper of level
            // 200, 255 becomes 200 and 30 becomes 23, as the division drops the fraction.
            line[x] = qRgb(qRed(p) * paper.red() / 255, qGreen(p) * paper.green() / 255,
                           qBlue(p) * paper.blue() / 255);
        }
    }
    return {out, in.map};
}

// Turns a row name of builtInForm_data into a copy. The names must agree to the letter, because
// one that matches no branch falls through to the poor scan at the end; the row "poor scan" is
// reached that way.
Copy degraded(const QString &name, const Copy &form)
{
    if (name == QStringLiteral("as shipped"))
        return form;
    if (name == QStringLiteral("rotated 0.5°"))
        return rotated(form, 0.5);
    // Turned the other way from the 0.5° and 3° rows, so both directions are covered although the
    // row's name gives only the amount.
    if (name == QStringLiteral("rotated 1°"))
        return rotated(form, -1.0);
    if (name == QStringLiteral("rotated 3°"))
        return rotated(form, 3.0);
    // Enlarged first and turned afterwards, so the white margin added by the turn is 30 pixels of
    // the larger copy.
    if (name == QStringLiteral("rotated -3° at 150 dpi"))
        return rotated(scaled(form, 150.0 / 96), -3.0);
    if (name == QStringLiteral("noise σ 16"))
        return noisy(form, 16, 7);
    if (name == QStringLiteral("blur σ 1"))
        return blurred(form, 1.0);
    if (name == QStringLiteral("150 dpi"))
        return scaled(form, 150.0 / 96);
    if (name == QStringLiteral("300 dpi"))
        return scaled(form, 300.0 / 96);
    if (name == QStringLiteral("JPEG quality 40"))
        return jpeg(form, 40);
    if (name == QStringLiteral("grey paper"))
        return onPaper(form, QColor(200, 200, 200));
    if (name == QStringLiteral("tinted paper"))
        return onPaper(form, QColor(255, 228, 190));
    // All at once, as a poor 300 dpi scan.
    Copy scan = scaled(form, 300.0 / 96);
    // Each step works on the result of the one before, and the map gathers the enlargement and the
    // turn. Later steps change only levels, so the expected boxes depend on these first two alone.
    scan = rotated(scan, 0.7);
    scan = blurred(scan, 1.5);
    scan = onPaper(scan, QColor(245, 240, 225));
    // The grain comes after the blur, which would otherwise average most of it away, and before
    // the JPEG step, which then has to encode it.
    scan = noisy(scan, 10, 11);
    return jpeg(scan, 60);
}

// --- Marks of handling ------------------------------------------------------------------

// Every pixel's channels multiplied by those of `ink`, as far as `weight` says (0 to 1).
Copy inked(const Copy &in, const QColor &ink, const std::function<double(int, int)> &weight)
{
    QImage out = rgb(in.image);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const double w = weight(x, y);
            if (w <= 0)
                continue;
            // At weight 1 this multiplies the level by ink/255, at weight 0 it leaves it alone.
            // White under a channel of 150 at weight 0.35 becomes 255 − 0.35 × 105 = 218.
            // Multiplying, rather than painting over, keeps the form's lines darker than the stain
            // around them.
            auto mix = [w](int c, int k) { return clampByte(c * (1 - w * (255 - k) / 255.0)); };
            const QRgb p = line[x];
            line[x] = qRgb(mix(qRed(p), ink.red()), mix(qGreen(p), ink.green()),
                           mix(qBlue(p), ink.blue()));
        }
    }
    return {out, in.map};
}

// A band where the paper shone under the scanner: every level lifted towards white.
Copy lightened(const Copy &in, const QRect &band, double amount)
{
    QImage out = rgb(in.image);
    // QRect's bottom and right are inclusive, hence the <=. The band must lie within the image,
    // because the loop writes to the rows and columns it names without clipping them.
    for (int y = band.top(); y <= band.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = band.left(); x <= band.right(); ++x) {
            const QRgb p = line[x];
            // Moves a level part of the way to 255: ink of 30 at 0.55 becomes 30 + 225 × 0.55 =
            // 154, while white stays white. The contrast of the lines drops but they stay in
            // place.
            auto lift = [amount](int c) { return clampByte(c + (255 - c) * amount); };
            line[x] = qRgb(lift(qRed(p)), lift(qGreen(p)), lift(qBlue(p)));
        }
    }
    return {out, in.map};
}

// Draws one named mark on the form without moving a pixel, so boxes found on the result can be
// compared directly with those of the clean form. A name that matches no branch gives the coffee
// ring, which is how throughLife asks for it.
Copy marked(const QString &name, const Copy &form)
{
    const int w = form.image.width(), h = form.image.height();
    const QColor crease(217, 217, 217); // 85 % grey
    if (name == QStringLiteral("crease down"))
        return inked(form, crease, [w](int x, int) { return x == w / 2 ? 1.0 : 0.0; });
    if (name == QStringLiteral("creases across")) {
        return inked(form, crease,
                     [h](int, int y) { return y == h / 3 || y == 2 * h / 3 ? 1.0 : 0.0; });
    }
    // Covers 80 columns, from w/2 − 40 to w/2 + 39. The widths of these bands and the creases'
    // single pixel are fixed in pixels, not scaled with the picture.
    if (name == QStringLiteral("highlight band down"))
        return lightened(form, QRect(w / 2 - 40, 0, 80, h), 0.55);
    if (name == QStringLiteral("highlight band across"))
        return lightened(form, QRect(0, h / 3 - 30, w, 60), 0.55);
    // A coffee ring of light ink, darker at its rim, over boxes of the identity.
    const QPointF centre(300, 150);
    // Within 100 pixels of the centre the ink acts at 0.35, from there to 110 at full strength,
    // and outside not at all. The half pixels measure from the middle of each pixel.
    return inked(form, QColor(225, 195, 150), [centre](int x, int y) {
        const double r = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
        if (r > 110)
            return 0.0;
        return r > 100 ? 1.0 : 0.35;
    });
}

// --- Drawn fixtures ---------------------------------------------------------------------

const QColor kFixtureInk(30, 40, 90);

// Frames drawn pixel by pixel, with what the detector should find in them.
struct Drawing
{
    QImage image;
    // Filled by the same code that paints the frames, so the expected boxes follow from what was
    // drawn and need no separate record.
    QList<TruthBox> boxes;
};

// A frame whose lines cover `outer`, `width` pixels thick.
void frame(QPainter &p, const QRect &outer, int width)
{
    p.fillRect(QRect(outer.left(), outer.top(), outer.width(), width), kFixtureInk);
    p.fillRect(QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width), kFixtureInk);
    p.fillRect(QRect(outer.left(), outer.top(), width, outer.height()), kFixtureInk);
    p.fillRect(QRect(outer.right() - width + 1, outer.top(), width, outer.height()), kFixtureInk);
}

// Converts drawing coordinates to the truth's: QRectF(outer) has exclusive right and bottom edges,
// and each divider's column moves to its centre. With the default line width of 0 the thickness is
// not checked.
TruthBox truthOf(const QRect &outer, const QString &name, int lineWidth = 0,
                 const QList<int> &dividers = {})
{
    TruthBox box{QRectF(outer), {}, name, lineWidth};
    for (int x : dividers)
        box.dividers.append(x + 0.5);
    return box;
}

// A row of adjacent square cells sharing their 1-pixel dividers, as for a number.
TruthBox numberComb(QPainter &p, int left, int top, int cells, const QString &name)
{
    constexpr int cellWidth = 18, height = 25;
    // The extra pixel is the closing line. Thirteen cells from column 20 make a box 235 wide, over
    // columns 20 to 254, with twelve dividers from 38 to 236; the outer sides are not counted as
    // dividers.
    const QRect outer(left, top, cells * cellWidth + 1, height);
    frame(p, outer, 1);
    QList<int> dividers;
    for (int k = 1; k < cells; ++k) {
        dividers.append(left + k * cellWidth);
        p.fillRect(QRect(dividers.last(), top, 1, height), kFixtureInk);
    }
    return truthOf(outer, name, 1, dividers);
}

Drawing drawing(const QString &name)
{
    Drawing d{QImage(520, 360, QImage::Format_RGB32), {}};
    d.image.fill(Qt::white);
    QPainter p(&d.image);
    if (name == QStringLiteral("line widths 1 to 4")) {
        for (int w = 1; w <= 4; ++w) {
            const QRect outer(20 + (w - 1) * 120, 40, 90 + w, 40 + w);
            frame(p, outer, w);
            d.boxes.append(truthOf(outer, QStringLiteral("width %1").arg(w), w));
        }
    } else if (name == QStringLiteral("number combs")) {
        // A social-security number: thirteen cells, then the two of its key.
        d.boxes.append(numberComb(p, 20, 40, 13, QStringLiteral("number")));
        // Starts at column 274, leaving 19 white columns after the number's last line at 254, so
        // the two combs must be reported as separate boxes.
        d.boxes.append(numberComb(p, 20 + 13 * 18 + 20, 40, 2, QStringLiteral("key")));
        d.boxes.append(numberComb(p, 20, 120, 8, QStringLiteral("date")));
    } else if (name == QStringLiteral("comb of ticks")) {
        const QRect outer(30, 60, 161, 27);
        frame(p, outer, 1);
        QList<int> ticks;
        // Seven ticks at columns 50 to 170 cut the frame into eight cells of 20 pixels. Each is 10
        // pixels high and stands on the bottom line, so it does not cross the box, yet it is
        // expected as a divider all the same.
        for (int k = 1; k <= 7; ++k) {
            ticks.append(outer.left() + 20 * k);
            p.fillRect(QRect(ticks.last(), outer.bottom() - 10, 1, 10), kFixtureInk);
        }
        d.boxes.append(truthOf(outer, QStringLiteral("ticks"), 1, ticks));
    } else if (name == QStringLiteral("table")) {
        // Three columns, two rows, the lines shared: six boxes, no comb.
        for (int y : {30, 60, 90})
            p.fillRect(QRect(20, y, 301, 1), kFixtureInk);
        for (int x : {20, 120, 220, 320})
            p.fillRect(QRect(x, 30, 1, 61), kFixtureInk);
        // Neighbouring cells overlap by the line they share: the first covers columns 20 to 120
        // and the second 120 to 220. Every cell is expected as a full box with its own four lines.
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column)
                d.boxes.append(truthOf(QRect(20 + 100 * column, 30 + 30 * row, 101, 31),
                                       QStringLiteral("cell %1,%2").arg(row).arg(column)));
        }
    } else if (name == QStringLiteral("frame around boxes")) {
        const QRect outer(20, 20, 330, 150), left(40, 60, 120, 26), right(190, 60, 120, 26);
        for (const QRect &r : {outer, left, right})
            frame(p, r, 1);
        d.boxes = {truthOf(outer, QStringLiteral("frame")), truthOf(left, QStringLiteral("left")),
                   truthOf(right, QStringLiteral("right"))};
    } else if (name == QStringLiteral("bars and bold letters")) {
        // Nothing here is a box: a heading bar and a tag with white letters, bold titles.
        p.fillRect(QRect(20, 20, 460, 18), kFixtureInk);
        // No box is added to the list in this branch, so anything the search reports counts as
        // false. Smoothing gives the letters and the tag's rounded corners the grey edge pixels of
        // real print.
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont bold(QStringLiteral("DejaVu Sans"));
        bold.setBold(true);
        bold.setPixelSize(11);
        p.setFont(bold);
        p.setPen(Qt::white);
        p.drawText(QRect(28, 20, 440, 18), Qt::AlignVCenter,
                   QStringLiteral("PERSONNE RECEVANT LES SOINS"));
        p.setPen(Qt::NoPen);
        p.setBrush(kFixtureInk);
        p.drawRoundedRect(QRect(300, 60, 110, 26), 3, 3);
        bold.setPixelSize(15);
        p.setFont(bold);
        p.setPen(Qt::white);
        p.drawText(QRect(300, 60, 110, 26), Qt::AlignCenter, QStringLiteral("MÉDECIN"));
        p.setPen(Qt::black);
        bold.setPixelSize(26);
        p.setFont(bold);
        p.drawText(QPoint(20, 90), QStringLiteral("FEUILLE DE SOINS"));
        bold.setPixelSize(48);
        p.setFont(bold);
        p.drawText(QPoint(20, 170), QStringLiteral("O0DQB8"));
    }
    return d;
}

// An A4 page with thick frames: entries of lines of 1 and 1.5 mm, tick squares of 0.8 mm,
// a thin frame beside them.
Drawing thickFrames(int dpi)
{
    // Rounds millimetres to whole pixels. At 150 dpi the lines of 1, 1.5, 0.8 and 0.3 mm become 6,
    // 9, 5 and 2 pixels. The truth gets the rounded width, so the exact comparison is made with
    // what was really painted.
    const auto mm = [dpi](double v) { return int(std::lround(v * dpi / 25.4)); };
    Drawing d{QImage(mm(210), mm(297), QImage::Format_RGB32), {}};
    d.image.fill(Qt::white);
    QPainter p(&d.image);
    auto add = [&](const QRect &outer, int width, const QString &name) {
        frame(p, outer, width);
        d.boxes.append(truthOf(outer, name, width));
    };
    add(QRect(mm(20), mm(30), mm(80), mm(9)), mm(1), QStringLiteral("entry 1 mm"));
    add(QRect(mm(110), mm(30), mm(70), mm(12)), mm(1.5), QStringLiteral("entry 1.5 mm"));
    add(QRect(mm(20), mm(60), mm(150), mm(40)), mm(1), QStringLiteral("frame 1 mm"));
    add(QRect(mm(30), mm(110), mm(60), mm(7)), mm(0.3), QStringLiteral("entry 0.3 mm"));
    // Little white is left inside these squares: at 150 dpi one measures 22 pixels with lines of
    // 5, which leaves 12. They test that thick lines around a small opening are still read as a
    // frame and not as a solid block.
    for (int k = 0; k < 4; ++k) {
        add(QRect(mm(30 + 20 * k), mm(130), mm(3.7), mm(3.7)), mm(0.8),
            QStringLiteral("tick %1").arg(k));
    }
    add(QRect(mm(120), mm(130), mm(4.5), mm(4.5)), mm(1), QStringLiteral("tick 1 mm"));
    return d;
}

// --- Copies of a form through its life --------------------------------------------------

constexpr double kCopyTolerance = 1.5; // pixels of the copy, for every edge
// The comb form has 10 boxes and the table form 41, so a single miss gives 0.9 or 0.976 and fails.
// For these two drawings the target amounts to finding every box.
constexpr double kCopyFoundTarget = 0.98;

// An A4 page at 96 dots per inch of number combs, a comb of ticks and entries, with their
// captions.
Drawing combForm()
{
    Drawing d{QImage(794, 1123, QImage::Format_RGB32), {}};
    d.image.fill(Qt::white);
    QPainter p(&d.image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(kFixtureInk);
    p.drawText(QPoint(60, 90), QStringLiteral("Numéro d'immatriculation"));
    d.boxes.append(numberComb(p, 60, 100, 13, QStringLiteral("number")));
    d.boxes.append(numberComb(p, 60 + 13 * 18 + 20, 100, 2, QStringLiteral("key")));
    p.drawText(QPoint(60, 170), QStringLiteral("Date de naissance"));
    d.boxes.append(numberComb(p, 60, 180, 8, QStringLiteral("date")));
    d.boxes.append(numberComb(p, 400, 180, 5, QStringLiteral("code")));
    const QRect ticked(60, 260, 161, 27);
    frame(p, ticked, 1);
    QList<int> ticks;
    for (int k = 1; k <= 7; ++k) {
        ticks.append(ticked.left() + 20 * k);
        p.fillRect(QRect(ticks.last(), ticked.bottom() - 10, 1, 10), kFixtureInk);
    }
    d.boxes.append(truthOf(ticked, QStringLiteral("ticks"), 1, ticks));
    // The last entry lies near the foot of the page, far from the centre, where a small error in
    // the measured turn or scale shows up as the largest shift. These entries leave the line width
    // unchecked, unlike the combs.
    for (const QRect &entry :
         {QRect(60, 340, 300, 26), QRect(400, 340, 330, 26), QRect(60, 1000, 680, 60)}) {
        frame(p, entry, 1);
        d.boxes.append(truthOf(entry, QStringLiteral("entry %1,%2").arg(entry.x()).arg(entry.y())));
    }
    p.drawText(QPoint(60, 790), QStringLiteral("Numéro de l'assuré"));
    d.boxes.append(numberComb(p, 60, 800, 13, QStringLiteral("number below")));
    d.boxes.append(numberComb(p, 500, 800, 8, QStringLiteral("date below")));
    return d;
}

// An A4 page at 96 dots per inch of two tables sharing their lines, entries of 1 and 1.5 mm
// lines, a frame of 1 mm around two boxes and tick squares of 0.8 mm.
Drawing tableForm()
{
    Drawing d{QImage(794, 1123, QImage::Format_RGB32), {}};
    d.image.fill(Qt::white);
    QPainter p(&d.image);
    // Draws each shared line once across the whole table and then records one box per cell, with
    // adjacent cells overlapping on their common line. The added pixel closes the last column and
    // row: four columns of 170 from 60 end with a line at 740.
    auto table = [&](int left, int top, int columns, int rows, int width, int height) {
        for (int r = 0; r <= rows; ++r)
            p.fillRect(QRect(left, top + r * height, columns * width + 1, 1), kFixtureInk);
        for (int c = 0; c <= columns; ++c)
            p.fillRect(QRect(left + c * width, top, 1, rows * height + 1), kFixtureInk);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                d.boxes.append(
                    truthOf(QRect(left + c * width, top + r * height, width + 1, height + 1),
                            QStringLiteral("cell %1,%2,%3").arg(top).arg(r).arg(c)));
        }
    };
    table(60, 80, 4, 5, 170, 30);
    table(60, 880, 3, 4, 220, 34);
    auto add = [&](const QRect &outer, int width, const QString &name) {
        frame(p, outer, width);
        d.boxes.append(truthOf(outer, name, width));
    };
    // Widths are given here in pixels of the 96 dpi page: 1 mm is 3.8, drawn as 4, 1.5 mm is 5.7,
    // drawn as 6, and the 0.8 mm of the tick squares is 3.
    add(QRect(60, 300, 300, 34), 4, QStringLiteral("entry 1 mm"));
    add(QRect(420, 300, 260, 45), 6, QStringLiteral("entry 1.5 mm"));
    // Encloses the two boxes added next. All three are expected, so the search must neither drop
    // the outer frame for having boxes inside nor drop the inner ones.
    add(QRect(60, 420, 620, 150), 4, QStringLiteral("frame 1 mm"));
    add(QRect(90, 470, 250, 30), 1, QStringLiteral("left in frame"));
    add(QRect(390, 470, 250, 30), 1, QStringLiteral("right in frame"));
    for (int k = 0; k < 4; ++k)
        add(QRect(90 + 80 * k, 650, 14, 14), 3, QStringLiteral("tick %1").arg(k));
    return d;
}

// The page moved on the scanner's glass by a fraction of a pixel too, the glass larger than
// the page.
Copy shifted(const Copy &in, const QPointF &by)
{
    // The sheet grows to the right and downwards only, so the shift must not be negative. A shift
    // of 37.5 by 21.3 adds 38 columns and 22 rows, enough for the page's far edges to stay on the
    // picture.
    QImage out(in.image.size() + QSize(int(std::ceil(by.x())), int(std::ceil(by.y()))),
               QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A shift of half a pixel spreads a line one pixel wide over two columns at about half
    // strength each, which a move by whole pixels would not do.
    p.translate(by);
    p.drawImage(0, 0, in.image);
    p.end();
    return {out, in.map * QTransform::fromTranslate(by.x(), by.y())};
}

// Photographed a little from below: the top of the page narrower than its foot.
Copy keystoned(const Copy &in, double narrower)
{
    const QRectF page(in.image.rect());
    QPolygonF from(page), to;
    // A polygon made from a rectangle repeats its first point to close itself. quadToQuad needs
    // exactly four points, listed in the same order in both shapes: top left, top right, bottom
    // right, bottom left.
    from.removeLast();
    // The narrowing is shared by both sides: 0.01 of a 794 pixel page brings each top corner in by
    // about 4 pixels, while the foot keeps its full width.
    const double inset = page.width() * narrower / 2;
    to << QPointF(inset, 0) << QPointF(page.width() - inset, 0) << page.bottomRight()
       << page.bottomLeft();
    QTransform tilt;
    QTransform::quadToQuad(from, to, tilt);
    QImage out(in.image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(tilt);
    p.drawImage(0, 0, in.image);
    p.end();
    return {out, in.map * tilt};
}

// A scanner's shadow along the left edge, darkest at the edge.
Copy shadowed(const Copy &in)
{
    // The shadow covers the left eighth of the page and fades evenly: white at the very edge drops
    // to 255 − 0.6 × 145 = 168 and is back to 255 at `reach`.
    const int reach = in.image.width() / 8;
    return inked(in, QColor(110, 110, 110),
                 [reach](int x, int) { return x < reach ? 0.6 * (1 - double(x) / reach) : 0.0; });
}

// Two holes of a punch, dark where the scanner's lid shows through, in the margin of the page
// where no box lies.
Copy punched(const Copy &in, const QList<TruthBox> &boxes)
{
    const double radius = 0.0075 * in.image.height();
    // Tests the hole's bounding square, widened by 2 pixels on each side, against the boxes. The
    // boxes are in coordinates of the undamaged form, so this step has to be given the form itself
    // and not an already moved copy.
    auto clear = [&](const QPointF &centre) {
        const QRectF hole(centre - QPointF(radius + 2, radius + 2),
                          QSizeF(2 * radius + 4, 2 * radius + 4));
        return std::none_of(boxes.cbegin(), boxes.cend(),
                            [&hole](const TruthBox &b) { return b.rect.intersects(hole); });
    };
    QList<QPointF> holes;
    for (double share : {0.3, 0.7}) {
        // Starts at 30 % and 70 % of the height and slides down by one radius at a time until the
        // spot is free of boxes. If none is free before the foot of the page, that hole is left
        // out.
        for (double y = share * in.image.height(); y < in.image.height() - radius; y += radius) {
            const QPointF centre(radius + 6, y);
            if (clear(centre)) {
                holes.append(centre);
                break;
            }
        }
    }
    return inked(in, QColor(40, 40, 40), [holes, radius](int x, int y) {
        for (const QPointF &c : holes) {
            if (std::hypot(x + 0.5 - c.x(), y + 0.5 - c.y()) <= radius)
                return 1.0;
        }
        return 0.0;
    });
}

// Folded in four and opened: two creases and the highlight of one fold.
Copy folded(const Copy &in)
{
    const int w = in.image.width(), h = in.image.height();
    const Copy creased =
        marked(QStringLiteral("creases across"), marked(QStringLiteral("crease down"), in));
    // Applied after the creases, so the band centred on the vertical one fades it as well: a
    // crease level of 217 on white rises to 238.
    return lightened(creased, QRect(w / 2 - w / 20, 0, w / 10, h), 0.55);
}

// Turns the copy part of a row of copiesThroughLife_data into a picture. The names must match
// exactly, since any that is left over comes out as the 600 dpi copy at the end. Only the punched
// copy uses the boxes, to keep its holes clear of them.
Copy throughLife(const QString &name, const Copy &form, const QList<TruthBox> &boxes)
{
    if (name == QStringLiteral("undamaged"))
        return form;
    if (name == QStringLiteral("turned -3°"))
        return rotated(form, -3.0);
    if (name == QStringLiteral("turned -1.5°"))
        return rotated(form, -1.5);
    if (name == QStringLiteral("turned 1°"))
        return rotated(form, 1.0);
    if (name == QStringLiteral("turned 3°"))
        return rotated(form, 3.0);
    if (name == QStringLiteral("scaled 0.5"))
        return scaled(form, 0.5);
    if (name == QStringLiteral("scaled 2"))
        return scaled(form, 2.0);
    if (name == QStringLiteral("shifted"))
        return shifted(form, QPointF(37.5, 21.3));
    if (name == QStringLiteral("keystoned"))
        return keystoned(form, 0.01);
    if (name == QStringLiteral("folded"))
        return folded(form);
    if (name == QStringLiteral("stained"))
        return marked(QStringLiteral("coffee ring"), form);
    if (name == QStringLiteral("shadowed"))
        return shadowed(form);
    if (name == QStringLiteral("punched"))
        return punched(form, boxes);
    if (name == QStringLiteral("JPEG 25"))
        return jpeg(form, 25);
    if (name == QStringLiteral("150 dpi"))
        return scaled(form, 150.0 / 96);
    if (name == QStringLiteral("300 dpi"))
        return scaled(form, 300.0 / 96);
    return scaled(form, 600.0 / 96);
}

// Where a frame lies on a copy that may not keep straight lines parallel: each side at the
// middle of its image.
TruthBox onAnyCopy(const TruthBox &box, const QTransform &map)
{
    // onCopy reads one scale for the whole page out of the matrix, which holds only while parallel
    // lines stay parallel. On the keystoned copy the scale changes from top to foot, so the sides
    // are mapped one by one below.
    if (map.isAffine())
        return onCopy(box, map);
    const QRectF r = box.rect;
    TruthBox moved = box;
    // Each side is placed where its midpoint lands, which gives the upright rectangle lying in the
    // middle of the slanted frame. A left side leaning by 2 pixels is thus at most 1 pixel away
    // from the expected edge at either end.
    const double left = map.map(QPointF(r.left(), r.center().y())).x();
    const double right = map.map(QPointF(r.right(), r.center().y())).x();
    moved.rect = QRectF(QPointF(left, map.map(QPointF(r.center().x(), r.top())).y()),
                        QPointF(right, map.map(QPointF(r.center().x(), r.bottom())).y()));
    moved.dividers.clear();
    for (double x : box.dividers)
        moved.dividers.append(map.map(QPointF(x, r.center().y())).x());
    return moved;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first, if there is one, to fill the rows it is repeated for. The row names also serve as keys
// into degraded, drawing, marked and throughLife.
class TestFormBoxes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void builtInForm_data();
    void builtInForm();
    void scoreHasTeeth();
    void drawnFixtures_data();
    void drawnFixtures();
    void imagesWithoutBoxes();
    void searchIsBounded_data();
    void searchIsBounded();
    void dividersLieWithinTheirBox();
    void marksOfHandling_data();
    void marksOfHandling();
    void thickFramesAreFound_data();
    void thickFramesAreFound();
    void boxesLieWithinThePicture_data();
    void boxesLieWithinThePicture();
    void copiesThroughLife_data();
    void copiesThroughLife();
};

void TestFormBoxes::builtInForm_data()
{
    QTest::addColumn<QString>("copy");
    // Names such as "rotated 0.5°" hold characters outside ASCII, so they are decoded as UTF-8 to
    // compare equal to the literals in degraded.
    for (const char *name :
         {"as shipped", "rotated 0.5°", "rotated 1°", "rotated 3°", "rotated -3° at 150 dpi",
          "noise σ 16", "blur σ 1", "150 dpi", "300 dpi", "JPEG quality 40", "grey paper",
          "tinted paper", "poor scan"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

void TestFormBoxes::builtInForm()
{
    QFETCH(QString, copy);
    const QList<TruthBox> truth = builtInTruth();
    // Stops here when the truth file is missing or cut short, in place of a puzzling score further
    // down.
    QVERIFY(truth.size() > 40);
    const QImage form(
        QStringLiteral(SORELANE_TEST_DATA "/../../resources/feuille_de_soin_medecin.jpg"));
    QVERIFY(!form.isNull());

    const Copy degradedCopy = degraded(copy, {form, QTransform()});
    QList<TruthBox> expected;
    for (const TruthBox &box : truth)
        expected.append(onCopy(box, degradedCopy.map));
    const FormBoxSearch search = searchFormBoxes(degradedCopy.image);
    // Checked before the score, so a search that ran out of time is reported as that and not as a
    // search that misses boxes.
    QCOMPARE(search.end, FormBoxSearchEnd::Complete);
    const Score s = score(expected, search.boxes);
    // Logged before the checks, which leave the function at the first failure; the missed and
    // false boxes are then already on record.
    qInfo("%-16s %4dx%-4d found %d/%d (%.1f %%), false %d/%d (%.1f %%), worst edge %.1f px",
          qPrintable(copy), degradedCopy.image.width(), degradedCopy.image.height(), s.found,
          s.truth, 100 * s.foundShare(), s.falseBoxes, s.detected, 100 * s.falseShare(),
          s.worstEdge);
    for (const QString &m : s.missed)
        qInfo("  missed %s", qPrintable(m));
    for (const QString &e : s.extra)
        qInfo("  false  %s", qPrintable(e));
    // The share leaves room for a few misses: of 41 boxes two may be lost (39/41 = 0.951) but not
    // three (38/41 = 0.927).
    QVERIFY2(s.foundShare() >= kFoundTarget, "too few boxes found");
    QVERIFY2(s.falseShare() <= kFalseTarget, "too many false boxes");
}

// The targets would catch a detector that lost boxes or put them off by more than the
// tolerance.
void TestFormBoxes::scoreHasTeeth()
{
    const QList<TruthBox> truth = builtInTruth();
    QList<FormBox> exact, lost, shifted;
    for (const TruthBox &t : truth) {
        FormBox box;
        // The reverse of edgesOf: the truth's exclusive edges go back to the last pixel inside, so
        // 110.0 becomes column 109, and a divider at 30.5 becomes column 30. An error in either
        // conversion would make the exact list fail to match.
        box.rect = QRect(QPoint(int(t.rect.left()), int(t.rect.top())),
                         QPoint(int(t.rect.right()) - 1, int(t.rect.bottom()) - 1));
        for (double x : t.dividers)
            box.dividers.append(int(x));
        exact.append(box);
        // Leaves out every tenth box. Of 49 boxes four are dropped and 45/49 = 0.918 remains,
        // below the target of 0.95.
        if (exact.size() % 10 != 0)
            lost.append(box);
        // Three pixels is just past the tolerance of 2, so every box must turn from found into
        // both missed and false.
        box.rect.translate(3, 0);
        shifted.append(box);
    }
    QCOMPARE(score(truth, exact).found, int(truth.size()));
    QCOMPARE(score(truth, exact).falseBoxes, 0);
    QVERIFY(score(truth, lost).foundShare() < kFoundTarget);
    QCOMPARE(score(truth, shifted).found, 0);
    QCOMPARE(score(truth, shifted).falseBoxes, int(truth.size()));
}

void TestFormBoxes::drawnFixtures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("scanned");
    for (const char *name : {"line widths 1 to 4", "number combs", "comb of ticks", "table",
                             "frame around boxes", "bars and bold letters"}) {
        QTest::newRow(name) << QString::fromUtf8(name) << false;
        // Each drawing runs twice under different row names, once pixel-exact and once as a scan.
        QTest::addRow("%s, scanned", name) << QString::fromUtf8(name) << true;
    }
}

void TestFormBoxes::drawnFixtures()
{
    QFETCH(QString, name);
    QFETCH(bool, scanned);
    Drawing d = drawing(name);
    if (scanned) {
        // Turned by a degree, grainy, saved as a JPEG; line widths are then approximate.
        const Copy scan = jpeg(noisy(rotated({d.image, QTransform()}, 1.0), 10, 3), 60);
        d.image = scan.image;
        for (TruthBox &box : d.boxes) {
            // The frames are moved by the map the scan gathered; only the turn contributes to it,
            // as grain and JPEG leave positions alone. The line width is then cleared because a
            // turned line no longer has a whole number of pixels.
            box = onCopy(box, scan.map);
            box.lineWidth = 0;
        }
    }
    const QList<FormBox> found = findFormBoxes(d.image);
    const Score s = score(d.boxes, found);
    for (const QString &m : s.missed)
        qInfo("  missed %s", qPrintable(m));
    for (const QString &e : s.extra)
        qInfo("  false  %s", qPrintable(e));
    // Counts are compared instead of shares, so on the drawings not one box may be missing or
    // added. This also covers the drawing without boxes, where both counts must be 0.
    QCOMPARE(s.found, int(d.boxes.size()));
    QCOMPARE(s.falseBoxes, 0);
    for (const FormBox &box : found) {
        // Checks that a box's parts agree with each other. inside() is the outer rectangle less
        // the line width on every side, and cells() gives one cell more than there are dividers,
        // or none for a plain box: a date of 8 cells has 7 dividers.
        QCOMPARE(box.inside(),
                 box.rect.adjusted(box.lineWidth, box.lineWidth, -box.lineWidth, -box.lineWidth));
        const QList<QRect> cells = box.cells();
        QCOMPARE(cells.size(), box.isComb() ? int(box.dividers.size()) + 1 : 0);
        if (box.isComb()) {
            // The cells run from the box's outer left to its outer right, frame lines included,
            // and each one ends on the column of its divider.
            QCOMPARE(cells.first().left(), box.rect.left());
            QCOMPARE(cells.last().right(), box.rect.right());
            for (int i = 0; i < box.dividers.size(); ++i)
                QCOMPARE(cells.at(i).right(), box.dividers.at(i));
        }
    }
}

// Nothing to find, and nothing to trip over.
void TestFormBoxes::imagesWithoutBoxes()
{
    QCOMPARE(findFormBoxes(QImage()).size(), 0);
    QCOMPARE(findFormBoxes(QImage(4, 4, QImage::Format_RGB32)).size(), 0);
    QImage white(600, 800, QImage::Format_RGB32);
    white.fill(Qt::white);
    QCOMPARE(findFormBoxes(white).size(), 0);
    QImage black(300, 200, QImage::Format_RGB32);
    black.fill(Qt::black);
    QCOMPARE(findFormBoxes(black).size(), 0);
    // A transparent picture is seen on white paper; a grey one, or a black and white scan, is
    // read as it is.
    QImage clear(300, 200, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QCOMPARE(findFormBoxes(clear).size(), 0);
    const Drawing d = drawing(QStringLiteral("frame around boxes"));
    // Three boxes: the outer frame and the two inside it.
    QCOMPARE(findFormBoxes(d.image.convertToFormat(QImage::Format_Grayscale8)).size(), 3);
    // ThresholdDither sends each pixel to the nearer of black and white, so the dark ink becomes
    // solid black. A diffusing dither could scatter white pixels along the lines and break them.
    QCOMPARE(
        findFormBoxes(d.image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)).size(), 3);
}

void TestFormBoxes::searchIsBounded_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("budget"); // milliseconds
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<FormBoxSearchEnd>("end");
    // The four rows tell the endings apart: too much to search within the budget, no budget at
    // all, a search called off with time to spare, which must be reported as Cancelled and not
    // TooBusy, and an ordinary complete one.
    QTest::newRow("busy A4 page at 300 dpi") << true << 2000 << false << FormBoxSearchEnd::TooBusy;
    QTest::newRow("form, no time left") << false << 0 << false << FormBoxSearchEnd::TooBusy;
    QTest::newRow("form, called off") << false << 2000 << true << FormBoxSearchEnd::Cancelled;
    QTest::newRow("form") << false << 2000 << false << FormBoxSearchEnd::Complete;
}

// A picture with more strokes than a form gives up within its budget, as does a search out
// of time or called off, whatever the picture.
void TestFormBoxes::searchIsBounded()
{
    QFETCH(bool, busy);
    QFETCH(int, budget);
    QFETCH(bool, cancelled);
    QFETCH(FormBoxSearchEnd, end);
    const QImage picture =
        busy ? BusyPicture(QSize(2480, 3508))
             : QImage(QStringLiteral(SORELANE_TEST_DATA
                                     "/../../resources/feuille_de_soin_medecin.jpg"));
    QVERIFY(!picture.isNull());
    // The limits hold a pointer to this flag, so it has to outlive the search. It is set before
    // the search starts, which makes the cancelled row independent of timing.
    const std::atomic<bool> calledOff(cancelled);
    FormBoxLimits limits;
    limits.budget = std::chrono::milliseconds(budget);
    limits.cancelled = &calledOff;
    QElapsedTimer clock;
    clock.start();
    const FormBoxSearch search = searchFormBoxes(picture, limits);
    // Five times the largest budget. The search may overrun while it finishes a step, and a slow
    // machine gets some slack, but a search that ignores its budget fails.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(search.end, end);
    // A complete search must return the form's boxes, whereas one stopped early on the same form
    // must return none rather than a partial list. For the busy picture only the ending and the
    // time are checked.
    if (end == FormBoxSearchEnd::Complete)
        QVERIFY(search.boxes.size() > 40);
    else if (!busy)
        QVERIFY(search.boxes.isEmpty());
}

// A grainy scan of two frame lines a pixel apart, one beside a narrow box: the box's side is
// measured on the line nearer its inside, and the line beside it gave a divider on the
// frame. Every divider lies inside its box, with a cell of two pixels at least each side.
void TestFormBoxes::dividersLieWithinTheirBox()
{
    // clang-format off
    const char *rows[] = {
        "###########.#####.##",
        "####.###.##.......##",
        "####.###.##.......##",
        "####.###.##.......##",
        "####..##.##.......##",
        "####.###.##.......##",
        "####.###.##..#....#.",
        "####.###.##......###",
        "####.###.##......###",
        "###########...#...##",
        "####.###.##.......##",
        "####.###.##.......##",
        "####.###.##.......##",
        "####.###.##.......##",
        "####.###.##.......##",
        "####.###.##.......##",
        "####.######......###",
        "########.##.......##",
        "####.###.##.......##",
        "########.##.......##",
        "####.###.##..#....##",
        "####.###.##.......##",
        "########.##..#....##",
        "####.###.##.......##",
        "####.###.##.......##",
        "####..##.##.......##",
        "####.###.##.......##",
        "####.###.##.......##",
        "####.######.......##",
        "##.#.###.##.......##",
        "####.###.##.......##",
        "####.###.##.......##",
        "####################",
    };
    // clang-format on
    QImage picture(int(qstrlen(rows[0])), int(std::size(rows)), QImage::Format_Grayscale8);
    // Each character is one pixel, # being black. The width comes from the first string, so all
    // strings must have its length or the loop would read past the end of a shorter one.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.scanLine(y)[x] = rows[y][x] == '#' ? 0 : 255;
    }
    const QList<FormBox> found = findFormBoxes(picture);
    // Without this an empty result would pass, as the loop below would have nothing to check.
    QVERIFY(!found.isEmpty());
    for (const FormBox &box : found) {
        // Walks from the left side through the dividers to the right side, asking for a step of at
        // least 2 each time. This also proves that the dividers are in rising order and distinct:
        // in a box starting at column 8 a first divider at 10 passes and one at 9 fails.
        int previous = box.rect.left();
        for (int x : box.dividers) {
            QVERIFY2(x - previous >= 2,
                     qPrintable(QStringLiteral("divider %1 after %2").arg(x).arg(previous)));
            previous = x;
        }
        QVERIFY2(box.rect.right() - previous >= 2, qPrintable(QString::number(previous)));
    }
}

void TestFormBoxes::marksOfHandling_data()
{
    QTest::addColumn<QString>("mark");
    for (const char *name :
         {"crease down", "creases across", "highlight band down", "highlight band across"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

// A crease, a highlight or a stain on the form neither adds a box nor loses one: the boxes
// are those of the clean form.
void TestFormBoxes::marksOfHandling()
{
    QFETCH(QString, mark);
    const QImage form(
        QStringLiteral(SORELANE_TEST_DATA "/../../resources/feuille_de_soin_medecin.jpg"));
    QVERIFY(!form.isNull());
    // The reference is what the search finds on the clean form, not the recorded truth. A box it
    // misses there is no failure here; the test is about what the mark alone changes.
    const QList<FormBox> clean = findFormBoxes(form);
    QVERIFY(clean.size() > 40);
    const QList<FormBox> found = findFormBoxes(marked(mark, {form, QTransform()}).image);
    QList<bool> used(found.size(), false);
    QStringList missed;
    for (const FormBox &box : clean) {
        int match = -1;
        for (int i = 0; i < found.size() && match < 0; ++i) {
            // Pairs boxes one to one as score() does, but between two search results. The edges
            // may differ by 1.5 pixels and the number of dividers must agree; line widths and the
            // dividers' positions are not compared.
            if (!used.at(i) && edgeError(edgesOf(box), edgesOf(found.at(i))) <= 1.5 &&
                box.dividers.size() == found.at(i).dividers.size())
                match = i;
        }
        if (match < 0)
            missed.append(describe(edgesOf(box)));
        else
            used[match] = true;
    }
    QStringList extra;
    for (int i = 0; i < found.size(); ++i) {
        if (!used.at(i))
            extra.append(describe(edgesOf(found.at(i))));
    }
    qInfo("%-22s %d of %d boxes kept, %d false", qPrintable(mark),
          int(clean.size() - missed.size()), int(clean.size()), int(extra.size()));
    for (const QString &m : std::as_const(missed))
        qInfo("  missed %s", qPrintable(m));
    for (const QString &e : std::as_const(extra))
        qInfo("  false  %s", qPrintable(e));
    // No share is tolerated here: a single box lost or added by the mark fails the row.
    QVERIFY(missed.isEmpty());
    QVERIFY(extra.isEmpty());
}

void TestFormBoxes::thickFramesAreFound_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("150 dpi") << 150;
    QTest::newRow("300 dpi") << 300;
}

// Frames of thick lines are found as thin ones are: the outer edges, their line width.
void TestFormBoxes::thickFramesAreFound()
{
    QFETCH(int, dpi);
    const Drawing d = thickFrames(dpi);
    const QList<FormBox> found = findFormBoxes(d.image);
    const Score s = score(d.boxes, found);
    for (const QString &m : s.missed)
        qInfo("  missed %s", qPrintable(m));
    for (const QString &e : s.extra)
        qInfo("  false  %s", qPrintable(e));
    // A match includes the exact line width here, since thickFrames records one for each frame it
    // draws.
    QCOMPARE(s.found, int(d.boxes.size()));
    QCOMPARE(s.falseBoxes, 0);
}

void TestFormBoxes::boxesLieWithinThePicture_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("minimum"); // boxes found
    // A frame of 2-pixel lines whose fourth side is a thin grey line along the picture's edge.
    QImage edge(64, 64, QImage::Format_Grayscale8);
    // The frame covers columns 20 to 56 from row 30 down, and its sides run to row 63, the last of
    // the picture. Its only bottom is the grey line on that row, one pixel thick against 2 for the
    // others, so insetting or extending by the thicker width could leave the picture.
    edge.fill(255);
    QPainter p(&edge);
    p.fillRect(QRect(20, 30, 37, 2), Qt::black);
    p.fillRect(QRect(20, 30, 2, 34), Qt::black);
    p.fillRect(QRect(55, 30, 2, 34), Qt::black);
    p.fillRect(QRect(0, 63, 64, 1), QColor(100, 100, 100));
    p.end();
    // Turning the picture brings the thin closing side to each of the four edges in turn, so none
    // of them can be handled differently unnoticed.
    for (int turn : {0, 90, 180, 270})
        QTest::newRow(qPrintable(QStringLiteral("edge turned %1").arg(turn)))
            << edge.transformed(QTransform().rotate(turn)) << 1;
    // The smallest picture searched, enlarged as a page scanned at a low resolution.
    QImage dot(8, 8, QImage::Format_Grayscale8);
    dot.fill(255);
    // A single dark pixel in the very corner. The minimum of 0 asks for no box; the row only
    // requires that whatever is reported lies within the picture.
    dot.scanLine(0)[0] = 15;
    QTest::newRow("dot in the corner of 8 x 8 pixels") << dot << 0;
}

// Every box ends at the picture's edge, however thick its other lines, and has an inside.
void TestFormBoxes::boxesLieWithinThePicture()
{
    QFETCH(QImage, picture);
    QFETCH(int, minimum);
    const QList<FormBox> found = findFormBoxes(picture);
    QVERIFY(found.size() >= minimum);
    for (const FormBox &box : found) {
        const QString where = QStringLiteral("%1,%2 %3x%4")
                                  .arg(box.rect.x())
                                  .arg(box.rect.y())
                                  .arg(box.rect.width())
                                  .arg(box.rect.height());
        // The whole rectangle must fit, and its inside must not be empty: a box no wider than its
        // two side lines together would leave nothing to write in.
        QVERIFY2(picture.rect().contains(box.rect), qPrintable(where));
        QVERIFY2(!box.inside().isEmpty(), qPrintable(where));
    }
}

void TestFormBoxes::copiesThroughLife_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("copy");
    for (const char *form : {"built-in form", "comb form", "table form"}) {
        for (const char *copy :
             {"undamaged", "turned -3°", "turned -1.5°", "turned 1°", "turned 3°", "scaled 0.5",
              "scaled 2", "shifted", "keystoned", "folded", "stained", "shadowed", "punched",
              "JPEG 25", "150 dpi", "300 dpi", "600 dpi"})
            QTest::addRow("%s, %s", form, copy)
                << QString::fromUtf8(form) << QString::fromUtf8(copy);
    }
}

// A form as a practice's copies show it: nearly every box found within a pixel and a half,
// and no box where a field lies that is not that field's box.
void TestFormBoxes::copiesThroughLife()
{
    QFETCH(QString, form);
    QFETCH(QString, copy);
    Drawing d;
    if (form == QStringLiteral("built-in form")) {
        d.image = QImage(
            QStringLiteral(SORELANE_TEST_DATA "/../../resources/feuille_de_soin_medecin.jpg"));
        d.boxes = builtInTruth();
    } else {
        d = form == QStringLiteral("comb form") ? combForm() : tableForm();
    }
    QVERIFY(!d.image.isNull());
    // The comb form has exactly 10 boxes. For the built-in form this also catches a truth file
    // that could not be read.
    QVERIFY(d.boxes.size() >= 10);
    const Copy c = throughLife(copy, {d.image, QTransform()}, d.boxes);
    QList<TruthBox> expected;
    for (const TruthBox &box : std::as_const(d.boxes)) {
        expected.append(onAnyCopy(box, c.map));
        // A line width is measured to the pixel on the drawing only.
        if (copy != QStringLiteral("undamaged"))
            expected.last().lineWidth = 0;
    }
    const FormBoxSearch search = searchFormBoxes(c.image);
    QCOMPARE(search.end, FormBoxSearchEnd::Complete);
    const Score s = score(expected, search.boxes, kCopyTolerance);
    // A box not of the form over a field's box would take the field.
    QStringList overFields;
    for (const FormBox &found : search.boxes) {
        // Any expected box may answer here, even one already paired by score(). A second report of
        // a true box therefore counts among the false boxes but not as lying over a field.
        if (std::any_of(expected.cbegin(), expected.cend(),
                        [&found](const TruthBox &t) { return matches(t, found, kCopyTolerance); }))
            continue;
        const QRectF r = edgesOf(found);
        for (const TruthBox &t : std::as_const(expected)) {
            const QRectF common = r & t.rect;
            // The overlap is measured against the false box's own area: one of 100 x 40 counts
            // from 1000 shared square pixels. A small false box inside a large field is thus
            // caught, however little of the field it covers. Rectangles that do not meet share an
            // area of 0.
            if (common.width() * common.height() >= 0.25 * r.width() * r.height()) {
                overFields.append(describe(r) + QStringLiteral(" over ") + t.name);
                // One field is enough, so a false box lying over several is counted once.
                break;
            }
        }
    }
    qInfo("%-26s %4dx%-4d found %d/%d, worst edge %.1f px, false %d (%d over a field)",
          qPrintable(form + QStringLiteral(", ") + copy), c.image.width(), c.image.height(),
          s.found, s.truth, s.worstEdge, s.falseBoxes, int(overFields.size()));
    for (const QString &m : s.missed)
        qInfo("  missed %s", qPrintable(m));
    for (const QString &o : std::as_const(overFields))
        qInfo("  false  %s", qPrintable(o));
    // The copies the search does not read well yet, and why.
    static const QHash<QString, const char *> notYet = {
        {QStringLiteral("built-in form, turned -3°"), "a turned dashed frame loses a corner"},
        {QStringLiteral("built-in form, turned -1.5°"), "a turned dashed frame loses a corner"},
        {QStringLiteral("built-in form, turned 1°"), "a turned dashed frame loses a corner"},
        {QStringLiteral("built-in form, turned 3°"),
         "turned dashed frames lose a corner; a false box over an entry"},
        {QStringLiteral("built-in form, scaled 0.5"),
         "dashed frames and a small date box lost at half size"},
        {QStringLiteral("built-in form, JPEG 25"), "a dashed frame broken by the artefacts"},
        {QStringLiteral("built-in form, 600 dpi"), "two entries lost past 300 dpi"},
        {QStringLiteral("comb form, turned -3°"),
         "thin lines turned by 3° break into steps that do not join, so the turn is not seen"},
        {QStringLiteral("comb form, turned 3°"),
         "thin lines turned by 3° break into steps that do not join, so the turn is not seen"},
        {QStringLiteral("table form, turned -3°"),
         "thin lines turned by 3° break into steps that do not join, so the turn is not seen"},
        {QStringLiteral("table form, turned 1°"), "a turned tick square of thick lines lost"},
        {QStringLiteral("table form, turned 3°"),
         "thin lines turned by 3° break into steps that do not join, so the turn is not seen"},
        {QStringLiteral("table form, scaled 0.5"), "tick squares of thick lines lost at half size"},
        {QStringLiteral("table form, keystoned"), "the frame of 1.5 mm lines lost"},
        {QStringLiteral("table form, folded"), "a frame of 1 mm lines lost under a crease"},
        {QStringLiteral("table form, 150 dpi"), "the frame of 1.5 mm lines lost"},
    };
    // Decoded as UTF-8 because the tags of the turned copies contain a degree sign, which must
    // compare equal to the keys above.
    const QString row = QString::fromUtf8(QTest::currentDataTag());
    // Applies to the next check only, so it has to stay directly before the final one. A listed
    // row that fails is reported as expected, while a listed row that passes counts as a failure;
    // its entry must be removed once the search reads that copy.
    if (notYet.contains(row))
        QEXPECT_FAIL("", notYet.value(row), Abort);
    // False boxes elsewhere on the page are logged but do not fail the row; only those over a
    // field do.
    QVERIFY2(s.foundShare() >= kCopyFoundTarget && overFields.isEmpty(),
             "too few boxes found, or a false box over a field");
}

// Drawing text into an image needs fonts, and those need an application object, which this macro
// creates before the tests run.
QTEST_MAIN(TestFormBoxes)
#include "tst_sheet_formboxes.moc"
