#pragma once

#include <QWidget>

class AutomatePanel;
class ImageCalibrationPanel;
class LayoutStore;
class QListWidget;
class QTimer;
class ScreenPanel;
class StampCommands;
class StampPanel;
struct PartContext;

// The presentation window "Présentation": the calibration of the image panel (offset and
// size), the picture at its own size, the Automate mode that fills an empty patient name
// from the clipboard, the stamp's text, list, angle and visibility, the main window's
// vertical offset, and the save of the whole configuration. It acts on the main window,
// its owner. Each of its panels is a class of its own; the window keeps its settings.
class OptionsWindow : public QWidget
{
    Q_OBJECT

public:
    // A tool window of the main window; the settings are loaded here, after the layout load
    // of `layout`. The stamp's angle goes through `stamp`; Automate runs on `automateTimer`.
    OptionsWindow(const PartContext &context, LayoutStore *layout, StampCommands *stamp,
                  QTimer *automateTimer);

    QListWidget *stampList() const;

    void INI_GETExecute();
    // Throws Error when a file cannot be written.
    void INI_SAVEExecute();

    void btn_SaveClick();
    void btn_SaveMouseMove();
    void EditNoteExit();
    // The tick of the main window's timer while Automate is on.
    void automateTick();
    // The program ends: what must not be lost is written, and the close handler, which
    // does not run then, is kept from running.
    void programEnds();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    const PartContext &m_context;
    LayoutStore *m_layout;
    ImageCalibrationPanel *m_image = nullptr;
    AutomatePanel *m_automate = nullptr;
    StampPanel *m_stamp = nullptr;
    ScreenPanel *m_screen = nullptr;
    bool m_programEnding = false;
};
