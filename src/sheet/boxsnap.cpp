#include "sheet/boxsnap.h"

#include "sheet/boxfit.h"

#include <cstdlib>
#include <limits>

namespace {

// The nearest snap of one axis to one box: how far the rectangle's edges must go.
struct AxisSnap
{
    bool found = false;
    int shift = 0;    // to add to the snapped edge (or to both edges of a move)
    bool low = false; // the left (top) edge snapped, else the right (bottom) one
    // An axis without a snap counts as infinitely far, so it loses to a found one. Add two
    // distances only when both are found, or the sum overflows.
    int distance() const { return found ? std::abs(shift) : std::numeric_limits<int>::max(); }
};

AxisSnap axisSnap(int low, int high, int boxLow, int boxHigh, bool lowMoves, bool highMoves,
                  int reach)
{
    AxisSnap best;
    auto consider = [&](int shift, bool isLow) {
        // With reach 4, edges 10 and 50 against a box from 12 to 53 give shifts 2 and 3, and the
        // low edge wins with 2. On a tie the low edge also wins, as it is tried first.
        if (std::abs(shift) <= reach && (!best.found || std::abs(shift) < std::abs(best.shift)))
            best = {true, shift, isLow};
    };
    if (lowMoves)
        consider(boxLow - low, true);
    if (highMoves)
        consider(boxHigh - high, false);
    return best;
}

QRect applied(QRect rect, const AxisSnap &x, const AxisSnap &y, bool moveX, bool moveY)
{
    if (x.found) {
        if (moveX)
            rect.translate(x.shift, 0);
        else if (x.low)
            rect.setLeft(rect.left() + x.shift);
        else
            rect.setRight(rect.right() + x.shift);
    }
    if (y.found) {
        if (moveY)
            rect.translate(0, y.shift);
        else if (y.low)
            rect.setTop(rect.top() + y.shift);
        else
            rect.setBottom(rect.bottom() + y.shift);
    }
    return rect;
}

} // namespace

BoxSnap snapToBoxes(const QRect &rect, Qt::Edges moving, const QList<QRect> &insides, int reach)
{
    const bool left = moving & Qt::LeftEdge, right = moving & Qt::RightEdge;
    const bool top = moving & Qt::TopEdge, bottom = moving & Qt::BottomEdge;
    // Both edges of an axis moving is a move along it: the size stays.
    const bool moveX = left && right, moveY = top && bottom;
    const QRect near = rect.adjusted(-reach, -reach, reach, reach);

    int bestBoth = -1, bothDistance = std::numeric_limits<int>::max();
    int bestX = -1, bestY = -1;
    AxisSnap both[2], onlyX, onlyY;
    for (int i = 0; i < insides.size(); ++i) {
        // Where fitIntoBox puts the edges of a field in that box.
        const QRect box =
            insides.at(i).adjusted(kBoxClearance, kBoxClearance, -kBoxClearance, -kBoxClearance);
        if (!near.intersects(insides.at(i)))
            continue;
        const AxisSnap x =
            axisSnap(rect.left(), rect.right(), box.left(), box.right(), left, right, reach);
        const AxisSnap y =
            axisSnap(rect.top(), rect.bottom(), box.top(), box.bottom(), top, bottom, reach);
        if (x.found && y.found && x.distance() + y.distance() < bothDistance) {
            bestBoth = i;
            bothDistance = x.distance() + y.distance();
            both[0] = x;
            both[1] = y;
        }
        if (x.distance() < onlyX.distance()) {
            onlyX = x;
            bestX = i;
        }
        if (y.distance() < onlyY.distance()) {
            onlyY = y;
            bestY = i;
        }
    }
    if (bestBoth >= 0)
        return {applied(rect, both[0], both[1], moveX, moveY), bestBoth};
    if (bestX < 0 && bestY < 0)
        return {rect, -1};
    const int box = onlyX.distance() <= onlyY.distance() ? bestX : bestY;
    return {applied(rect, onlyX, onlyY, moveX, moveY), box};
}

BoxSnap snapCentreToBoxes(const QRect &rect, const QList<QRect> &insides, int reach)
{
    const QPoint centre = rect.center();
    // A box larger than that is an entry box or a frame: centring on it would be a jump.
    const QSize largest = rect.size() + QSize(2 * reach, 2 * reach);
    BoxSnap best{rect, -1};
    int bestShift = std::numeric_limits<int>::max();
    for (int i = 0; i < insides.size(); ++i) {
        const QRect &box = insides.at(i);
        if (box.width() > largest.width() || box.height() > largest.height() ||
            !box.adjusted(-reach, -reach, reach, reach).contains(centre))
            continue;
        const QPoint place = centredOnBox(rect.size(), box);
        const int shift = (place - rect.topLeft()).manhattanLength();
        if (shift < bestShift) {
            bestShift = shift;
            best = {QRect(place, rect.size()), i};
        }
    }
    return best;
}
