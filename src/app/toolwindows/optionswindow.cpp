#include "app/toolwindows/optionswindow.h"

#include "app/layoutstore.h"
#include "app/partcontext.h"
#include "app/toolwindows/automatepanel.h"
#include "app/toolwindows/imagecalibrationpanel.h"
#include "app/toolwindows/optionssavebar.h"
#include "app/toolwindows/screenpanel.h"
#include "app/toolwindows/stamppanel.h"
#include "core/bounds.h"
#include "core/error.h"
#include "core/ini.h"

#include <QCloseEvent>
#include <QVBoxLayout>

OptionsWindow::OptionsWindow(const PartContext &context, LayoutStore *layout, StampCommands *stamp,
                             QTimer *automateTimer)
    : QWidget(context.window, Qt::Tool), m_context(context), m_layout(layout)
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

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_image = new ImageCalibrationPanel(context, this);
    column->addWidget(m_image);
    m_automate = new AutomatePanel(context, automateTimer, this);
    column->addWidget(m_automate);
    m_stamp = new StampPanel(context, stamp, this);
    column->addWidget(m_stamp);
    m_screen = new ScreenPanel(context, this);
    column->addWidget(m_screen);
    auto *saveBar = new OptionsSaveBar(context, this);
    connect(saveBar, &OptionsSaveBar::saveClicked, this, &OptionsWindow::btn_SaveClick);
    connect(saveBar, &OptionsSaveBar::saveHovered, this, &OptionsWindow::btn_SaveMouseMove);
    column->addWidget(saveBar, 1);
    m_stamp->addList(this);
    setFixedSize(256, 333);

    m_context.guarded(QString(), [this] { INI_GETExecute(); });
}

QListWidget *OptionsWindow::stampList() const
{
    return m_stamp->list();
}

void OptionsWindow::INI_GETExecute()
{
    const QString options = QStringLiteral("OPTIONS");
    move(Bounded_Coordinate(Ini_ReadInteger(options, QStringLiteral("X"), 0)),
         Bounded_Coordinate(Ini_ReadInteger(options, QStringLiteral("Y"), 0)));
    m_automate->setOn(Ini_ReadBool(options, QStringLiteral("AUTO"), false));
    // The boxes show the panel and the stamp as loaded: applying the same values back would
    // change nothing, and must not cut a loaded place beyond the boxes' reach.
    m_image->showPanelPlace();
    m_stamp->showStampText();
    m_stamp->readList();
}

void OptionsWindow::INI_SAVEExecute()
{
    IniBatch batch;
    const QString options = QStringLiteral("OPTIONS");
    Ini_WriteInteger(options, QStringLiteral("X"), x());
    Ini_WriteInteger(options, QStringLiteral("Y"), y());
    Ini_WriteBool(options, QStringLiteral("AUTO"), m_automate->isOn());
    batch.commit();
    m_stamp->writeList();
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

void OptionsWindow::programEnds()
{
    m_programEnding = true;
    // Texts announced as added to the stamp list must not be lost because this window was
    // not closed before the program; an unchanged list leaves the file as the user left it.
    if (m_stamp->listChanged())
        m_context.guarded(QString(), [this] { m_stamp->writeList(); });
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

void OptionsWindow::btn_SaveMouseMove()
{
    m_image->leaveOwnSize();
}

void OptionsWindow::EditNoteExit()
{
    m_stamp->EditNoteExit();
}

void OptionsWindow::automateTick()
{
    m_automate->automateTick();
}
