#pragma once

class HistoryWindow;
class OptionsWindow;
class QMainWindow;

// Keeps the tool windows inside the screen's available area and off the main window's title,
// menu and tool bars, which they would hide on a small screen; the shortcuts window also off
// the presentation window when that shows, as their design places are. Done once the main
// window has its own place. Either tool window may be null.
void KeepToolWindowsClear(QMainWindow *window, OptionsWindow *options, HistoryWindow *history);
