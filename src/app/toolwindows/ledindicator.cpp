/*
 * Draws a round lamp in one of two colours and reports left clicks on it. The setters store a
 * value and ask for a repaint, and paintEvent reads the stored state.
 */
#include "app/toolwindows/ledindicator.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

LedIndicator::LedIndicator(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void LedIndicator::setStatus(bool lit)
{
    // An unchanged state costs no repaint.
    if (lit == m_status)
        return;
    m_status = lit;
    update();
}

void LedIndicator::setColorOn(const QColor &color)
{
    m_on = color;
    update();
}

void LedIndicator::setColorOff(const QColor &color)
{
    m_off = color;
    update();
}

QSize LedIndicator::sizeHint() const
{
    return QSize(17, 17);
}

void LedIndicator::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that got the press, even outside it, so dragging off the
    // lamp cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void LedIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 17 by 17 the side is 15 and the lamp starts at (1, 1), which leaves room for the outline.
    // The gradient is centred at (5.5, 5.5), up and left of the middle, with radius 9.375.
    const int side = qMin(width(), height()) - 2;
    const QRectF lamp((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    const QColor colour = m_status ? m_on : m_off;
    QRadialGradient glass(lamp.center() - QPointF(side / 5.0, side / 5.0), side / 1.6);
    glass.setColorAt(0, colour.lighter(170));
    glass.setColorAt(1, colour);
    painter.setBrush(glass);
    painter.setPen(QPen(QColor(0x55, 0x5f, 0x6b), 1));
    painter.drawEllipse(lamp);
}
