/*
 * Lets the user calibrate the image panel, the stamp and the main window's height on the screen,
 * and saves the result. build() creates the controls, then INI_GETExecute fills them. A change in
 * a place box moves the panel through placePanel; the event filter sees the panel move and writes
 * its real place back into the boxes with their signals blocked, which ends the loop. The stamp
 * list is opened and closed by focus changes, followed in focusMoved. m_listChanged and
 * m_programEnding decide what is still written at the end.
 */
#include "app/toolwindows/optionswindow.h"

#include "app/commands.h"
#include "app/decorations/stampcommands.h"
#include "app/dialogs/dialogs.h"
#include "app/icons.h"
#include "app/layoutstore.h"
#include "app/lists/listbox.h"
#include "app/partcontext.h"
#include "app/placement/placementundo.h"
#include "app/toolwindows/ledindicator.h"
#include "core/appinfo.h"
#include "core/bounds.h"
#include "core/error.h"
#include "core/ini.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A small printer, drawn: the style has none.
QIcon printerIcon()
{
    // Drawing order gives the depth: the body covers the lower edge of the first sheet at row 6,
    // and the second sheet covers the body from row 10 on.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x30, 0x38, 0x40));
    painter.setBrush(Qt::white);
    painter.drawRect(4, 1, 7, 5); // the sheet going in
    painter.setBrush(QColor(0x8a, 0x94, 0x9f));
    painter.drawRect(1, 6, 13, 6); // the body
    painter.setBrush(Qt::white);
    painter.drawRect(4, 10, 7, 5); // the sheet coming out
    return QIcon(pixmap);
}

// For the accented titles kept as plain char strings in a table, where QStringLiteral cannot be
// applied to a variable.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

const QColor kLightYellow(255, 255, 128);
const QColor kWorkspace(0xab, 0xab, 0xab); // the application-workspace grey
const QColor kDesktop(0x3a, 0x6e, 0xa5);   // the lamp lit
const QColor kCaptionText(Qt::white);      // the lamp dark

// The boxes take any whole number Qt can place a widget at: beyond it a geometry is cut
// anyway, and six times the screen offset still fits an int.
constexpr int kLimit = QWIDGETSIZE_MAX;

// Design reset values of the panel's size.
constexpr int kDesignWidth = 775;
// Double-clicking the width or height box returns to these two values.
constexpr int kDesignHeight = 1110;

// One place for the name, so that reading and writing the stamp list use the same file.
QString stampListFile()
{
    return App_Folder() + QStringLiteral("TAMPONS.TXT");
}

// Starts from the widget's own palette and changes only the ground and, when a valid colour is
// given, the text. Without the third argument the text colour stays as it was.
void setColours(QWidget *widget, const QColor &base, const QColor &text = QColor())
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, base);
    if (text.isValid())
        p.setColor(QPalette::Text, text);
    widget->setPalette(p);
}

} // namespace

// The order counts: build() must come before INI_GETExecute, which writes into the controls, and
// the timer is connected before the loaded settings may start it. A load that fails inside guarded
// does not stop the construction.
OptionsWindow::OptionsWindow(const PartContext &context, LayoutStore *layout, StampCommands *stamp,
                             QTimer *automateTimer)
    : QWidget(context.window, Qt::Tool), m_context(context), m_layout(layout), m_stamp(stamp),
      m_automateTimer(automateTimer)
{
    setObjectName(QStringLiteral("Form_OPTIONS"));
    setWindowTitle(QStringLiteral("Présentation"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")});
    font.setPointSize(8);
    setFont(font);

    build();
    setFixedSize(256, 333);

    // The signal covers the whole application; focusMoved sorts out what concerns this window.
    connect(qApp, &QApplication::focusChanged, this, &OptionsWindow::focusMoved);

    connect(m_automateTimer, &QTimer::timeout, this, &OptionsWindow::automateTick);
    m_context.guarded(QString(), [this] { INI_GETExecute(); });
}

OptionsWindow::~OptionsWindow()
{
    // Hiding and destroying the children moves the focus still: the application's signal
    // must not reach this window once it is no OptionsWindow any more.
    disconnect(qApp, nullptr, this, nullptr);
}

// Stacks the four panels and the footer, then creates the stamp list outside the layout, as a
// child placed by hand. Commands are looked up here by name, so they must be registered before
// this window is built: a button whose command is not found is disabled.
void OptionsWindow::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildImagePanel());
    layout->addWidget(buildAutomatePanel());
    layout->addWidget(buildStampPanel());
    layout->addWidget(buildScreenPanel());

    m_save = new QPushButton(QStringLiteral("Enregistrer la configuration"), this);
    m_save->setObjectName(QStringLiteral("btn_Save"));
    m_save->setIcon(CommandIcon(QStringLiteral("save")));
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without tracking, Qt sends mouse moves only while a button is held. The event filter needs
    // the plain hover to call btn_SaveMouseMove.
    m_save->setMouseTracking(true);
    m_save->installEventFilter(this);
    connect(m_save, &QPushButton::clicked, this, &OptionsWindow::btn_SaveClick);
    auto *footer = new QWidget(this);
    auto *bottom = new QHBoxLayout(footer);
    bottom->setContentsMargins(3, 3, 3, 3);
    bottom->addWidget(m_save);
    // The printer's own correction, beside the calibration of the image: a small button
    // that leaves the save button its whole caption.
    auto *printer = new QPushButton(footer);
    printer->setObjectName(QStringLiteral("btn_ReglageImprimante"));
    printer->setIcon(printerIcon());
    printer->setToolTip(QStringLiteral("Réglage de l'imprimante"));
    printer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    printer->setFixedWidth(28);
    // The button triggers the existing action instead of repeating its work, so the menu and the
    // button do the same.
    if (QAction *setup = m_context.commands->get(QStringLiteral("btn_REGLAGE_IMPRIMANTE"))) {
        printer->setStatusTip(setup->statusTip());
        connect(printer, &QPushButton::clicked, setup, &QAction::trigger);
    } else {
        printer->setEnabled(false);
    }
    bottom->addWidget(printer);
    // The only stretch in the column: the footer takes the height the panels leave in the fixed
    // window.
    layout->addWidget(footer, 1);

    // Floats over the window under the stamp text box, hidden until the box is entered.
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("Liste_NOTES"));
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPixelSize(13);
    m_list->setFont(listFont);
    setColours(m_list, kLightYellow, Qt::black);
    m_list->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The same height is given again in EditNoteEnter; change both together.
    m_list->setFixedHeight(97);
    m_list->setSortingEnabled(false); // kept in order, without case, by ListBox_*
    m_list->hide();
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // not see the presses.
    m_list->viewport()->installEventFilter(this);
    m_watchedListView = m_list->viewport();
    connect(m_list, &QListWidget::itemActivated, this, &OptionsWindow::Liste_NOTESClick);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &OptionsWindow::Liste_NOTESDblClick);
}

// Creates a spin box that fills its group, with the full range and a filter on its inner line
// edit. The eventFilter finds the spin box again as the parent of that line edit, so the filter
// must go on the line edit and not on the box.
QSpinBox *OptionsWindow::addSpinBox(QGroupBox *box, const char *name)
{
    auto *spin = new QSpinBox(box);
    // For the four place boxes this name also goes to the undo record in placePanel, so renaming a
    // box changes what is recorded.
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(-kLimit, kLimit);
    spin->setSingleStep(1);
    spin->setMinimumWidth(0);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->addWidget(spin);
    // The double-click lands in the box's text.
    if (auto *text = spin->findChild<QLineEdit *>())
        text->installEventFilter(this);
    return spin;
}

// Builds the four place boxes from a table, then the natural-size check box, and last installs the
// filters on the image and the panel.
QWidget *OptionsWindow::buildImagePanel()
{
    auto *panel = new CaptionPanel(QStringLiteral("Image"), this);
    panel->setObjectName(QStringLiteral("JvCaptionPanel2"));
    panel->addHelpButton();
    connect(panel, &CaptionPanel::buttonClicked, this, &OptionsWindow::captionButtonClicked);

    auto *grid = new QGridLayout(panel->body());
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    // Each row ties a title and object name to the member that receives the box and to the method
    // that handles its changes. Members and methods are given as pointers to members, so one loop
    // serves all four.
    const struct
    {
        const char *title;
        const char *name;
        QSpinBox *OptionsWindow::*box;
        void (OptionsWindow::*change)();
    } boxes[] = {
        {"Déplact.Horizontal", "SpinEditLeft", &OptionsWindow::m_left,
         &OptionsWindow::SpinEditLeftChange},
        {"Déplact.Vertical", "SpinEditTOP", &OptionsWindow::m_top,
         &OptionsWindow::SpinEditTopChange},
        {"Largeur", "SpinEdit_W", &OptionsWindow::m_width, &OptionsWindow::SpinEdit_wChange},
        {"&Hauteur", "SpinEdit_H", &OptionsWindow::m_height, &OptionsWindow::SpinEdit_HChange},
    };
    int index = 0;
    for (const auto &row : boxes) {
        auto *group = new QGroupBox(s(row.title), panel->body());
        QSpinBox *spin = addSpinBox(group, row.name);
        // Stored before the signal is connected, because the change methods read the value through
        // this member.
        this->*row.box = spin;
        connect(spin, &QSpinBox::valueChanged, this, row.change);
        // Index 0 to 3 gives cells (0,0), (0,1), (1,0) and (1,1): offsets on the first row, sizes
        // on the second. The check box then spans both columns of row 2.
        grid->addWidget(group, index / 2, index % 2);
        ++index;
    }

    m_naturalSize =
        new QCheckBox(QStringLiteral("Ré-initialiser la taille de l'Image"), panel->body());
    m_naturalSize->setObjectName(QStringLiteral("chk_INIT"));
    connect(m_naturalSize, &QCheckBox::toggled, this, &OptionsWindow::chk_INITClick);
    grid->addWidget(m_naturalSize, 2, 0, 1, 2);

    // The filters come after the boxes and the check box are created, since the events they catch
    // lead to showPanelPlace and placeImage, which use those controls.
    m_context.panel->image()->installEventFilter(this);
    m_watchedImage = m_context.panel->image();
    // The boxes follow the panel when placing is undone or redone.
    m_context.panel->installEventFilter(this);
    return panel;
}

// Builds the Automate row. The lamp and the check box both lead to chk_AUTOClick: a lamp click
// toggles the box, and the box's toggled signal starts or stops the timer.
QWidget *OptionsWindow::buildAutomatePanel()
{
    auto *panel = new CaptionPanel(QString(), this);
    panel->setObjectName(QStringLiteral("JvCaptionPanel3"));
    connect(panel, &CaptionPanel::buttonClicked, this, &OptionsWindow::captionButtonClicked);

    m_led = new LedIndicator(panel->body());
    m_led->setObjectName(QStringLiteral("JvLED1"));
    m_led->setColorOn(kDesktop);
    m_led->setColorOff(kCaptionText);
    connect(m_led, &LedIndicator::clicked, this, &OptionsWindow::lampClicked);

    m_automate = new QCheckBox(QStringLiteral("Automate"), panel->body());
    m_automate->setObjectName(QStringLiteral("chk_AUTO"));
    connect(m_automate, &QCheckBox::toggled, this, &OptionsWindow::chk_AUTOClick);

    m_pasteName = new QPushButton(QStringLiteral("Co&ller Nom"), panel->body());
    m_pasteName->setObjectName(QStringLiteral("JvXPButton1"));
    m_pasteName->setToolTip(QStringLiteral("Coller"));
    m_pasteName->setStatusTip(QStringLiteral("Insérer le contenu du Presse-papiers"));
    connect(m_pasteName, &QPushButton::clicked, this, &OptionsWindow::pasteNameClicked);

    auto *row = new QHBoxLayout(panel->body());
    row->setContentsMargins(6, 3, 4, 3);
    row->addWidget(m_led);
    row->addSpacing(4);
    row->addWidget(m_automate);
    row->addStretch(1);
    row->addWidget(m_pasteName);
    return panel;
}

// Builds the stamp controls. Text and angle act at once on each change, so there is no button to
// apply them; the caption of the check box is replaced by chk_NOTEClick at the first toggle.
QWidget *OptionsWindow::buildStampPanel()
{
    auto *panel = new CaptionPanel(QStringLiteral("N"), this);
    panel->setObjectName(QStringLiteral("panel_note"));
    connect(panel, &CaptionPanel::buttonClicked, this, &OptionsWindow::captionButtonClicked);

    m_stampBox = new QGroupBox(QStringLiteral("Tampon"), panel->body());
    m_stampText = new QLineEdit(m_stampBox);
    m_stampText->setObjectName(QStringLiteral("EditNote"));
    QFont textFont(QStringLiteral("Arial"));
    textFont.setPixelSize(11);
    m_stampText->setFont(textFont);
    setColours(m_stampText, kLightYellow, Qt::red);
    connect(m_stampText, &QLineEdit::textChanged, this, &OptionsWindow::EditNoteChange);

    m_stampAngle = new QSpinBox(m_stampBox);
    m_stampAngle->setObjectName(QStringLiteral("SpinEdit_NOTE"));
    m_stampAngle->setRange(-kLimit, kLimit);
    m_stampAngle->setFixedWidth(64);
    setColours(m_stampAngle, kLightYellow);
    connect(m_stampAngle, &QSpinBox::valueChanged, this, &OptionsWindow::SpinEdit_NOTEChange);

    auto *boxRow = new QHBoxLayout(m_stampBox);
    boxRow->setContentsMargins(4, 2, 4, 4);
    boxRow->addWidget(m_stampText, 1);
    boxRow->addWidget(m_stampAngle);

    m_showStamp = new QCheckBox(QStringLiteral("Montrer"), panel->body());
    m_showStamp->setObjectName(QStringLiteral("chk_NOTE"));
    connect(m_showStamp, &QCheckBox::toggled, this, &OptionsWindow::chk_NOTEClick);

    auto *column = new QVBoxLayout(panel->body());
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(2);
    column->addWidget(m_stampBox);
    column->addWidget(m_showStamp);
    return panel;
}

QWidget *OptionsWindow::buildScreenPanel()
{
    auto *panel = new CaptionPanel(QStringLiteral("E"), this);
    panel->setObjectName(QStringLiteral("JvCaptionPanel5"));
    connect(panel, &CaptionPanel::buttonClicked, this, &OptionsWindow::captionButtonClicked);

    auto *group = new QGroupBox(QStringLiteral("Positionnement sur lécran"), panel->body());
    m_screen = addSpinBox(group, "SpinEdit_Screen");
    setColours(m_screen, kWorkspace);
    connect(m_screen, &QSpinBox::valueChanged, this, &OptionsWindow::SpinEdit_ScreenChange);

    m_quit = new QPushButton(panel->body());
    m_quit->setObjectName(QStringLiteral("JvXPButton2"));
    // The quit button borrows text, icon and tips from the exit action and triggers it. The values
    // are copied once, so a later change of the action does not show here.
    QAction *exit = m_context.commands->get(QStringLiteral("FileExit1"));
    if (exit) {
        m_quit->setText(exit->text());
        m_quit->setIcon(exit->icon().isNull() ? CommandIcon(QStringLiteral("close"))
                                              : exit->icon());
        m_quit->setToolTip(exit->toolTip());
        m_quit->setStatusTip(exit->statusTip());
        connect(m_quit, &QPushButton::clicked, exit, &QAction::trigger);
    } else {
        m_quit->setText(QStringLiteral("&Quitter"));
        m_quit->setEnabled(false);
    }

    auto *row = new QHBoxLayout(panel->body());
    row->setContentsMargins(3, 2, 3, 4);
    row->setSpacing(4);
    row->addWidget(group, 1);
    row->addWidget(m_quit, 0, Qt::AlignBottom);
    return panel;
}

// Loads position, Automate state, place boxes and stamp list into the controls. The panel and the
// sheet must already hold their loaded layout, because the boxes are filled from them and not from
// the settings file.
void OptionsWindow::INI_GETExecute()
{
    const QString options = QStringLiteral("OPTIONS");
    move(Bounded_Coordinate(Ini_ReadInteger(options, QStringLiteral("X"), 0)),
         Bounded_Coordinate(Ini_ReadInteger(options, QStringLiteral("Y"), 0)));
    m_automate->setChecked(Ini_ReadBool(options, QStringLiteral("AUTO"), false));
    // Called directly because setChecked emits toggled only on a change: with the box already in
    // the stored state, the timer would not be brought in line.
    chk_AUTOClick();

    {
        // The boxes show the panel and the stamp as loaded; applying the same values back
        // would change nothing, and must not cut a loaded place beyond the boxes' reach, nor
        // a stamp text longer than a line edit holds.
        const QRect panel = m_context.panel->geometry();
        // The blockers last until the end of this block. While they live, setValue and setText
        // reach neither placePanel nor EditNoteChange, so loading records no undo step.
        const QSignalBlocker left(m_left), top(m_top), width(m_width), height(m_height),
            stampText(m_stampText);
        m_left->setValue(panel.x());
        m_top->setValue(panel.y());
        m_width->setValue(panel.width());
        m_height->setValue(panel.height());
        m_stampText->setText(m_context.sheet->note()->text());
    }

    // The flag is cleared only when the file was really read; otherwise entries waiting to be
    // written stay marked.
    if (ListBox_ReadFile(m_list, stampListFile()))
        m_listChanged = false;
}

// Writes the options first and the stamp list last. The batch is committed in between, so an error
// on the list file comes after the options have been committed.
void OptionsWindow::INI_SAVEExecute()
{
    IniBatch batch;
    const QString options = QStringLiteral("OPTIONS");
    Ini_WriteInteger(options, QStringLiteral("X"), x());
    Ini_WriteInteger(options, QStringLiteral("Y"), y());
    Ini_WriteBool(options, QStringLiteral("AUTO"), m_automate->isChecked());
    batch.commit();
    writeStampList();
}

void OptionsWindow::writeStampList()
{
    // If this throws, the next line is not reached: the flag stays set and programEnds tries the
    // write again.
    ListBox_WriteFile(m_list, stampListFile());
    m_listChanged = false;
}

void OptionsWindow::closeEvent(QCloseEvent *event)
{
    // At program end the window is closed with the others: the settings are the main
    // window's to save then.
    if (m_programEnding) {
        QWidget::closeEvent(event);
        return;
    }
    // A save that fails is reported and keeps the window open, as it was.
    if (!m_context.guarded(QString(), [this] { INI_SAVEExecute(); })) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Must be called before Qt closes the remaining windows, because closeEvent reads the flag.
// Position and Automate state are not written here, only a changed stamp list.
void OptionsWindow::programEnds()
{
    m_programEnding = true;
    // Texts announced as added to the stamp list must not be lost because this window was
    // not closed before the program; an unchanged list leaves the file as the user left it.
    if (m_listChanged)
        m_context.guarded(QString(), [this] { writeStampList(); });
}

// Sorts events by the watched object: the panel, the picture, the stamp list, the save button, and
// otherwise the inner line edits of the spin boxes. Returning true swallows the event; the
// branches that only take note of it fall through to the base class.
bool OptionsWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_context.panel) {
        if (type == QEvent::Resize || type == QEvent::Move)
            showPanelPlace();
    } else if (watched == m_watchedImage) {
        // The panel stretches the picture over itself whenever it changes.
        if ((type == QEvent::Resize || type == QEvent::Move) && m_naturalSize->isChecked())
            placeImage();
    } else if (watched == m_watchedListView) {
        // An entry is chosen at the press: leaving the text box for the list may show a
        // message first, which takes the release.
        if (type == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (QListWidgetItem *item = m_list->itemAt(mouse->position().toPoint())) {
                // The press is swallowed below, so the list would not select the item by itself,
                // and Liste_NOTESClick reads the current item.
                m_list->setCurrentItem(item);
                Liste_NOTESClick();
                return true;
            }
        }
    } else if (watched == m_save) {
        if (type == QEvent::MouseMove)
            btn_SaveMouseMove();
    } else if (type == QEvent::MouseButtonDblClick) {
        // The watched object is the line edit inside a spin box, so its parent tells which box was
        // double-clicked.
        QObject *box = watched->parent();
        if (box == m_left)
            SpinEditLeftDblClick();
        else if (box == m_top)
            SpinEditTopDblClick();
        else if (box == m_width)
            SpinEdit_wDblClick();
        else if (box == m_height)
            SpinEdit_HDblClick();
        else if (box == m_screen)
            SpinEdit_ScreenDblClick();
        else
            return QWidget::eventFilter(watched, event);
        // Swallowed, so that the line edit does not go on to select the word under the pointer.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Turns the application's focus signal into enter and exit calls for the stamp text box. Going to
// another window leaves m_activeControl as it is, so coming back to the same control stops at the
// first test.
void OptionsWindow::focusMoved(QWidget *, QWidget *now)
{
    // Entering and leaving a control happen between the controls of this window: going to
    // another window and coming back is neither.
    if (!now || now->window() != this || now == m_activeControl)
        return;
    const QWidget *previous = m_activeControl;
    // Updated before the calls below, because leaving the box may open a message. When focus then
    // returns to the same control, it is already the active one and no second exit or entry runs.
    m_activeControl = now;
    if (previous == m_stampText)
        EditNoteExit();
    if (now == m_stampText && !m_refocusing)
        EditNoteEnter();
}

// Gives the picture either the whole panel or its own pixel size, depending on the check box.
void OptionsWindow::placeImage()
{
    ImagePanel *panel = m_context.panel;
    FormImage *image = panel->image();
    QRect wanted = panel->rect();
    if (m_naturalSize->isChecked()) {
        // At its own pixel size, centred; a picture larger than the panel is cut by it.
        const QSize own = image->picture().size();
        // A 794 by 1101 picture in a 775 by 1110 panel goes to x = -19 / 2 = -9 and y = 9 / 2 = 4:
        // integer division cuts toward zero, and a negative offset hides the overhang on both
        // sides.
        wanted = QRect(
            QPoint((panel->width() - own.width()) / 2, (panel->height() - own.height()) / 2), own);
    }
    // The test also ends the recursion: setGeometry sends move and resize events, the filter calls
    // placeImage again, and this time nothing differs.
    if (image->geometry() != wanted)
        image->setGeometry(wanted);
}

void OptionsWindow::btn_SaveClick()
{
    // Both saves share one guarded call, so when the layout save throws, the options are not
    // written either.
    m_context.guarded(QString(), [this] {
        m_layout->save();
        INI_SAVEExecute();
    });
}

// Hovering over the save button unticks the natural size, which through chk_INITClick stretches
// the picture over the panel again before a mouse click can save. Further moves change nothing, as
// an unticked box emits no signal.
void OptionsWindow::btn_SaveMouseMove()
{
    m_naturalSize->setChecked(false);
}

// With the panel at (10, 20) and the box set to 15, the panel goes to (15, 20) at the same size. A
// value the panel already has is skipped, so it leaves no empty undo step. The three methods below
// work alike, each for its own coordinate or size.
void OptionsWindow::SpinEditLeftChange()
{
    ImagePanel *panel = m_context.panel;
    if (m_left->value() != panel->x())
        placePanel(m_left, QRect(QPoint(m_left->value(), panel->y()), panel->size()));
}

void OptionsWindow::SpinEditTopChange()
{
    ImagePanel *panel = m_context.panel;
    if (m_top->value() != panel->y())
        placePanel(m_top, QRect(QPoint(panel->x(), m_top->value()), panel->size()));
}

void OptionsWindow::SpinEdit_wChange()
{
    ImagePanel *panel = m_context.panel;
    if (m_width->value() != panel->width())
        placePanel(m_width, QRect(panel->pos(), QSize(m_width->value(), panel->height())));
}

void OptionsWindow::SpinEdit_HChange()
{
    ImagePanel *panel = m_context.panel;
    if (m_height->value() != panel->height())
        placePanel(m_height, QRect(panel->pos(), QSize(panel->width(), m_height->value())));
}

// Moves the panel and records the step for undo, when there is an undo object.
void OptionsWindow::placePanel(const QSpinBox *box, const QRect &geometry)
{
    ImagePanel *panel = m_context.panel;
    const QRect before = panel->geometry();
    panel->setGeometry(geometry);
    // The geometry is read back from the panel instead of using the wanted one, because Qt keeps a
    // widget within its minimum and maximum size.
    if (m_context.placementUndo)
        m_context.placementUndo->recordPanel(box->objectName(), before, panel->geometry());
}

void OptionsWindow::showPanelPlace()
{
    const QRect panel = m_context.panel->geometry();
    // Blocked so that a place set by undo or redo is only shown, and not applied and recorded as a
    // new step. It also keeps the panel from being moved while only some of the four boxes are up
    // to date.
    const QSignalBlocker left(m_left), top(m_top), width(m_width), height(m_height);
    m_left->setValue(panel.x());
    m_top->setValue(panel.y());
    m_width->setValue(panel.width());
    m_height->setValue(panel.height());
}

// The reset goes through setValue, so it moves the panel and is recorded like a typed value. The
// same holds for the three resets that follow.
void OptionsWindow::SpinEditLeftDblClick()
{
    m_left->setValue(0);
}

void OptionsWindow::SpinEditTopDblClick()
{
    m_top->setValue(0);
}

void OptionsWindow::SpinEdit_wDblClick()
{
    m_width->setValue(kDesignWidth);
}

void OptionsWindow::SpinEdit_HDblClick()
{
    m_height->setValue(kDesignHeight);
}

void OptionsWindow::chk_INITClick()
{
    placeImage();
}

// start() without an argument uses the interval the timer already has; it also restarts a running
// timer, so a second call does no more than delay the next tick.
void OptionsWindow::chk_AUTOClick()
{
    QTimer *timer = m_automateTimer;
    if (m_automate->isChecked())
        timer->start();
    else
        timer->stop();
}

// Does not touch the lamp's own state, which changes only with the ticks.
void OptionsWindow::lampClicked()
{
    m_automate->toggle();
}

// Each tick flips the lamp, so it blinks while Automate is on. The paste is tried again at every
// tick until the field holds some text, and a name already there is left alone.
void OptionsWindow::automateTick()
{
    m_led->setStatus(!m_led->status());
    SheetEdit *name = m_context.sheet->edit(QStringLiteral("NOM"));
    // As the field's own paste: plain text only, in capitals when the field wants them.
    if (name && name->text().isEmpty())
        name->paste();
}

// Unlike the tick, the button pastes even when the field already has text.
void OptionsWindow::pasteNameClicked()
{
    if (SheetEdit *name = m_context.sheet->edit(QStringLiteral("NOM")))
        name->paste();
}

// Runs for typed text as well as for an entry taken from the list, since both change the text box.
void OptionsWindow::EditNoteChange()
{
    m_context.sheet->note()->setText(m_stampText->text());
}

void OptionsWindow::EditNoteEnter()
{
    // Just under the text box, the box's width.
    const QPoint at = m_stampText->mapTo(this, QPoint(0, 0));
    m_list->setGeometry(at.x() + 2, at.y() + m_stampText->height() + 2, m_stampText->width(), 97);
    // Switches the list instead of just showing it: coming back from an open list to the text box,
    // without choosing, closes it.
    m_list->setVisible(m_list->isHidden());
    // The list overlaps the panels below the text box and must lie above them to be seen.
    m_list->raise();
}

// Offers the text to the list each time the focus leaves the box for another control of this
// window. Typing alone adds nothing, so half-typed texts do not pile up.
void OptionsWindow::EditNoteExit()
{
    if (ListBox_AddIfAbsent(m_list, m_stampText->text(), m_context.dialogs))
        m_listChanged = true;
}

void OptionsWindow::SpinEdit_NOTEChange()
{
    m_stamp->SetStampAngle(m_stampAngle->value());
}

// Copies the current entry into the text box, whose change signal passes it on to the stamp, and
// closes the list. Called from the event filter at a mouse press and by itemActivated, for
// instance from the keyboard.
void OptionsWindow::Liste_NOTESClick()
{
    QListWidgetItem *chosen = m_list->currentItem();
    if (!chosen)
        return;
    m_stampText->setText(chosen->text());
    // The focus goes back to the text box before the list hides, so that it does not move
    // on to another control; this is no new entry into the box.
    if (m_list->hasFocus()) {
        // The flag is needed only during setFocus: the focus signal arrives inside that call, and
        // focusMoved then skips EditNoteEnter, which would switch the list.
        m_refocusing = true;
        m_stampText->setFocus(Qt::OtherFocusReason);
        m_refocusing = false;
    }
    m_list->hide();
}

void OptionsWindow::Liste_NOTESDblClick()
{
    m_list->hide();
}

// Ticking shows the stamp with a fixed text and a width of 400, replacing whatever text it had;
// unticking only hides it.
void OptionsWindow::chk_NOTEClick()
{
    StampLabel *note = m_context.sheet->note();
    if (m_showStamp->isChecked()) {
        note->show();
        note->setText(QStringLiteral("DUPLICATA"));
        note->resize(400, note->height());
        m_context.commands->setChecked(QStringLiteral("mnu_Note_Show"), true);
    } else {
        note->hide();
    }
    m_showStamp->setText(m_showStamp->isChecked() ? QStringLiteral("Cacher le Tampon")
                                                  : QStringLiteral("Montrer le Tampon"));
    // Runs for both states. The angle reaches the stamp through SpinEdit_NOTEChange, and only when
    // the box did not already show 10.
    m_stampAngle->setValue(10);
}

void OptionsWindow::SpinEdit_ScreenChange()
{
    // One step of the box is 6 pixels: a value of 10 puts the main window at y = 60, and -5 at y =
    // -30. The horizontal place is kept.
    m_context.window->move(m_context.window->x(), 6 * m_screen->value());
}

void OptionsWindow::SpinEdit_ScreenDblClick()
{
    m_screen->setValue(0);
}

// All four caption panels share this slot; only the image panel is given a help button, and any
// other button is ignored here.
void OptionsWindow::captionButtonClicked(CaptionPanel::Button button)
{
    if (button != CaptionPanel::Button::Help)
        return;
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
