#pragma once

#include "app/toolwindows/captionpanel.h"

class QCheckBox;
class QSpinBox;
struct PartContext;

// The "Image" panel of the presentation window: the image panel's offset and size in four
// boxes that follow it, and the picture shown at its own size. Its help button tells what
// a form image must be.
class ImageCalibrationPanel : public CaptionPanel
{
    Q_OBJECT

public:
    ImageCalibrationPanel(const PartContext &context, QWidget *parent);

    // The boxes show the panel's place as it is, without placing it anew.
    void showPanelPlace();
    // Back to the picture stretched over the panel.
    void leaveOwnSize();

    void SpinEditLeftChange();
    void SpinEditTopChange();
    void SpinEdit_wChange();
    void SpinEdit_HChange();
    void SpinEditLeftDblClick();
    void SpinEditTopDblClick();
    void SpinEdit_wDblClick();
    void SpinEdit_HDblClick();
    void chk_INITClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeImage();
    // The panel takes `geometry` from `box`, as one step of placing that can be undone.
    void placePanel(const QSpinBox *box, const QRect &geometry);
    void showHelp();

    const PartContext &m_context;
    QSpinBox *m_left = nullptr;
    QSpinBox *m_top = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    QCheckBox *m_naturalSize = nullptr;
    // Known by address only: its events come on while it is being destroyed, when no call
    // on it is safe any more.
    const QObject *m_watchedImage = nullptr;
};
