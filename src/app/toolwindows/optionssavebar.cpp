#include "app/toolwindows/optionssavebar.h"

#include "app/commands.h"
#include "app/icons.h"
#include "app/partcontext.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// A small printer, drawn: the style has none.
QIcon printerIcon()
{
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

} // namespace

OptionsSaveBar::OptionsSaveBar(const PartContext &context, QWidget *parent) : QWidget(parent)
{
    m_save = new QPushButton(QStringLiteral("Enregistrer la configuration"), this);
    m_save->setObjectName(QStringLiteral("btn_Save"));
    m_save->setIcon(CommandIcon(QStringLiteral("save")));
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_save->setMouseTracking(true);
    m_save->installEventFilter(this);
    connect(m_save, &QPushButton::clicked, this, &OptionsSaveBar::saveClicked);
    auto *bottom = new QHBoxLayout(this);
    bottom->setContentsMargins(3, 3, 3, 3);
    bottom->addWidget(m_save);
    // The printer's own correction, beside the calibration of the image: a small button
    // that leaves the save button its whole caption.
    auto *printer = new QPushButton(this);
    printer->setObjectName(QStringLiteral("btn_ReglageImprimante"));
    printer->setIcon(printerIcon());
    printer->setToolTip(QStringLiteral("Réglage de l'imprimante"));
    printer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    printer->setFixedWidth(28);
    if (QAction *setup = context.commands->get(Command::btn_REGLAGE_IMPRIMANTE)) {
        printer->setStatusTip(setup->statusTip());
        connect(printer, &QPushButton::clicked, setup, &QAction::trigger);
    } else {
        printer->setEnabled(false);
    }
    bottom->addWidget(printer);
}

bool OptionsSaveBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_save && event->type() == QEvent::MouseMove)
        Q_EMIT saveHovered();
    return QWidget::eventFilter(watched, event);
}
