/*
 * Keeps the undo stack of placing and the one route by which a step puts things in place. Mouse
 * drags, apply() and recordPanel() end in record(), which pushes a GeometryCommand; an added free
 * text field has a command of its own. place() finds its target by name and updates the document
 * and the widget, both for apply() and for the pushed commands. m_lastKey and m_lastIndex remember
 * the latest step, so that record() can tell whether a new one carries it on. While the fields are
 * locked, undo() and redo() do nothing.
 */
#include "app/placement/placementundo.h"

#include "app/commands.h"
#include "app/dialogs/dialogs.h"
#include "app/placement/freefieldcommand.h"
#include "document/sheetdocument.h"
#include "sheet/imagepanel.h"
#include "sheet/mrcontrol.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QAction>
#include <QUndoStack>

namespace {

constexpr Command kUndo = Command::ANNULER_PLACEMENT;
constexpr Command kRedo = Command::RETABLIR_PLACEMENT;

// Changes of the same calibration box closer than this are one step.
constexpr qint64 kPanelStepMs = 1000;

} // namespace

// The stack is a child of this object, so its commands, which call back into place(), do not
// outlive it.
PlacementUndo::PlacementUndo(const PartContext &context)
    : QObject(context.window), m_context(context), m_stack(new QUndoStack(this))
{
    setObjectName(QStringLiteral("PlacementUndo"));
    m_stack->setObjectName(QStringLiteral("PlacementUndoStack"));
    Commands *commands = context.commands;
    commands->bind(kUndo, [this] { undo(); });
    commands->bind(kRedo, [this] { redo(); });
    connect(m_stack, &QUndoStack::indexChanged, this, &PlacementUndo::updateEntries);
    connect(commands->get(Command::mnu_VERROU), &QAction::toggled, this,
            &PlacementUndo::updateEntries);
    updateEntries();
}

bool PlacementUndo::isLocked() const
{
    return m_context.sheet->document()->viewOptions().locked;
}

void PlacementUndo::updateEntries()
{
    m_context.commands->get(kUndo)->setEnabled(!isLocked() && m_stack->canUndo());
    m_context.commands->get(kRedo)->setEnabled(!isLocked() && m_stack->canRedo());
}

// The document first: its change moves the widget, even one never shown.
void PlacementUndo::place(const QString &name, const QRect &rect) const
{
    SheetDocument *doc = m_context.sheet->document();
    if (name == m_context.panel->objectName()) {
        // The whole presentation is read, changed in one member and written back, so its other
        // settings are kept; the stamp below is treated the same way.
        Presentation presentation = doc->presentation();
        presentation.panel = rect;
        doc->setPresentation(presentation);
    } else if (doc->field(name)) {
        doc->setRect(name, rect);
    } else if (name == FieldName(FieldId::NOTE)) {
        StampState stamp = doc->stamp();
        stamp.rect = rect;
        doc->setStamp(stamp);
    }
    // A widget moved behind the document's back still goes where the step puts it.
    QWidget *widget =
        name == m_context.panel->objectName() ? m_context.panel : m_context.sheet->field(name);
    // Skipped when the document's change has already moved the widget, or when no widget bears the
    // name.
    if (widget && widget->geometry() != rect)
        widget->setGeometry(rect);
}

// Pairs the signals around a gesture: the first stores the geometry, the last compares with it.
// `ignored` is a control whose gestures leave no step.
void PlacementUndo::trackDrags(MRControl *mr, const QWidget *ignored)
{
    auto start = [this, ignored](QWidget *control) {
        if (control != ignored)
            m_dragStart.insert(control, control->geometry());
    };
    auto end = [this](QWidget *control) {
        // Nothing is stored for the ignored control, nor for a drag during which clear() was
        // called.
        const auto found = m_dragStart.constFind(control);
        if (found == m_dragStart.constEnd())
            return;
        // Copied before the erase, which makes `found` invalid.
        const QRect before = *found;
        m_dragStart.erase(found);
        // A press released without any change leaves no step.
        if (control->geometry() != before) {
            record(QStringLiteral("Déplacer %1").arg(control->objectName()),
                   {{control->objectName(), before, control->geometry()}});
        }
    };
    connect(mr, &MRControl::beforeMoveCtrl, this, start);
    connect(mr, &MRControl::beforeResizeCtrl, this, start);
    connect(mr, &MRControl::afterMoveCtrl, this, end);
    connect(mr, &MRControl::afterResizeCtrl, this, end);
}

void PlacementUndo::record(const QString &text, const QList<GeometryChange> &changes,
                           const QString &key, bool continues)
{
    // Unchanged entries are dropped, and a step left with none is not pushed: it would undo
    // nothing visible and would throw away the steps waiting to be redone.
    QList<GeometryChange> real;
    for (const GeometryChange &change : changes) {
        if (change.before != change.after)
            real.append(change);
    }
    if (real.isEmpty())
        return;
    // The index must still be where the last step left it. If that was 3 and the user undid one,
    // the index is 2 and the new step stands alone, even with the same key. An empty key does not
    // carry on.
    const bool carriesOn =
        continues && !key.isEmpty() && key == m_lastKey && m_stack->index() == m_lastIndex;
    // Pushing runs the command's redo: the widgets already stand where it puts them.
    m_stack->push(new GeometryCommand(
        text, real, [this](const QString &name, const QRect &rect) { place(name, rect); }, key,
        carriesOn));
    m_lastKey = key;
    // Read after the push, as a merged step leaves the index as it was and an added one raises it.
    m_lastIndex = m_stack->index();
}

void PlacementUndo::apply(const QString &text, const QList<GeometryChange> &changes,
                          const QString &key, bool continues)
{
    // Placed before recording, so that the redo run by the push finds everything where it should
    // be.
    for (const GeometryChange &change : changes)
        place(change.name, change.after);
    record(text, changes, key, continues);
}

void PlacementUndo::recordPanel(const QString &box, const QRect &before, const QRect &after)
{
    // The timer is not valid before the first change, which therefore starts a step. It restarts
    // at each change, so changes at 0, 800 and 1600 ms run into one, as each gap is under a
    // second; another box has another key and starts anew.
    const bool quick = m_lastPanelChange.isValid() && m_lastPanelChange.elapsed() < kPanelStepMs;
    m_lastPanelChange.start();
    record(QStringLiteral("Cadrer l'image"), {{m_context.panel->objectName(), before, after}},
           QStringLiteral("calage:") + box, quick);
}

void PlacementUndo::recordFreeFieldAdded(SheetEdit *field)
{
    m_stack->push(new AddFreeFieldCommand(m_context.sheet, m_context.dialogs, field));
    // With no key remembered, the next keyed change cannot carry on from the adding of a field.
    m_lastKey.clear();
    m_lastIndex = m_stack->index();
}

void PlacementUndo::undo()
{
    if (!m_stack->canUndo() || isLocked())
        return;
    // The command just below the index is the one undo would take back; canUndo() above ensures
    // there is one. The cast gives null for a geometry step, which is undone without asking.
    const auto *add =
        dynamic_cast<const AddFreeFieldCommand *>(m_stack->command(m_stack->index() - 1));
    // Asked before the stack is touched: a refusal leaves the field and the step as they are.
    if (add && !add->typedText().isEmpty() &&
        !m_context.dialogs->confirm(
            QStringLiteral("Annuler le placement retire le champ %1, qui contient « %2 ».\n"
                           "Son texte revient avec lui par « Rétablir le placement ».\n\n"
                           "Retirer le champ ?")
                .arg(add->fieldName(), add->typedText())))
        return;
    m_stack->undo();
}

void PlacementUndo::redo()
{
    if (m_stack->canRedo() && !isLocked())
        m_stack->redo();
}

void PlacementUndo::clear()
{
    m_stack->clear();
    // A drag under way then ends without a step, as its starting place is forgotten.
    m_dragStart.clear();
    m_lastKey.clear();
    // No stack index is negative, so nothing can match it until a new step is recorded.
    m_lastIndex = -1;
}
