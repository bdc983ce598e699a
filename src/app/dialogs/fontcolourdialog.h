#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// The font dialog of the program: Qt's font choice, with the effects, and, when asked, the
// font's colour among the sixteen colours of a Windows font dialog. Its Apply button does
// nothing, as it never did.
namespace FontColourDialog {
bool choose(QWidget *parent, const QString &title, QFont &font, QColor *colour);
}
