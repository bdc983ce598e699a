#pragma once

#include <QColor>
#include <QWidget>

class QGroupBox;
class QSpinBox;

// What the panels of the presentation window share: their colours and their number boxes.

// The boxes take any whole number Qt can place a widget at: beyond it a geometry is cut
// anyway, and six times the screen offset still fits an int.
constexpr int kOptionsLimit = QWIDGETSIZE_MAX;

QColor OptionsLightYellow();

void SetOptionsColours(QWidget *widget, const QColor &base, const QColor &text = QColor());

// A number box filling `box`, named `name`. Its double-click lands in the box's text, whose
// events go to `doubleClickFilter`.
QSpinBox *AddOptionsSpinBox(QGroupBox *box, const char *name, QObject *doubleClickFilter);
