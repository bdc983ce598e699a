#pragma once

#include <QIcon>
#include <QString>

// The program's own command icons (resources/icons, drawn by tools/draw_icons.cpp):
// "presentation", "print", "save", "open", "help", "close". They are not asked of the
// desktop's icon theme, whose search is slow on a machine without a full theme.
QIcon CommandIcon(const QString &name);
