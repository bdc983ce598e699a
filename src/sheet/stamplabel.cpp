/*
 * Keeps the properties of a stamp and turns them into one PageStamp, which PageRenderer both
 * measures and paints, so that size, screen and print come from the same data. Setters that can
 * change the measured size end in fitToText(); the others only ask for a repaint. The pointer
 * handlers do no drawing: they switch m_hot through setHot(), and pageStamp() decides at the next
 * paint whether the highlight shows.
 */
#include "sheet/stamplabel.h"

#include "document/pagerenderer.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

StampLabel::StampLabel(QWidget *parent) : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is down, and mouseMoveEvent() could not
    // bring the highlight back after a menu closes.
    setMouseTracking(true);
    fitToText();
}

int StampLabel::normalisedAngle(int degrees)
{
    // The remainder keeps the sign of the dividend: -90 stays -90 and becomes 270 below, while 725
    // gives 5 and -360 gives 0.
    const int angle = degrees % 360;
    return angle < 0 ? angle + 360 : angle;
}

void StampLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    fitToText();
}

void StampLabel::setAngle(int degrees)
{
    // Compared once normalised, so 450 set on a stamp at 90 changes nothing.
    const int angle = normalisedAngle(degrees);
    if (angle == m_angle)
        return;
    m_angle = angle;
    fitToText();
}

void StampLabel::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void StampLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void StampLabel::setTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

void StampLabel::setFrameColor(const QColor &color)
{
    m_frameColor = color;
    update();
}

void StampLabel::setFrameRadius(int radius)
{
    m_frameRadius = qMax(0, radius);
    update();
}

void StampLabel::setShadowColor(const QColor &color)
{
    m_shadowColor = color;
    update();
}

void StampLabel::setShadowSize(int size)
{
    m_shadowSize = qMax(0, size);
    fitToText();
}

void StampLabel::setSpacing(int spacing)
{
    m_spacing = qMax(0, spacing);
    fitToText();
}

void StampLabel::setHotTrack(bool on)
{
    m_hotTrack = on;
    update();
}

void StampLabel::setHotColor(const QColor &color)
{
    m_hotColor = color;
    update();
}

void StampLabel::setHotFrameVisible(bool visible)
{
    m_hotFrame = visible;
    update();
}

QFont StampLabel::hotFont() const
{
    if (m_hotFontSet)
        return m_hotFont;
    QFont plain = font();
    plain.setBold(false);
    return plain;
}

void StampLabel::setHotFont(const QFont &font)
{
    m_hotFont = font;
    // A default QFont is a usable font too, so only this flag tells that one was set.
    m_hotFontSet = true;
    update();
}

void StampLabel::setHotTextColor(const QColor &color)
{
    m_hotTextColor = color;
    update();
}

void StampLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    fitToText();
}

QSize StampLabel::stampSize() const
{
    // Measured as for printing, without the hot font, so the stamp keeps its size as the pointer
    // comes and goes.
    return PageRenderer::stampSize(pageStamp(true));
}

QSize StampLabel::sizeHint() const
{
    return stampSize();
}

void StampLabel::fitToText()
{
    if (m_autoSize)
        resize(stampSize());
    // Needed even after a resize: a new text of the same size would not repaint by itself.
    update();
}

PageStamp StampLabel::pageStamp(bool forPrinting) const
{
    // m_hot follows the pointer even with tracking off, so switching tracking on under the pointer
    // highlights at once.
    const bool hot = m_hot && m_hotTrack && !forPrinting;
    PageStamp stamp;
    stamp.field = objectName();
    stamp.text = m_text;
    stamp.angle = m_angle;
    stamp.font = hot ? hotFont() : font();
    stamp.textColor = hot ? m_hotTextColor : m_textColor;
    // The highlight fills even a transparent stamp.
    if (hot)
        stamp.fill = m_hotColor;
    else if (!m_transparent)
        stamp.fill = m_color;
    stamp.frameColor = m_frameColor;
    // Black only stands in for a missing frame; a valid frame colour stays under the highlight.
    if (hot && m_hotFrame && !stamp.frameColor.isValid())
        stamp.frameColor = Qt::black;
    stamp.frameRadius = m_frameRadius;
    stamp.shadowColor = m_shadowColor;
    stamp.shadowSize = m_shadowSize;
    stamp.spacing = m_spacing;
    stamp.box = rect();
    stamp.clip = rect();
    return stamp;
}

void StampLabel::paintStamp(QPainter &painter, bool forPrinting) const
{
    PageRenderer::paintStamp(painter, pageStamp(forPrinting));
}

void StampLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        fitToText();
    QWidget::changeEvent(event);
}

void StampLabel::setHot(bool hot)
{
    // Every move over the stamp comes here, and only a real change repaints.
    if (hot == m_hot)
        return;
    m_hot = hot;
    update();
}

bool StampLabel::event(QEvent *event)
{
    // The pop-up menu takes the pointer, and when it closes elsewhere no leave event comes:
    // the highlight ends as the menu opens, and comes back with the next move over the stamp.
    if (event->type() == QEvent::ContextMenu)
        setHot(false);
    return QWidget::event(event);
}

void StampLabel::enterEvent(QEnterEvent *event)
{
    setHot(true);
    QWidget::enterEvent(event);
}

void StampLabel::leaveEvent(QEvent *event)
{
    setHot(false);
    QWidget::leaveEvent(event);
}

void StampLabel::mouseMoveEvent(QMouseEvent *event)
{
    // While a button is held, moves from outside the stamp arrive too, and must not light it.
    if (rect().contains(event->position().toPoint()))
        setHot(true);
    QWidget::mouseMoveEvent(event);
}

void StampLabel::mousePressEvent(QMouseEvent *event)
{
    // The press belongs to the stamp, not to the form image under it.
    event->accept();
}

void StampLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    Q_EMIT doubleClicked();
}

void StampLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintStamp(painter, false);
}
