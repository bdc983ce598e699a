/*
 * An undoable step that gives named items their geometry from before or after, through a function
 * supplied by the caller, and can absorb the steps that continue it.
 */
#include "app/placement/geometrycommand.h"

#include <algorithm>

namespace {

// Every command that may merge shares one id; the key tells which ones really do.
constexpr int kMergeId = 0x504c4143;

} // namespace

GeometryCommand::GeometryCommand(const QString &text, const QList<GeometryChange> &changes,
                                 PlaceByName place, const QString &key, bool continues)
    : QUndoCommand(text), m_changes(changes), m_place(std::move(place)), m_key(key),
      m_continues(continues)
{
}

void GeometryCommand::apply(bool after) const
{
    for (const GeometryChange &change : m_changes)
        m_place(change.name, after ? change.after : change.before);
}

void GeometryCommand::undo()
{
    apply(false);
}

void GeometryCommand::redo()
{
    apply(true);
}

int GeometryCommand::id() const
{
    // With -1, QUndoStack does not try to merge the command.
    return m_key.isEmpty() ? -1 : kMergeId;
}

bool GeometryCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const GeometryCommand *>(other);
    if (!next->m_continues || next->m_key != m_key)
        return false;
    // The first `before` is kept: a field moved from x 10 to 11, then from 11 to 12, becomes one
    // change from 10 to 12, undone in one go.
    for (const GeometryChange &change : next->m_changes) {
        auto same = std::find_if(m_changes.begin(), m_changes.end(),
                                 [&](const GeometryChange &c) { return c.name == change.name; });
        if (same != m_changes.end())
            same->after = change.after;
        else
            m_changes.append(change);
    }
    return true;
}
