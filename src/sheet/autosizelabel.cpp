/*
 * Keeps a label at its size hint: a new text or font resizes it at once, and showing or painting
 * catches a size that no longer matches.
 */
#include "sheet/autosizelabel.h"

#include <QEvent>
#include <QTimer>

AutoSizeLabel::AutoSizeLabel(QWidget *parent) : QLabel(parent) {}

void AutoSizeLabel::setText(const QString &text)
{
    QLabel::setText(text);
    adjustSize();
}

void AutoSizeLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

bool AutoSizeLabel::fitsText() const
{
    // The hint is raised to the minimum size because a resize stops there; compared with the bare
    // hint, a label with a larger minimum would queue a resize at every paint.
    return size() == sizeHint().expandedTo(minimumSize());
}

void AutoSizeLabel::showEvent(QShowEvent *event)
{
    if (!fitsText())
        adjustSize();
    QLabel::showEvent(event);
}

void AutoSizeLabel::paintEvent(QPaintEvent *event)
{
    // Not in the middle of a paint: at the next turn of the event loop.
    if (!fitsText())
        QTimer::singleShot(0, this, &QWidget::adjustSize);
    QLabel::paintEvent(event);
}
