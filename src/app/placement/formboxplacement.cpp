#include "app/placement/formboxplacement.h"

#include "app/placement/autoplacement.h"
#include "app/placement/boxsnapping.h"
#include "app/placement/detectedboxes.h"
#include "app/placement/keyboardplacement.h"
#include "app/placement/placement.h"
#include "app/placement/placementundo.h"
#include "sheet/imagepanel.h"

FormBoxPlacement::FormBoxPlacement(const PartContext &context, Placement *placement)
    : QObject(context.window)
{
    setObjectName(QStringLiteral("FormBoxPlacement"));
    m_boxes = new DetectedBoxes(context.panel->image(), this, context.start);
    m_snapping = new BoxSnapping(context, placement->mrControl(), m_boxes);
    m_auto = new AutoPlacement(context, placement, m_boxes);
    m_keyboard = new KeyboardPlacement(context, placement);
    // Another form image brings its own layout: nothing done before can be undone on it,
    // and the caption is rewritten for it.
    connect(m_boxes, &DetectedBoxes::pictureReplaced, this, [&context, this] {
        m_keyboard->stop();
        context.placementUndo->clear();
    });
}
