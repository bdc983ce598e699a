#pragma once

#include <QString>

class QWidget;

// A window's position and size in a settings file: section the executable's base name, key
// the window's objectName, value "left:top:width:height". An empty file name means the
// program settings file.
void Form_SavePos(QWidget *window, const QString &file = QString());
// Kept inside the primary screen's work area. Throws Error, leaving the window as it was,
// when a stored part is not an integer.
void Form_LoadPos(QWidget *window, const QString &file = QString());

// Resizes `window` so that its height with the frame is `height` (never below 0).
void SetOuterHeight(QWidget *window, int height);
