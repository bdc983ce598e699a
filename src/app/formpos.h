#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <functional>

class QObject;
class QWidget;

// A window's position and size in a settings file: section the executable's base name, key
// the window's objectName, value "left:top:width:height" of its frame, the window manager's
// decorations included, as the Windows program kept them. An empty file name means the
// program settings file.
void Form_SavePos(QWidget *window, const QString &file = QString());
// The whole frame is kept inside the screen's available area (without its panels), also
// when the window is not framed yet: the place is then given again once it is. Nothing
// stored keeps the window's place and the size of its inside. Throws Error, leaving the
// window as it was, when a stored part is not an integer.
void Form_LoadPos(QWidget *window, const QString &file = QString());

// Brings the whole frame of the window inside the screen's available area and below each of
// the places of `keepClear` (screen rectangles) that it would cover.
void FitFrameToScreen(QWidget *window, const QList<QRect> &keepClear = {});

// Runs `then` once the window has its place: at once, or, while a place waits for the
// window's frame, when it has been given; never once `context` is gone.
void WhenPlaced(QWidget *window, QObject *context, const std::function<void()> &then);

// Resizes `window` so that its height with the frame is `height` (never below 0).
void SetOuterHeight(QWidget *window, int height);
