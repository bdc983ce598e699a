#include "app/toolwindows/screenpanel.h"

#include "app/commands.h"
#include "app/icons.h"
#include "app/partcontext.h"
#include "app/toolwindows/optionscontrols.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>

namespace {

const QColor kWorkspace(0xab, 0xab, 0xab); // the application-workspace grey

} // namespace

ScreenPanel::ScreenPanel(const PartContext &context, QWidget *parent)
    : CaptionPanel(QStringLiteral("E"), parent), m_context(context)
{
    setObjectName(QStringLiteral("JvCaptionPanel5"));

    auto *group = new QGroupBox(QStringLiteral("Positionnement sur lécran"), body());
    m_screen = AddOptionsSpinBox(group, "SpinEdit_Screen", this);
    SetOptionsColours(m_screen, kWorkspace);
    connect(m_screen, &QSpinBox::valueChanged, this, &ScreenPanel::SpinEdit_ScreenChange);

    m_quit = new QPushButton(body());
    m_quit->setObjectName(QStringLiteral("JvXPButton2"));
    QAction *exit = m_context.commands->get(Command::FileExit1);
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

    auto *row = new QHBoxLayout(body());
    row->setContentsMargins(3, 2, 3, 4);
    row->setSpacing(4);
    row->addWidget(group, 1);
    row->addWidget(m_quit, 0, Qt::AlignBottom);
}

bool ScreenPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched->parent() == m_screen) {
        SpinEdit_ScreenDblClick();
        return true;
    }
    return CaptionPanel::eventFilter(watched, event);
}

void ScreenPanel::SpinEdit_ScreenChange()
{
    m_context.window->move(m_context.window->x(), 6 * m_screen->value());
}

void ScreenPanel::SpinEdit_ScreenDblClick()
{
    m_screen->setValue(0);
}
