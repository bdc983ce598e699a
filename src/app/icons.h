#pragma once

#include <QIcon>
#include <QString>

// The program's own icons, in its resources. They are not asked of the desktop's icon
// theme, whose search is slow on a machine without a full theme, and they are read as
// the PNG files they are: a picture read without its format named makes Qt load every
// image plug-in to ask each whether it reads the format.

// The command icons (resources/icons, drawn by tools/draw_icons.cpp): "presentation",
// "print", "save", "open", "help", "close".
QIcon CommandIcon(const QString &name);
// The window icon.
QIcon ProgramIcon();
