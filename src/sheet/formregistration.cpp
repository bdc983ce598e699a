#include "sheet/formregistration.h"

#include <QLineF>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinScale = 0.4;
constexpr double kMaxScale = 2.5;
constexpr double kMaxDegrees = 6.0;
// How far a field's carried centre may lie from its box's, beyond what the box's size
// allows: loose for a hypothesis from two fields, tight once refined.
constexpr double kSeedTolerance = 10.0;
constexpr double kFinalTolerance = 4.0;

double scaleX(const QTransform &t)
{
    return std::hypot(t.m11(), t.m12());
}

double scaleY(const QTransform &t)
{
    return std::hypot(t.m21(), t.m22());
}

bool within(double ratio, double low, double high)
{
    return ratio >= low && ratio <= high;
}

// Where a field's middle lines, across and down, go: as long as the sides of its box there.
QSizeF carriedSize(const QRectF &rect, const QTransform &map)
{
    const QPointF c = rect.center();
    const QPointF across(rect.width() / 2, 0), down(0, rect.height() / 2);
    return QSizeF(QLineF(map.map(c - across), map.map(c + across)).length(),
                  QLineF(map.map(c - down), map.map(c + down)).length());
}

// Whether a box agrees with a field carried to `centre` with `length` along one direction,
// and how far off it lies for its size.
bool agreesAlong(double centre, double length, bool sized, double boxCentre, double boxLength,
                 double tolerance, double *off)
{
    const double distance = std::abs(centre - boxCentre);
    if (sized) {
        if (!within(boxLength / length, 0.67, 1.5) || distance > tolerance + 0.1 * boxLength)
            return false;
    } else if (boxLength > 3 * length || distance > tolerance + boxLength / 2) {
        return false;
    }
    *off += distance / std::max(1.0, boxLength);
    return true;
}

// The box the field carried by `map` lies on, or -1.
int boxOf(const LayoutField &field, const QTransform &map, const QList<QRectF> &insides,
          double tolerance)
{
    const QRectF to = carried(field, map);
    int best = -1;
    double bestOff = 0;
    for (int i = 0; i < insides.size(); ++i) {
        const QRectF &box = insides.at(i);
        double off = 0;
        if (!agreesAlong(to.center().x(), to.width(), field.sized & Qt::Horizontal,
                         box.center().x(), box.width(), tolerance, &off) ||
            !agreesAlong(to.center().y(), to.height(), field.sized & Qt::Vertical, box.center().y(),
                         box.height(), tolerance, &off))
            continue;
        if (best < 0 || off < bestOff) {
            best = i;
            bestOff = off;
        }
    }
    return best;
}

struct Pairs
{
    QList<int> fields;
    QList<int> boxes;
};

Pairs pairsUnder(const QList<LayoutField> &layout, const QTransform &map,
                 const QList<QRectF> &insides, double tolerance)
{
    Pairs pairs;
    for (int i = 0; i < layout.size(); ++i) {
        const int box = boxOf(layout.at(i), map, insides, tolerance);
        if (box >= 0) {
            pairs.fields.append(i);
            pairs.boxes.append(box);
        }
    }
    return pairs;
}

int countUnder(const QList<LayoutField> &layout, const QTransform &map,
               const QList<QRectF> &insides, double tolerance)
{
    int count = 0;
    for (const LayoutField &field : layout)
        count += boxOf(field, map, insides, tolerance) >= 0 ? 1 : 0;
    return count;
}

// Scale and rotation about p1 taking p1 to q1 and p2 to q2.
QTransform similarity(const QPointF &p1, const QPointF &p2, const QPointF &q1, const QPointF &q2)
{
    const QPointF dp = p2 - p1, dq = q2 - q1;
    const double norm = dp.x() * dp.x() + dp.y() * dp.y();
    const double a = (dp.x() * dq.x() + dp.y() * dq.y()) / norm;
    const double b = (dp.x() * dq.y() - dp.y() * dq.x()) / norm;
    return QTransform(a, b, -b, a, q1.x() - (a * p1.x() - b * p1.y()),
                      q1.y() - (b * p1.x() + a * p1.y()));
}

bool plausible(const QTransform &t)
{
    const double sx = scaleX(t), sy = scaleY(t);
    if (!within(sx, kMinScale, kMaxScale) || !within(sy, kMinScale, kMaxScale) ||
        !within(sx / sy, 0.8, 1.25))
        return false;
    const double degrees = qRadiansToDegrees(std::atan2(t.m12(), t.m11()));
    return std::abs(degrees) <= kMaxDegrees;
}

// The least-squares transform taking the fields' centres onto their boxes': affine when
// enough fields spread over the page agree, scale and rotation alone otherwise.
QTransform fitted(const QList<LayoutField> &layout, const QList<QRectF> &insides,
                  const Pairs &pairs, const QTransform &fallback)
{
    const int n = int(pairs.fields.size());
    if (n < 2)
        return fallback;
    QPointF pm, qm;
    for (int k = 0; k < n; ++k) {
        pm += layout.at(pairs.fields.at(k)).rect.center();
        qm += insides.at(pairs.boxes.at(k)).center();
    }
    pm /= n;
    qm /= n;
    double sxx = 0, sxy = 0, syy = 0, xu = 0, yu = 0, xv = 0, yv = 0;
    for (int k = 0; k < n; ++k) {
        const QPointF p = layout.at(pairs.fields.at(k)).rect.center() - pm;
        const QPointF q = insides.at(pairs.boxes.at(k)).center() - qm;
        sxx += p.x() * p.x();
        sxy += p.x() * p.y();
        syy += p.y() * p.y();
        xu += p.x() * q.x();
        yu += p.y() * q.x();
        xv += p.x() * q.y();
        yv += p.y() * q.y();
    }
    const double norm = sxx + syy;
    if (norm <= 0)
        return fallback;
    const double a = (xu + yv) / norm, b = (xv - yu) / norm;
    QTransform best(a, b, -b, a, qm.x() - (a * pm.x() - b * pm.y()),
                    qm.y() - (b * pm.x() + a * pm.y()));
    const double det = sxx * syy - sxy * sxy;
    // Spread enough across and down for unequal scales and a shear to be measured.
    if (n >= 6 && det > 1e-6 * norm * norm) {
        const double m11 = (syy * xu - sxy * yu) / det, m21 = (sxx * yu - sxy * xu) / det;
        const double m12 = (syy * xv - sxy * yv) / det, m22 = (sxx * yv - sxy * xv) / det;
        const QTransform affine(m11, m12, m21, m22, qm.x() - m11 * pm.x() - m21 * pm.y(),
                                qm.y() - m12 * pm.x() - m22 * pm.y());
        if (plausible(affine))
            best = affine;
    }
    return plausible(best) ? best : fallback;
}

double residual(const QList<LayoutField> &layout, const QList<QRectF> &insides, const Pairs &pairs,
                const QTransform &map)
{
    double sum = 0;
    for (int k = 0; k < pairs.fields.size(); ++k) {
        const QPointF off = map.map(layout.at(pairs.fields.at(k)).rect.center()) -
                            insides.at(pairs.boxes.at(k)).center();
        sum += off.x() * off.x() + off.y() * off.y();
    }
    return pairs.fields.isEmpty() ? 0 : std::sqrt(sum / pairs.fields.size());
}

// Solves the n x n system a x = b in place, by elimination with the largest pivot.
bool solve(std::vector<std::vector<double>> &a, std::vector<double> &b)
{
    const std::size_t n = b.size();
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < n; ++row) {
            if (std::abs(a[row][col]) > std::abs(a[pivot][col]))
                pivot = row;
        }
        if (std::abs(a[pivot][col]) < 1e-12)
            return false;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (std::size_t row = 0; row < n; ++row) {
            if (row == col)
                continue;
            const double f = a[row][col] / a[col][col];
            for (std::size_t k = col; k < n; ++k)
                a[row][k] -= f * a[col][k];
            b[row] -= f * b[col];
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        b[i] /= a[i][i];
    return true;
}

// Centred on the points' mean and scaled to a spread of about 1, for a well-conditioned system.
QTransform normalising(const QList<QPointF> &points)
{
    QPointF mean;
    for (const QPointF &p : points)
        mean += p;
    mean /= double(points.size());
    double spread = 0;
    for (const QPointF &p : points)
        spread += QLineF(p, mean).length();
    spread = std::max(1e-9, spread / points.size());
    return QTransform::fromTranslate(-mean.x(), -mean.y()) *
           QTransform::fromScale(1 / spread, 1 / spread);
}

// The least-squares projective transform of the fields' centres onto their boxes': a page
// photographed a little askew, or lying unevenly on the glass. Kept over `affine` only where
// it pays: where it takes the centres nearer their boxes by a third and by a third of a pixel,
// and bends the page by no more than 5 % from head to foot.
QTransform keystoned(const QList<LayoutField> &layout, const QList<QRectF> &insides,
                     const Pairs &pairs, const QTransform &affine)
{
    const int n = int(pairs.fields.size());
    if (n < 8)
        return affine;
    QList<QPointF> from, to;
    for (int k = 0; k < n; ++k) {
        from.append(layout.at(pairs.fields.at(k)).rect.center());
        to.append(insides.at(pairs.boxes.at(k)).center());
    }
    const QTransform np = normalising(from), nq = normalising(to);
    std::vector<std::vector<double>> a(8, std::vector<double>(8, 0));
    std::vector<double> b(8, 0);
    for (int k = 0; k < n; ++k) {
        const QPointF p = np.map(from.at(k)), q = nq.map(to.at(k));
        const double rows[2][9] = {
            {p.x(), p.y(), 1, 0, 0, 0, -q.x() * p.x(), -q.x() * p.y(), q.x()},
            {0, 0, 0, p.x(), p.y(), 1, -q.y() * p.x(), -q.y() * p.y(), q.y()}};
        for (const auto &row : rows) {
            for (int i = 0; i < 8; ++i) {
                for (int j = 0; j < 8; ++j)
                    a[i][j] += row[i] * row[j];
                b[i] += row[i] * row[8];
            }
        }
    }
    if (!solve(a, b))
        return affine;
    const QTransform unit(b[0], b[3], b[6], b[1], b[4], b[7], b[2], b[5], 1);
    const QTransform projective = np * unit * nq.inverted();
    QRectF extent;
    for (const QPointF &p : from)
        extent |= QRectF(p, QSizeF(1, 1));
    // How much the scale changes across the fields, from one corner of theirs to the other.
    const double bend = std::max(std::abs(projective.m13()) * extent.width(),
                                 std::abs(projective.m23()) * extent.height()) /
                        std::max(1e-9, std::abs(projective.m33()));
    const double before = residual(layout, insides, pairs, affine);
    const double after = residual(layout, insides, pairs, projective);
    if (bend > 0.05 || after > before * 2 / 3 || before - after < 1.0 / 3)
        return affine;
    return projective;
}

// From a hypothesis, the fields that agree and the transform they give, until they no longer
// change; then once more with the tight tolerance.
QTransform refined(const QList<LayoutField> &layout, const QList<QRectF> &insides, QTransform map)
{
    QList<int> previous;
    for (int round = 0; round < 8; ++round) {
        const Pairs pairs = pairsUnder(layout, map, insides, kSeedTolerance);
        map = fitted(layout, insides, pairs, map);
        if (pairs.fields == previous)
            break;
        previous = pairs.fields;
    }
    for (int round = 0; round < 3; ++round)
        map = fitted(layout, insides, pairsUnder(layout, map, insides, kFinalTolerance), map);
    for (int round = 0; round < 2; ++round) {
        const Pairs pairs = pairsUnder(layout, map, insides, kFinalTolerance);
        map = keystoned(layout, insides, pairs, fitted(layout, insides, pairs, map));
    }
    return map;
}

// A field sized across, with the boxes its width could match at some scale.
struct Seed
{
    int field;
    QList<int> boxes;
};

QList<Seed> seedsOf(const QList<LayoutField> &layout, const QList<QRectF> &insides)
{
    QList<Seed> seeds;
    for (int i = 0; i < layout.size(); ++i) {
        const LayoutField &field = layout.at(i);
        if (!(field.sized & Qt::Horizontal) || field.rect.width() <= 0 || field.rect.height() <= 0)
            continue;
        Seed seed{i, {}};
        for (int b = 0; b < insides.size(); ++b) {
            const QRectF &box = insides.at(b);
            const double sx = box.width() / field.rect.width();
            if (!within(sx, kMinScale, kMaxScale))
                continue;
            if ((field.sized & Qt::Vertical) &&
                !within(sx / (box.height() / field.rect.height()), 0.7, 1.43))
                continue;
            seed.boxes.append(b);
        }
        if (!seed.boxes.isEmpty())
            seeds.append(seed);
    }
    return seeds;
}

} // namespace

QRectF carried(const LayoutField &field, const QTransform &map)
{
    const QSizeF along = carriedSize(field.rect, map);
    const QSizeF size(field.sized & Qt::Horizontal ? along.width() : field.rect.width(),
                      field.sized & Qt::Vertical ? along.height() : field.rect.height());
    QRectF to(QPointF(), size);
    to.moveCenter(map.map(field.rect.center()));
    return to;
}

FormRegistration registerLayout(const QList<LayoutField> &layout, const QList<QRectF> &insides)
{
    FormRegistration result;
    if (layout.isEmpty() || insides.isEmpty())
        return result;
    QRectF extent;
    for (const LayoutField &field : layout)
        extent |= field.rect;
    // Two fields close together say little of the rotation and the scale.
    const double apart = 0.3 * std::max(extent.width(), extent.height());

    QTransform best;
    int bestCount = countUnder(layout, best, insides, kSeedTolerance);
    const QList<Seed> seeds = seedsOf(layout, insides);
    for (int s = 0; s < seeds.size(); ++s) {
        const Seed &one = seeds.at(s);
        const LayoutField &f1 = layout.at(one.field);
        for (int t = s + 1; t < seeds.size(); ++t) {
            const Seed &two = seeds.at(t);
            const LayoutField &f2 = layout.at(two.field);
            const QPointF p1 = f1.rect.center(), p2 = f2.rect.center();
            const double distance = QLineF(p1, p2).length();
            if (distance < apart)
                continue;
            for (int b1 : one.boxes) {
                const QRectF &box1 = insides.at(b1);
                const double s1 = box1.width() / f1.rect.width();
                for (int b2 : two.boxes) {
                    if (b2 == b1)
                        continue;
                    const QRectF &box2 = insides.at(b2);
                    const double scale = QLineF(box1.center(), box2.center()).length() / distance;
                    // Both boxes must have the width the two fields' distance asks for.
                    if (!within(scale / s1, 0.8, 1.25) ||
                        !within(scale / (box2.width() / f2.rect.width()), 0.8, 1.25))
                        continue;
                    const QTransform map = similarity(p1, p2, box1.center(), box2.center());
                    if (!plausible(map))
                        continue;
                    const int count = countUnder(layout, map, insides, kSeedTolerance);
                    if (count > bestCount) {
                        bestCount = count;
                        best = map;
                    }
                }
            }
        }
    }
    result.map = refined(layout, insides, best);
    result.agreeing = pairsUnder(layout, result.map, insides, kFinalTolerance).fields;
    const int agree = int(result.agreeing.size());
    result.found = agree >= 4 && 3 * agree >= layout.size();
    return result;
}
