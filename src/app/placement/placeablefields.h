// Which fields the placing commands move, and in which directions they may resize them.
#pragma once

#include <QList>
#include <Qt>

class Placement;
class Sheet;
class QWidget;

// The text, tick and free text fields and the date editors, in the window's order, that
// can be moved now (attached to the move-and-resize gestures and not locked).
QList<QWidget *> PlaceableFields(const Sheet *sheet, const Placement *placement);
bool IsPlaceable(const QWidget *field, const Sheet *sheet, const Placement *placement);

// A text field may take its box's width and height, a date editor its width (its height
// follows its font), a tick field neither (it is centred on its square).
Qt::Orientations ResizableDirections(const QWidget *field);
