// One step of placing that can be undone: places and sizes of fields, by field name.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QUndoCommand>

#include <functional>

struct GeometryChange
{
    QString name; // the field's (or the image panel's) object name
    QRect before;
    QRect after;
};

// Puts what bears a name in its place at the moment the step is undone or redone: a free
// text field taken off and put back again is another widget of the same name.
using PlaceByName = std::function<void(const QString &name, const QRect &rect)>;

class GeometryCommand : public QUndoCommand
{
public:
    // `key` groups the steps that may run into one (the same field nudged with a key held
    // down); `continues` says this one carries on the step before it of the same key.
    GeometryCommand(const QString &text, const QList<GeometryChange> &changes, PlaceByName place,
                    const QString &key = QString(), bool continues = false);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    const QList<GeometryChange> &changes() const { return m_changes; }
    const QString &key() const { return m_key; }

private:
    void apply(bool after) const;

    QList<GeometryChange> m_changes;
    PlaceByName m_place;
    QString m_key;
    bool m_continues;
};
