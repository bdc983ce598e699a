#pragma once

#include <QMargins>

class QWidget;

// The margins the window manager will put around `window` when it frames it, asked before the
// window is first shown, so that it is mapped at its final place and size instead of being
// placed again, and drawn again, once framed. Null when not known: another window system, a
// window manager that does not tell, or no answer within a moment.
QMargins Window_ExpectedFrameMargins(QWidget *window);
