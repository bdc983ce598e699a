/*
 * Builds a tool window whose sorted list fills it to the edges, then restores its stored place.
 */
#include "app/historywindow.h"

#include "app/formpos.h"
#include "core/error.h"

#include <QListWidget>
#include <QVBoxLayout>

HistoryWindow::HistoryWindow(QWidget *owner)
    : QWidget(owner, Qt::Tool), m_list(new QListWidget(this))
{
    // Form_LoadPos finds the stored place under this name, so it is set before that call.
    setObjectName(QStringLiteral("form_historique"));
    setWindowTitle(QStringLiteral("Raccourcis"));
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setSortingEnabled(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    resize(180, 300);
    try {
        Form_LoadPos(this);
    } catch (const Error &) {
        // A damaged position keeps the default one.
    }
}
