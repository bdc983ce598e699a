/*
 * Fits the sheet's fields to the boxes found in the form image when the user asks for it. A choice
 * made before the boxes are known is only remembered; their arrival resumes it, and a new picture
 * drops it. The run weighs a plan that fits each field where it lies against one that first
 * carries the whole layout, hands the changes of the chosen one to the placement undo as one step,
 * then reports. The waiting flag and the application's override cursor change together.
 */
#include "app/placement/autoplacement.h"

#include "app/commands.h"
#include "app/dialogs/dialogs.h"
#include "app/placement/detectedboxes.h"
#include "app/placement/placeablefields.h"
#include "app/placement/placement.h"
#include "app/placement/placementundo.h"
#include "document/sheetdocument.h"
#include "sheet/autosizelabel.h"
#include "sheet/formregistration.h"
#include "sheet/mrcontrol.h"
#include "sheet/sheet.h"
#include "sheet/stamplabel.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

namespace {

constexpr Command kCommand = Command::PLACER_CADRES;

} // namespace

// `context` is kept by reference and the two parts as plain pointers, so they must stay valid as
// long as the command can be chosen.
AutoPlacement::AutoPlacement(const PartContext &context, Placement *placement, DetectedBoxes *boxes)
    : QObject(context.window), m_context(context), m_placement(placement), m_boxes(boxes)
{
    setObjectName(QStringLiteral("AutoPlacement"));
    context.bindGuarded(kCommand, [this] { placeOnBoxes(); });
    connect(context.commands->get(Command::mnu_VERROU), &QAction::toggled, this,
            &AutoPlacement::updateEntry);
    connect(boxes, &DetectedBoxes::found, this, &AutoPlacement::boxesFound);
    // Chosen on the picture that was shown: another one brings its own layout.
    connect(boxes, &DetectedBoxes::pictureReplaced, this, &AutoPlacement::stopWaiting);
    updateEntry();
}

AutoPlacement::~AutoPlacement()
{
    // The override cursor belongs to the whole application: without this, a window closed during
    // the wait would leave it busy.
    stopWaiting();
}

void AutoPlacement::updateEntry()
{
    // Reads the document rather than the signal's argument, so the constructor can make the same
    // call for the starting state.
    m_context.commands->get(kCommand)->setEnabled(
        !m_context.sheet->document()->viewOptions().locked);
}

QString AutoPlacement::summary(const PlacementPlan &tally)
{
    QString text;
    // The order of the tests matters. With placed 0, alreadyPlaced 3 and one name in withoutBox,
    // the last branch is reached, since saying that all the fields were on their boxes would be
    // untrue.
    if (tally.placed == 1)
        text = QStringLiteral("1 champ placé sur son cadre.");
    else if (tally.placed > 1)
        text = QStringLiteral("%1 champs placés sur leur cadre.").arg(tally.placed);
    else if (tally.alreadyPlaced == 0)
        text = QStringLiteral("Aucun champ n'a été placé sur un cadre.");
    else if (tally.withoutBox.isEmpty() && tally.tooSmall.isEmpty())
        text = QStringLiteral("Tous les champs étaient déjà sur leur cadre.");
    else
        text =
            QStringLiteral("Aucun champ n'a été déplacé : ceux qui ont un cadre y étaient déjà.");
    const auto list = [&text](const QStringList &names, const QString &one, const QString &many) {
        if (!names.isEmpty())
            text += QStringLiteral("\n\n") + (names.size() == 1 ? one : many) +
                    names.join(QStringLiteral(", "));
    };
    list(tally.withoutBox, QStringLiteral("Sans cadre, laissé à sa place : "),
         QStringLiteral("Sans cadre, laissés à leur place : "));
    list(tally.tooSmall, QStringLiteral("Cadre trop petit, laissé à sa place : "),
         QStringLiteral("Cadres trop petits, laissés à leur place : "));
    return text;
}

void AutoPlacement::placeOnBoxes()
{
    // Ready also covers a search that gave up and an empty picture; place() tells these cases
    // apart.
    if (m_boxes->isReady()) {
        place();
        return;
    }
    // Override cursors stack and stopWaiting() takes off one, so a second choice must not push
    // another.
    if (m_waiting)
        return;
    m_waiting = true;
    // The window still answers: the arrow with the hourglass.
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

void AutoPlacement::stopWaiting()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    QApplication::restoreOverrideCursor();
}

void AutoPlacement::boxesFound()
{
    if (!m_waiting)
        return;
    // Ended before placing, so that the busy cursor does not stay over the message that place()
    // shows.
    stopWaiting();
    // The fields may have been locked meanwhile.
    if (m_context.commands->get(kCommand)->isEnabled())
        m_context.guarded(QString(), [this] { place(); });
}

void AutoPlacement::place()
{
    // Tested before the list is read: a search that gave up may still hold some boxes, and a
    // partial set is not used.
    if (m_boxes->isTooBusy()) {
        m_context.dialogs->information(
            QStringLiteral("L'image du formulaire est trop chargée pour que ses cadres y soient "
                           "trouvés : les champs restent à leur place."));
        return;
    }
    const QList<PanelBox> boxes = m_boxes->panelBoxes();
    if (boxes.isEmpty()) {
        m_context.dialogs->information(
            QStringLiteral("Aucun cadre n'a été trouvé dans l'image du formulaire : les champs "
                           "restent à leur place."));
        return;
    }
    // Both lists keep the order of `boxes`: whole pixels for the two plans, floating point for the
    // registration.
    QList<QRect> insides;
    QList<QRectF> areas;
    for (const PanelBox &box : boxes) {
        insides.append(box.inside);
        areas.append(QRectF(box.inside));
    }

    const QList<QWidget *> fields = PlaceableFields(m_context.sheet, m_placement);
    // The plan to beat, and the one applied when carrying the layout brings nothing more.
    const PlacementPlan inPlace = planInPlace(fields, insides);
    QList<LayoutField> layout;
    QRectF extent;
    for (QWidget *field : fields) {
        layout.append({QRectF(field->geometry()), ResizableDirections(field)});
        extent |= QRectF(field->geometry());
    }
    // The fields themselves tell where the boxes of the former picture were: a layout placed
    // once lies on them, and it outlives the picture, a restart and the box search.
    const FormRegistration registration = registerLayout(layout, areas);
    // An identity map would move nothing, so the plan in place already covers it.
    if (registration.found && !registration.map.isIdentity()) {
        // The two labels go in apart from the fields, and only when they exist and are attached to
        // the gestures.
        QList<QWidget *> others;
        for (QWidget *label : {static_cast<QWidget *>(m_context.sheet->note()),
                               static_cast<QWidget *>(m_context.sheet->oriente())}) {
            if (label && m_placement->mrControl()->isAttached(label))
                others.append(label);
        }
        const PlacementPlan carried = planCarried(fields, others, insides, registration.map);
        // Strictly more: if both plans put 12 fields on boxes, the layout is not carried and the
        // fields are fitted where they lie.
        if (carried.onBoxes() > inPlace.onBoxes()) {
            m_context.placementUndo->apply(QStringLiteral("Placer les champs sur les cadres"),
                                           carried.changes);
            m_context.dialogs->information(
                realignedSummary(carried, registration.map, extent.center()));
            return;
        }
    }
    m_context.placementUndo->apply(QStringLiteral("Placer les champs sur les cadres"),
                                   inPlace.changes);
    m_context.dialogs->information(summary(inPlace));
}
