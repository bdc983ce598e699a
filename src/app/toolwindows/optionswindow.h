#pragma once

#include "app/partcontext.h"

#include "app/toolwindows/captionpanel.h"

#include <QPointer>
#include <QWidget>

class LayoutStore;
class LedIndicator;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;
class StampCommands;

// The presentation window "Présentation": the calibration of the image panel (offset and
// size), the picture at its own size, the Automate mode that fills an empty patient name
// from the clipboard, the stamp's text, list, angle and visibility, the main window's
// vertical offset, and the save of the whole configuration. It acts on the main window,
// its owner.
class OptionsWindow : public QWidget
{
    Q_OBJECT

public:
    // A tool window of the main window; the settings are loaded here, after the layout load
    // of `layout`. The stamp's angle goes through `stamp`; Automate runs on `automateTimer`.
    OptionsWindow(const PartContext &context, LayoutStore *layout, StampCommands *stamp,
                  QTimer *automateTimer);
    ~OptionsWindow() override;

    QListWidget *stampList() const { return m_list; }

    void INI_GETExecute();
    // Throws Error when a file cannot be written.
    void INI_SAVEExecute();

    void btn_SaveClick();
    void btn_SaveMouseMove();
    void SpinEditLeftChange();
    void SpinEditTopChange();
    void SpinEdit_wChange();
    void SpinEdit_HChange();
    void SpinEditLeftDblClick();
    void SpinEditTopDblClick();
    void SpinEdit_wDblClick();
    void SpinEdit_HDblClick();
    void chk_INITClick();
    void chk_AUTOClick();
    void chk_NOTEClick();
    void lampClicked();
    void pasteNameClicked();
    void EditNoteChange();
    void EditNoteEnter();
    void EditNoteExit();
    void SpinEdit_NOTEChange();
    void Liste_NOTESClick();
    void Liste_NOTESDblClick();
    void SpinEdit_ScreenChange();
    void SpinEdit_ScreenDblClick();
    void captionButtonClicked(CaptionPanel::Button button);
    // The tick of the main window's timer while Automate is on.
    void automateTick();
    // The program ends: what must not be lost is written, and the close handler, which
    // does not run then, is kept from running.
    void programEnds();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QWidget *buildImagePanel();
    QWidget *buildAutomatePanel();
    QWidget *buildStampPanel();
    QWidget *buildScreenPanel();
    QSpinBox *addSpinBox(QGroupBox *box, const char *name);
    void focusMoved(QWidget *old, QWidget *now);
    void placeImage();
    // The panel takes `geometry` from `box`, as one step of placing that can be undone.
    void placePanel(const QSpinBox *box, const QRect &geometry);
    void showPanelPlace();
    void writeStampList();

    const PartContext &m_context;
    LayoutStore *m_layout;
    StampCommands *m_stamp;
    QTimer *m_automateTimer;
    QSpinBox *m_left = nullptr;
    QSpinBox *m_top = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    QCheckBox *m_naturalSize = nullptr;
    LedIndicator *m_led = nullptr;
    QCheckBox *m_automate = nullptr;
    QPushButton *m_pasteName = nullptr;
    QGroupBox *m_stampBox = nullptr;
    QLineEdit *m_stampText = nullptr;
    QSpinBox *m_stampAngle = nullptr;
    QCheckBox *m_showStamp = nullptr;
    QSpinBox *m_screen = nullptr;
    QPushButton *m_quit = nullptr;
    QPushButton *m_save = nullptr;
    QListWidget *m_list = nullptr;
    // What the event filter watches, known by address only: their events come on while
    // they are being destroyed, when no call on them is safe any more.
    const QObject *m_watchedImage = nullptr;
    const QObject *m_watchedListView = nullptr;
    QPointer<QWidget> m_activeControl; // the control of this window that has or had the focus
    bool m_listChanged = false;        // entries added since the list was read or written
    bool m_refocusing = false;         // focus given back to the text box, not entered by the user
    bool m_programEnding = false;
};
