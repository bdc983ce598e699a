/*
 * Gives the tool window its object name, title and starting size.
 */
#include "app/optionswindow.h"

OptionsWindow::OptionsWindow(QWidget *owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("Form_OPTIONS"));
    setWindowTitle(QStringLiteral("Présentation"));
    resize(260, 420);
}
