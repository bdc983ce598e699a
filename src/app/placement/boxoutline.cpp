/*
 * Draws a hollow frame as a child widget of the panel, resized around its rectangle at each
 * showAround().
 */
#include "app/placement/boxoutline.h"

#include <QPainter>

BoxOutline::BoxOutline(QWidget *panel, const QColor &colour, int thickness)
    : QWidget(panel), m_colour(colour), m_thickness(thickness)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void BoxOutline::showAround(const QRect &rect)
{
    m_surrounded = rect;
    // The frame grows outward only: at thickness 2, a rectangle of 100 by 20 gets a widget of 104
    // by 24.
    const QRect frame = rect.adjusted(-m_thickness, -m_thickness, m_thickness, m_thickness);
    if (geometry() != frame)
        setGeometry(frame);
    raise();
    show();
    update();
}

void BoxOutline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int t = m_thickness;
    const QRect r = rect();
    // Four bands, so that only the frame covers what lies under it.
    painter.fillRect(QRect(0, 0, r.width(), t), m_colour);
    painter.fillRect(QRect(0, r.height() - t, r.width(), t), m_colour);
    // The side bands skip the rows of the top and bottom ones, so no corner is painted twice.
    painter.fillRect(QRect(0, t, t, r.height() - 2 * t), m_colour);
    painter.fillRect(QRect(r.width() - t, t, t, r.height() - 2 * t), m_colour);
}
