/*
 * Places the panel that carries the form's picture, with four spin boxes for its left, top, width
 * and height, and a check box that shows the picture at its own size. A changed box moves the
 * panel through placePanel(), which also records the step for undo. The panel's Move and Resize
 * events come back through the event filter, which copies its place into the boxes, so they also
 * follow changes made elsewhere. The picture inside the panel is laid out separately, by
 * placeImage().
 */
#include "app/toolwindows/imagecalibrationpanel.h"

#include "app/dialogs/dialogs.h"
#include "app/partcontext.h"
#include "app/placement/placementundo.h"
#include "app/toolwindows/optionscontrols.h"
#include "sheet/imagepanel.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// Design reset values of the panel's size.
constexpr int kDesignWidth = 775;
constexpr int kDesignHeight = 1110;

} // namespace

ImageCalibrationPanel::ImageCalibrationPanel(const PartContext &context, QWidget *parent)
    : CaptionPanel(QStringLiteral("Image"), parent), m_context(context)
{
    setObjectName(QStringLiteral("JvCaptionPanel2"));
    addHelpButton();
    connect(this, &CaptionPanel::buttonClicked, this, [this](CaptionPanel::Button button) {
        if (button == CaptionPanel::Button::Help)
            showHelp();
    });

    auto *grid = new QGridLayout(body());
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    const struct
    {
        const char *title;
        const char *name;
        QSpinBox *ImageCalibrationPanel::*box;
        void (ImageCalibrationPanel::*change)();
    } boxes[] = {
        {"Déplact.Horizontal", "SpinEditLeft", &ImageCalibrationPanel::m_left,
         &ImageCalibrationPanel::SpinEditLeftChange},
        {"Déplact.Vertical", "SpinEditTOP", &ImageCalibrationPanel::m_top,
         &ImageCalibrationPanel::SpinEditTopChange},
        {"Largeur", "SpinEdit_W", &ImageCalibrationPanel::m_width,
         &ImageCalibrationPanel::SpinEdit_wChange},
        {"&Hauteur", "SpinEdit_H", &ImageCalibrationPanel::m_height,
         &ImageCalibrationPanel::SpinEdit_HChange},
    };
    int index = 0;
    for (const auto &row : boxes) {
        auto *group = new QGroupBox(QString::fromUtf8(row.title), body());
        QSpinBox *spin = AddOptionsSpinBox(group, row.name, this);
        // Stores the box in the member the row names. This comes before the connection because the
        // handlers read the box through that member.
        this->*row.box = spin;
        connect(spin, &QSpinBox::valueChanged, this, row.change);
        // Fills two columns row by row: indexes 0 and 1 go to row 0, 2 and 3 to row 1, which
        // leaves row 2 to the check box.
        grid->addWidget(group, index / 2, index % 2);
        ++index;
    }

    m_naturalSize = new QCheckBox(QStringLiteral("Ré-initialiser la taille de l'Image"), body());
    m_naturalSize->setObjectName(QStringLiteral("chk_INIT"));
    connect(m_naturalSize, &QCheckBox::toggled, this, &ImageCalibrationPanel::chk_INITClick);
    grid->addWidget(m_naturalSize, 2, 0, 1, 2);

    m_context.panel->image()->installEventFilter(this);
    // Kept so that the filter can compare addresses without asking the panel for its image at each
    // event.
    m_watchedImage = m_context.panel->image();
    // The boxes follow the panel when placing is undone or redone.
    m_context.panel->installEventFilter(this);
}

bool ImageCalibrationPanel::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_context.panel) {
        if (type == QEvent::Resize || type == QEvent::Move)
            showPanelPlace();
    } else if (watched == m_watchedImage) {
        // The panel stretches the picture over itself whenever it changes.
        if ((type == QEvent::Resize || type == QEvent::Move) && m_naturalSize->isChecked())
            placeImage();
    } else if (type == QEvent::MouseButtonDblClick) {
        // The double-click lands on the line edit inside a spin box, so the box is the parent of
        // the watched object.
        QObject *box = watched->parent();
        if (box == m_left)
            SpinEditLeftDblClick();
        else if (box == m_top)
            SpinEditTopDblClick();
        else if (box == m_width)
            SpinEdit_wDblClick();
        else if (box == m_height)
            SpinEdit_HDblClick();
        else
            return CaptionPanel::eventFilter(watched, event);
        // The line edit does not get the double-click, which would select text in it.
        return true;
    }
    return CaptionPanel::eventFilter(watched, event);
}

void ImageCalibrationPanel::showPanelPlace()
{
    const QRect panel = m_context.panel->geometry();
    // A box clamps a value outside its range. With its signals on, the clamped value would differ
    // from the panel's, and the handler would move the panel to it.
    const QSignalBlocker left(m_left), top(m_top), width(m_width), height(m_height);
    m_left->setValue(panel.x());
    m_top->setValue(panel.y());
    m_width->setValue(panel.width());
    m_height->setValue(panel.height());
}

void ImageCalibrationPanel::leaveOwnSize()
{
    // Unticking signals the change, so placeImage() runs and stretches the picture over the panel
    // again. Nothing happens if the box is already clear.
    m_naturalSize->setChecked(false);
}

void ImageCalibrationPanel::placeImage()
{
    ImagePanel *panel = m_context.panel;
    FormImage *image = panel->image();
    // In the panel's own coordinates, so it starts at 0,0 wherever the panel stands.
    QRect wanted = panel->rect();
    if (m_naturalSize->isChecked()) {
        // At its own pixel size, centred; a picture larger than the panel is cut by it.
        const QSize own = image->picture().size();
        // Example: a 794 x 1101 picture in a 775 x 1110 panel goes to x = -19 / 2 = -9 and y = 9 /
        // 2 = 4, as integer division drops the fraction. The panel then cuts 9 pixels on the left
        // and 10 on the right.
        wanted = QRect(
            QPoint((panel->width() - own.width()) / 2, (panel->height() - own.height()) / 2), own);
    }
    // This test ends the loop: setGeometry() sends the image new Move or Resize events, the filter
    // calls back here, and the second time the place already matches.
    if (image->geometry() != wanted)
        image->setGeometry(wanted);
}

void ImageCalibrationPanel::SpinEditLeftChange()
{
    ImagePanel *panel = m_context.panel;
    // A value the panel already has moves nothing and leaves no undo step. The same test opens the
    // three handlers below.
    if (m_left->value() != panel->x())
        placePanel(m_left, QRect(QPoint(m_left->value(), panel->y()), panel->size()));
}

void ImageCalibrationPanel::SpinEditTopChange()
{
    ImagePanel *panel = m_context.panel;
    if (m_top->value() != panel->y())
        placePanel(m_top, QRect(QPoint(panel->x(), m_top->value()), panel->size()));
}

void ImageCalibrationPanel::SpinEdit_wChange()
{
    ImagePanel *panel = m_context.panel;
    // The top-left corner stays put, so the panel grows or shrinks at its right edge.
    if (m_width->value() != panel->width())
        placePanel(m_width, QRect(panel->pos(), QSize(m_width->value(), panel->height())));
}

void ImageCalibrationPanel::SpinEdit_HChange()
{
    ImagePanel *panel = m_context.panel;
    // Here the bottom edge moves, and the width is taken from the panel as it stands.
    if (m_height->value() != panel->height())
        placePanel(m_height, QRect(panel->pos(), QSize(panel->width(), m_height->value())));
}

void ImageCalibrationPanel::placePanel(const QSpinBox *box, const QRect &geometry)
{
    ImagePanel *panel = m_context.panel;
    // Must be read before the move, as it is the place an undo goes back to.
    const QRect before = panel->geometry();
    panel->setGeometry(geometry);
    if (m_context.placementUndo)
        m_context.placementUndo->recordPanel(box->objectName(), before, panel->geometry());
}

void ImageCalibrationPanel::SpinEditLeftDblClick()
{
    // Goes through the change signal, so a reset moves the panel and is recorded just like a typed
    // value.
    m_left->setValue(0);
}

void ImageCalibrationPanel::SpinEditTopDblClick()
{
    m_top->setValue(0);
}

void ImageCalibrationPanel::SpinEdit_wDblClick()
{
    // Only the width returns to its design value of 775; the height has its own double-click.
    m_width->setValue(kDesignWidth);
}

void ImageCalibrationPanel::SpinEdit_HDblClick()
{
    m_height->setValue(kDesignHeight);
}

void ImageCalibrationPanel::chk_INITClick()
{
    // Runs on ticking and unticking alike; placeImage() reads the box itself and either centres
    // the picture or stretches it.
    placeImage();
}

void ImageCalibrationPanel::showHelp()
{
    m_context.dialogs->information(QStringLiteral("L'image du formulaire doit être\r"
                                                  "\r"
                                                  "-Une image JPG\r"
                                                  "\r"
                                                  "-Au Format A4 soit (Paramétrage \"XNVIEW\"): \r"
                                                  "\r"
                                                  "->Taille écran : 794 * 1101\r"
                                                  "->Taille Impression : 21 * 29;7 cm\r"
                                                  "->Unités : 96"));
}
