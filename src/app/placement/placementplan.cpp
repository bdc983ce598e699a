/*
 * Works out where fields should go without moving a widget. fitEach() takes each field's
 * rectangle, as it stands or carried by a transform, has it fitted into a box, sorts the outcome
 * into the plan's counts and name lists, and adds the old and new rectangles to its changes.
 * planInPlace() and planCarried() both run it, the latter also carrying elements that have no box.
 * realignedSummary() then puts a plan and its transform into a French sentence.
 */
#include "app/placement/placementplan.h"

#include "app/placement/placeablefields.h"
#include "sheet/boxfit.h"
#include "sheet/formregistration.h"

#include <QLocale>
#include <QWidget>
#include <QtMath>

#include <cmath>

namespace {

constexpr double kMillimetresPerPixel = 25.4 / 96; // the sheet prints at 96 pixels an inch

// `rect` carried by `map`, its size and centre rounded; in the directions it may not be
// resized it keeps its size exactly.
QRect carriedRect(const QRect &rect, Qt::Orientations sized, const QTransform &map)
{
    // The size is settled first, since the corner is worked back from the centre with it. A fixed
    // width of 15 whose centre lands at x = 100 gives a left edge of 92.5, rounded to 93.
    const QRectF to = carried({QRectF(rect), sized}, map);
    const int width = sized & Qt::Horizontal ? int(std::lround(to.width())) : rect.width();
    const int height = sized & Qt::Vertical ? int(std::lround(to.height())) : rect.height();
    return QRect(int(std::lround(to.center().x() - width / 2.0)),
                 int(std::lround(to.center().y() - height / 2.0)), width, height);
}

// A null `map` means the fields are fitted from where they stand.
void fitEach(PlacementPlan &plan, const QList<QWidget *> &fields, const QList<QRect> &insides,
             const QTransform *map)
{
    for (QWidget *field : fields) {
        const Qt::Orientations sized = ResizableDirections(field);
        const QRect from = map ? carriedRect(field->geometry(), sized, *map) : field->geometry();
        const BoxFit fit = fitIntoBox(from, insides, sized);
        // The order matters: each field falls into one of the four groups, and having no box is
        // tested first. "Already placed" compares with the present geometry, not with the carried
        // rectangle.
        if (fit.box < 0)
            plan.withoutBox.append(field->objectName());
        else if (fit.tooSmall)
            plan.tooSmall.append(field->objectName());
        else if (fit.rect == field->geometry())
            ++plan.alreadyPlaced;
        else
            ++plan.placed;
        // Kept apart from the counting, because a field without a box, or with one too small, may
        // still have been carried and then needs its change too.
        if (fit.rect != field->geometry())
            plan.changes.append({field->objectName(), field->geometry(), fit.rect});
    }
}

QString number(double value, int decimals)
{
    return QLocale(QLocale::French, QLocale::France).toString(value, 'f', decimals);
}

// "décalé de 12 mm vers la droite et de 8 mm vers le haut", "tourné de 1,5° dans le sens
// horaire", "à 75 %": what the transform did, its negligible parts left out.
QStringList described(const QTransform &map, const QPointF &centre)
{
    QStringList parts;
    // Under a turn or a change of scale each point shifts differently, so the shift is told for
    // `centre` alone. 45 pixels make 11.9 mm, told as 12; one pixel makes 0.26 mm, rounds to 0 and
    // is left out.
    const QPointF shift = (map.map(centre) - centre) * kMillimetresPerPixel;
    QStringList shifts;
    if (std::lround(shift.x()) != 0)
        shifts.append(QStringLiteral("%1 mm %2")
                          .arg(std::abs(std::lround(shift.x())))
                          .arg(shift.x() > 0 ? QStringLiteral("vers la droite")
                                             : QStringLiteral("vers la gauche")));
    if (std::lround(shift.y()) != 0)
        shifts.append(QStringLiteral("%1 mm %2")
                          .arg(std::abs(std::lround(shift.y())))
                          .arg(shift.y() > 0 ? QStringLiteral("vers le bas")
                                             : QStringLiteral("vers le haut")));
    if (!shifts.isEmpty())
        parts.append(QStringLiteral("décalé de ") + shifts.join(QStringLiteral(" et de ")));
    // Down the screen, a positive angle turns clockwise.
    const double degrees = qRadiansToDegrees(std::atan2(map.m12(), map.m11()));
    // A smaller angle would be printed as 0,0 with one decimal.
    if (std::abs(degrees) >= 0.05)
        parts.append(
            QStringLiteral("tourné de %1° dans le sens %2")
                .arg(number(std::abs(degrees), 1))
                .arg(degrees > 0 ? QStringLiteral("horaire") : QStringLiteral("antihoraire")));
    // The length of what a unit step across, and below a unit step down, becomes: a turn does not
    // affect it. With m11 = 0.75 and m12 = 0 the result is 75.
    const long across = std::lround(100 * std::hypot(map.m11(), map.m12()));
    const long down = std::lround(100 * std::hypot(map.m21(), map.m22()));
    // Equal scales of 100 are not mentioned; 100 and 98 are both told, as the form was then
    // stretched.
    if (across == down && across != 100)
        parts.append(QStringLiteral("à %1 %").arg(across));
    else if (across != down)
        parts.append(QStringLiteral("à %1 % en largeur et %2 % en hauteur").arg(across).arg(down));
    return parts;
}

} // namespace

PlacementPlan planInPlace(const QList<QWidget *> &fields, const QList<QRect> &insides)
{
    PlacementPlan plan;
    fitEach(plan, fields, insides, nullptr);
    return plan;
}

PlacementPlan planCarried(const QList<QWidget *> &fields, const QList<QWidget *> &others,
                          const QList<QRect> &insides, const QTransform &map)
{
    PlacementPlan plan;
    fitEach(plan, fields, insides, &map);
    for (QWidget *other : others) {
        // Empty directions keep the size, so these move by their centres. They enter `changes` but
        // not the counts, and the summary does not mention them.
        const QRect to = carriedRect(other->geometry(), {}, map);
        if (to != other->geometry())
            plan.changes.append({other->objectName(), other->geometry(), to});
    }
    return plan;
}

QString realignedSummary(const PlacementPlan &plan, const QTransform &map, const QPointF &centre)
{
    const QStringList how = described(map, centre);
    QString text = QStringLiteral("Le formulaire a été recalé sur l'image");
    // A transform whose parts are all negligible leaves no empty brackets.
    if (!how.isEmpty())
        text += QStringLiteral(" (") + how.join(QStringLiteral(", ")) + QLatin1Char(')');
    // Fields that were already on their boxes count here too. Zero takes the plural form.
    text += plan.onBoxes() == 1
                ? QStringLiteral(" : 1 champ placé sur son cadre")
                : QStringLiteral(" : %1 champs placés sur leur cadre").arg(plan.onBoxes());
    // Adds nothing for an empty list, and picks the wording by the number of names.
    const auto list = [&text](const QStringList &names, const QString &one, const QString &many) {
        if (!names.isEmpty())
            text += QStringLiteral(" ; ") + (names.size() == 1 ? one : many) +
                    names.join(QStringLiteral(", "));
    };
    list(plan.withoutBox, QStringLiteral("sans cadre, déplacé avec le formulaire : "),
         QStringLiteral("sans cadre, déplacés avec le formulaire : "));
    list(plan.tooSmall, QStringLiteral("cadre trop petit, déplacé avec le formulaire : "),
         QStringLiteral("cadres trop petits, déplacés avec le formulaire : "));
    return text + QLatin1Char('.');
}
