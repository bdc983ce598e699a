/*
 * Places a field in the box it matches best among a list of box insides. fitIntoBox() drops the
 * boxes it overlaps too little, takes the best share of common area, joins the neighbours the
 * field also covers, then stretches or centres the field in each direction. A result that would
 * squeeze the field too much is refused.
 */
#include "sheet/boxfit.h"

#include <algorithm>

namespace {

qint64 area(const QRect &r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// Whether two spans overlap enough along one direction for the field to lie on the box.
bool overlapsEnough(int fieldLow, int fieldLength, int boxLow, int boxLength, bool resizable)
{
    const int overlap =
        std::min(fieldLow + fieldLength, boxLow + boxLength) - std::max(fieldLow, boxLow);
    // A field of 10 lying wholly in a box of 40 passes when its size is fixed (20 >= 10), but not
    // when resizable (20 < 40).
    const int wanted = resizable ? boxLength : std::min(fieldLength, boxLength);
    return overlap > 0 && 2 * overlap >= wanted;
}

int overlapOf(int lowA, int highA, int lowB, int highB)
{
    // QRect's right and bottom edges are inclusive, hence the 1: 0 to 9 and 5 to 14 share 5.
    return std::min(highA, highB) - std::max(lowA, lowB) + 1;
}

// Whether `box` lies on the line of `group`, beside it and apart from it by kAdjacentGap at
// most, and under the field over half of its width.
bool joins(const QRect &box, const QRect &group, const QRect &field)
{
    // A box starting at 12 after a group ending at 9 leaves a gap of 2. Overlapping ones give a
    // negative gap.
    const int gap = box.left() > group.right() ? box.left() - group.right() - 1
                                               : group.left() - box.right() - 1;
    if (gap < 0 || gap > kAdjacentGap)
        return false;
    const int shared = overlapOf(box.top(), box.bottom(), group.top(), group.bottom());
    if (2 * shared < std::max(box.height(), group.height()))
        return false;
    return 2 * overlapOf(box.left(), box.right(), field.left(), field.right()) > box.width();
}

// The inside at `first` with the boxes of its line the field covers, joined.
QRect joinedInside(int first, const QList<QRect> &insides, const QRect &field)
{
    QRect group = insides.at(first);
    // Each joined box may bring another within reach, whatever the list's order. Once joined it
    // overlaps the group, so joins() refuses it and the loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (const QRect &box : insides) {
            if (joins(box, group, field)) {
                group |= box;
                grew = true;
            }
        }
    }
    return group;
}

// Whether `fitted` keeps enough of `length`.
bool keepsEnough(int fitted, int length)
{
    return 100 * qint64(fitted) >= qint64(100 - kMaxSqueezePercent) * length;
}

} // namespace

QPoint centredOnBox(const QSize &field, const QRect &inside, int clearance)
{
    const QRect target = inside.adjusted(clearance, clearance, -clearance, -clearance);
    return QPoint(target.left() + (target.width() - field.width()) / 2,
                  target.top() + (target.height() - field.height()) / 2);
}

BoxFit fitIntoBox(const QRect &field, const QList<QRect> &insides, Qt::Orientations resizable,
                  int clearance)
{
    const bool wide = resizable & Qt::Horizontal, tall = resizable & Qt::Vertical;
    BoxFit fit{-1, field};
    double bestShare = 0;
    for (int i = 0; i < insides.size(); ++i) {
        const QRect &inside = insides.at(i);
        if (!overlapsEnough(field.left(), field.width(), inside.left(), inside.width(), wide) ||
            !overlapsEnough(field.top(), field.height(), inside.top(), inside.height(), tall))
            continue;
        const qint64 common = area(field & inside);
        // Common area over the union: areas of 100 and 200 sharing 50 score 50 / 250 = 0.2. On a
        // tie the earlier box stays.
        const double share = double(common) / double(area(field) + area(inside) - common);
        if (share > bestShare) {
            bestShare = share;
            fit.box = i;
        }
    }
    if (fit.box < 0)
        return fit;
    const QRect inside = joinedInside(fit.box, insides, field);
    const QRect target = inside.adjusted(clearance, clearance, -clearance, -clearance);
    const QPoint centred = centredOnBox(field.size(), inside, clearance);
    QRect rect = field;
    if (wide) {
        // setLeft() leaves the right edge in place and so changes the width, which must be set
        // after it.
        rect.setLeft(target.left());
        rect.setWidth(target.width());
    } else {
        rect.moveLeft(centred.x());
    }
    if (tall) {
        rect.setTop(target.top());
        rect.setHeight(target.height());
    } else {
        rect.moveTop(centred.y());
    }
    // On refusal fit.box still names the box, while fit.rect stays the field as given.
    if (!keepsEnough(rect.width(), field.width()) || !keepsEnough(rect.height(), field.height())) {
        fit.tooSmall = true;
        return fit;
    }
    fit.rect = rect;
    return fit;
}
