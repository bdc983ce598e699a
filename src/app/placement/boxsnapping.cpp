/*
 * Corrects each step of a mouse move or resize so that the field settles on a box of the form. The
 * gestures pass the proposed rectangle to the function installed here and get back the same one or
 * a snapped one. The boxes are mapped anew at each step, so the panel's present size counts.
 */
#include "app/placement/boxsnapping.h"

#include "app/placement/boxoutline.h"
#include "app/placement/detectedboxes.h"
#include "sheet/boxsnap.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/mrcontrol.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

BoxSnapping::BoxSnapping(const PartContext &context, MRControl *mr, DetectedBoxes *boxes)
    : QObject(context.window), m_context(context), m_mr(mr), m_boxes(boxes),
      m_outline(new BoxOutline(context.panel, QColor(0, 110, 255), 1))
{
    setObjectName(QStringLiteral("BoxSnapping"));
    m_outline->setObjectName(QStringLiteral("SnapOutline"));
    mr->setStepAdjust(
        [this](QWidget *control, const QRect &geometry, Qt::Edges moving,
               Qt::KeyboardModifiers keys) { return adjust(control, geometry, moving, keys); });
    auto ended = [this] { m_outline->hide(); };
    connect(mr, &MRControl::afterMoveCtrl, this, ended);
    connect(mr, &MRControl::afterResizeCtrl, this, ended);
}

// The installed function captures this object, so it is taken out here unless the gestures are
// already gone.
BoxSnapping::~BoxSnapping()
{
    // The gestures outlive the parts of the window.
    if (m_mr)
        m_mr->setStepAdjust(nullptr);
}

bool BoxSnapping::snaps(const QWidget *control) const
{
    // Being in the sheet's lists decides, not the class alone.
    const Sheet *sheet = m_context.sheet;
    return sheet->edits().contains(qobject_cast<const SheetEdit *>(control)) ||
           sheet->dateEdits().contains(qobject_cast<const DateEdit *>(control));
}

QRect BoxSnapping::adjust(QWidget *control, const QRect &geometry, Qt::Edges moving,
                          Qt::KeyboardModifiers keys)
{
    // The boxes are in panel coordinates, so a control with another parent cannot be compared with
    // them.
    if (keys.testFlag(Qt::AltModifier) || !snaps(control) || m_context.panel->image()->isHidden() ||
        control->parentWidget() != m_context.panel) {
        m_outline->hide();
        return geometry;
    }
    const QList<PanelBox> boxes = m_boxes->panelBoxes();
    QList<QRect> insides;
    insides.reserve(boxes.size());
    for (const PanelBox &box : boxes)
        insides.append(box.inside);
    // A tick's X stands in the middle of its field, and its square is smaller than the
    // field: an edge laid flush would put the X off the square.
    const auto *edit = qobject_cast<const SheetEdit *>(control);
    // Only a step moving all four edges counts; a tick field being resized snaps by its edges.
    const bool tickMoved = edit && edit->isTickField() &&
                           moving == (Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    const BoxSnap snap =
        tickMoved ? snapCentreToBoxes(geometry, insides) : snapToBoxes(geometry, moving, insides);
    // Also the case while the search runs, the list then being empty.
    if (snap.box < 0) {
        m_outline->hide();
        return geometry;
    }
    // The index found in `insides` holds for `boxes`, as both have the same order.
    m_outline->showAround(boxes.at(snap.box).outer);
    return snap.rect;
}
