/*
 * Measures, sizes and paints a turned text with frame, shadow and hover highlight. Setters that
 * change the space needed end in fitToText, which resizes under auto-size and repaints; those that
 * change only the look just repaint. Measuring and painting share textSize and the same text
 * flags, so the box fits what is drawn. Pointer events change the highlight through setHot, and
 * paintStamp ignores it for printing.
 */
#include "sheet/stamplabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {

// The font as drawn at 96 window pixels per inch, on the screen and on a printer alike.
QFont windowPixelFont(QFont font)
{
    // A font set in points reports pixel size -1 and is converted: 14 points give 18.67, rounded
    // to 19 pixels. One already in pixels passes unchanged, so converting twice does no harm.
    if (font.pixelSize() <= 0)
        font.setPixelSize(qMax(1, qRound(font.pointSizeF() * 96.0 / 72.0)));
    return font;
}

constexpr int kFrameWidth = 1;
constexpr int kTextFlags = Qt::AlignCenter | Qt::TextDontClip;

} // namespace

StampLabel::StampLabel(QWidget *parent) : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is held, and the highlight could not come
    // back after the menu closes.
    setMouseTracking(true);
    fitToText();
}

int StampLabel::normalisedAngle(int degrees)
{
    // The remainder keeps the sign of degrees: -30 stays -30 and becomes 330, while 725 gives 5.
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
    const int angle = normalisedAngle(degrees);
    // Compared after normalising, so 370 on a stamp at 10 changes nothing.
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
    // Until a font is set, this follows every later change of the label's own font.
    if (m_hotFontSet)
        return m_hotFont;
    QFont plain = font();
    plain.setBold(false);
    return plain;
}

void StampLabel::setHotFont(const QFont &font)
{
    m_hotFont = font;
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

int StampLabel::margin() const
{
    return kFrameWidth + m_spacing;
}

QSizeF StampLabel::textSize(const QFont &font) const
{
    const QFontMetricsF metrics(windowPixelFont(font));
    // An empty text still takes one line in height, so the stamp does not collapse to its frame.
    if (m_text.isEmpty())
        return QSizeF(0, metrics.height());
    return metrics.boundingRect(QRectF(), kTextFlags, m_text).size();
}

QSize StampLabel::stampSize() const
{
    // The bounding box of the turned text, then the room for the frame and the shadow.
    const QSizeF text = textSize(font());
    const qreal radians = qDegreesToRadians(qreal(m_angle));
    // Absolute values make the formula hold in all four quadrants. A text of 60 x 20 at 30 degrees
    // needs 61.96 x 47.32, so 62 x 48; margins of 2 per side and a shadow of 1 add 5, giving 67 x
    // 53.
    const qreal c = qAbs(qCos(radians));
    const qreal s = qAbs(qSin(radians));
    const qreal width = text.width() * c + text.height() * s;
    const qreal height = text.width() * s + text.height() * c;
    const int extra = 2 * margin() + m_shadowSize;
    // Rounding noise of sin and cos must not add a pixel.
    return QSize(qCeil(width - 1e-6) + extra, qCeil(height - 1e-6) + extra);
}

QSize StampLabel::sizeHint() const
{
    return stampSize();
}

void StampLabel::fitToText()
{
    // The size comes from the normal font, never the hot one, so hovering does not resize the
    // stamp.
    if (m_autoSize)
        resize(stampSize());
    update();
}

void StampLabel::paintStamp(QPainter &painter, bool forPrinting) const
{
    const bool hot = m_hot && m_hotTrack && !forPrinting;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Stays invalid, meaning no fill, for a transparent stamp at rest; the highlight fills even a
    // transparent one.
    QColor fill;
    if (hot)
        fill = m_hotColor;
    else if (!m_transparent)
        fill = m_color;
    QColor frame = m_frameColor;
    if (hot && m_hotFrame && !frame.isValid())
        frame = Qt::black;
    // The half-pixel inset puts the one-pixel line on pixel centres, inside the widget: at width
    // 67 it runs from 0.5 to 66.5.
    const QRectF box = QRectF(0, 0, width(), height()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (fill.isValid() || frame.isValid()) {
        painter.setPen(frame.isValid() ? QPen(frame, kFrameWidth) : QPen(Qt::NoPen));
        painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        painter.drawRoundedRect(box, m_frameRadius, m_frameRadius);
    }

    const QFont font = hot ? hotFont() : this->font();
    painter.setFont(windowPixelFont(font));
    const QSizeF text = textSize(font);
    // Centred on the origin, so that the rotation turns the text about its middle.
    const QRectF textBox(-text.width() / 2, -text.height() / 2, text.width(), text.height());
    const QPointF centre(width() / 2.0, height() / 2.0);
    auto drawText = [&](const QPointF &offset, const QColor &color) {
        painter.save();
        // Moving before turning keeps the offset in widget directions: the shadow lies up and left
        // at any angle.
        painter.translate(centre + offset);
        // Qt turns clockwise on a screen whose y axis points down.
        painter.rotate(-m_angle);
        painter.setPen(color);
        painter.drawText(textBox, kTextFlags, m_text);
        painter.restore();
    };
    // Text and shadow share the room: the shadow up and left, the text down and right.
    const qreal half = m_shadowSize / 2.0;
    if (m_shadowSize > 0 && m_shadowColor.isValid())
        drawText(QPointF(-half, -half), m_shadowColor);
    drawText(QPointF(half, half), hot ? m_hotTextColor : m_textColor);
    painter.restore();
}

void StampLabel::changeEvent(QEvent *event)
{
    // Covers fonts inherited from a parent as well as those set directly.
    if (event->type() == QEvent::FontChange)
        fitToText();
    QWidget::changeEvent(event);
}

void StampLabel::setHot(bool hot)
{
    // Pointer moves call this constantly; only a real change repaints.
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
    // While a button is held, moves keep coming from outside the stamp and must not light it.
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
    // Accepted here too, so the double click does not travel on to the parent.
    event->accept();
    Q_EMIT doubleClicked();
}

void StampLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // On screen the highlight may show, hence false.
    paintStamp(painter, false);
}
