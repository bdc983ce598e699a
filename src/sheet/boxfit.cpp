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
    const int wanted = resizable ? boxLength : std::min(fieldLength, boxLength);
    return overlap > 0 && 2 * overlap >= wanted;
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
        const double share = double(common) / double(area(field) + area(inside) - common);
        if (share > bestShare) {
            bestShare = share;
            fit.box = i;
        }
    }
    if (fit.box < 0)
        return fit;
    const QRect &inside = insides.at(fit.box);
    const QRect target = inside.adjusted(clearance, clearance, -clearance, -clearance);
    const QPoint centred = centredOnBox(field.size(), inside, clearance);
    QRect rect = field;
    if (wide) {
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
    fit.rect = rect;
    return fit;
}
