#include "document/pagerenderer.h"

#include "document/designtext.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QtMath>

namespace {

constexpr qreal kSheetDpi = 96.0;
constexpr int kStampTextFlags = Qt::AlignCenter | Qt::TextDontClip;
constexpr int kStampFrameWidth = 1;

qreal dpiX(const QPaintDevice *device)
{
    return device && device->logicalDpiX() > 0 ? device->logicalDpiX() : kSheetDpi;
}

qreal dpiY(const QPaintDevice *device)
{
    return device && device->logicalDpiY() > 0 ? device->logicalDpiY() : kSheetDpi;
}

QRectF toDevice(const QRectF &r, qreal kx, qreal ky)
{
    return QRectF(r.x() * kx, r.y() * ky, r.width() * kx, r.height() * ky);
}

// The printer's correction for a painter at the device's printable origin.
QTransform correctionOn(const QPaintDevice *device, const PagePlacement &placement)
{
    const QPointF origin(placement.origin.x() * dpiX(device) / 72.0,
                         placement.origin.y() * dpiY(device) / 72.0);
    return placement.correction.transform(origin, dpiX(device), dpiY(device));
}

// The stamp's font as drawn at 96 sheet pixels per inch, on the screen and on a printer.
QFont stampPixelFont(QFont font)
{
    if (font.pixelSize() <= 0)
        font.setPixelSize(qMax(1, qRound(font.pointSizeF() * kSheetDpi / 72.0)));
    return font;
}

} // namespace

PageRenderer::Line PageRenderer::layOut(const PageText &t, const QPaintDevice *device)
{
    // Laid out in the font as the window shows it, by its design, in sheet pixels: a long
    // text ends on paper where it ends in the window, and is cut exactly when the window
    // outlines it. A font in pixels measures the same on every device.
    const QFontMetricsF metrics(DesignFont(t.font), const_cast<QPaintDevice *>(device));
    const qreal scale = kDesignScale;
    const qreal advance = DesignAdvance(t.font, t.text);
    Line laid;
    laid.width = advance;
    laid.ascent = metrics.ascent() / scale;
    laid.descent = metrics.descent() / scale;

    if (t.isLine()) {
        // A line edit's layout, in whole sheet pixels.
        const int ascent = qRound(laid.ascent);
        const int descent = qRound(laid.descent);
        const int height =
            qMax(ascent + descent, qRound(metrics.boundingRect(t.text).height() / scale));
        const QRect &box = t.box;
        int top = box.y() + (box.height() - height + 1) / 2;
        if (t.alignment & Qt::AlignTop)
            top = box.y() + kFieldLineMarginY;
        else if (t.alignment & Qt::AlignBottom)
            top = box.y() + box.height() - height - kFieldLineMarginY;
        const QRect line(box.x() + kFieldLineMarginX, top, box.width() - 2 * kFieldLineMarginX,
                         height);
        const int used = qRound(advance) + kFieldCaretWidth;
        int x = line.x();
        if (used <= line.width()) {
            if (t.alignment & Qt::AlignRight)
                x = line.x() + line.width() - used - kFieldCaretWidth;
            else if (t.alignment & Qt::AlignHCenter)
                x = line.x() - (used - line.width()) / 2;
        }
        // Cut when the glyphs run past the text box, through which the field shows.
        laid.cut = t.cells.isEmpty() ? x + advance > box.x() + box.width()
                                     : CombOverflows(t.text, t.cells);
        laid.baseline = QPointF(x, top + ascent);
        return laid;
    }

    // A label's layout, unrounded.
    const QRectF box = t.box;
    const qreal height = metrics.height() / scale;
    qreal x = box.x();
    if (t.alignment & Qt::AlignRight)
        x = box.x() + box.width() - advance;
    else if (t.alignment & Qt::AlignHCenter)
        x = box.x() + (box.width() - advance) / 2;
    qreal top = box.y() + (box.height() - height) / 2;
    if (t.alignment & Qt::AlignTop)
        top = box.y();
    else if (t.alignment & Qt::AlignBottom)
        top = box.y() + box.height() - height;
    laid.cut = advance > box.width();
    laid.baseline = QPointF(x, top + laid.ascent);
    return laid;
}

QList<PageRenderer::Glyph> PageRenderer::combGlyphs(const PageText &t, const Line &laid)
{
    QList<Glyph> glyphs;
    const QStringList characters = CombCharacters(t.text, t.cells);
    for (qsizetype i = 0; i < characters.size() && i < t.cells.size(); ++i) {
        const qreal width = DesignAdvance(t.font, characters[i]);
        const qreal x = t.cells[i].centre2() / 2.0 - width / 2;
        glyphs.append({characters[i], QPointF(x, laid.baseline.y()), width});
    }
    return glyphs;
}

QSizeF PageRenderer::stampTextSize(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(stampPixelFont(font));
    if (text.isEmpty())
        return QSizeF(0, metrics.height());
    return metrics.boundingRect(QRectF(), kStampTextFlags, text).size();
}

QSize PageRenderer::stampSize(const PageStamp &stamp)
{
    // The bounding box of the turned text, then the room for the frame and the shadow.
    const QSizeF text = stampTextSize(stamp.font, stamp.text);
    const qreal radians = qDegreesToRadians(qreal(stamp.angle));
    const qreal c = qAbs(qCos(radians));
    const qreal s = qAbs(qSin(radians));
    const qreal width = text.width() * c + text.height() * s;
    const qreal height = text.width() * s + text.height() * c;
    const int extra = 2 * (kStampFrameWidth + stamp.spacing) + stamp.shadowSize;
    // Rounding noise of sin and cos must not add a pixel.
    return QSize(qCeil(width - 1e-6) + extra, qCeil(height - 1e-6) + extra);
}

void PageRenderer::paintStamp(QPainter &painter, const PageStamp &stamp)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box = QRectF(stamp.box).adjusted(0.5, 0.5, -0.5, -0.5);
    if (stamp.fill.isValid() || stamp.frameColor.isValid()) {
        painter.setPen(stamp.frameColor.isValid() ? QPen(stamp.frameColor, kStampFrameWidth)
                                                  : QPen(Qt::NoPen));
        painter.setBrush(stamp.fill.isValid() ? QBrush(stamp.fill) : QBrush(Qt::NoBrush));
        painter.drawRoundedRect(box, stamp.frameRadius, stamp.frameRadius);
    }

    const QFont font = stampPixelFont(stamp.font);
    painter.setFont(font);
    // The text's box is measured at 96 per inch, as the window sizes the stamp; the line's
    // baseline lies the device's ascent below the box's top.
    const QSizeF text = stampTextSize(stamp.font, stamp.text);
    const qreal ascent = QFontMetricsF(font, painter.device()).ascent();
    const QPointF start(-text.width() / 2, -text.height() / 2 + ascent);
    const QPointF centre(stamp.box.x() + stamp.box.width() / 2.0,
                         stamp.box.y() + stamp.box.height() / 2.0);
    auto drawText = [&](const QPointF &offset, const QColor &color) {
        painter.save();
        painter.translate(centre + offset);
        // Qt turns clockwise on a page whose y axis points down.
        painter.rotate(-stamp.angle);
        painter.setPen(color);
        painter.drawText(start, stamp.text);
        painter.restore();
    };
    // Text and shadow share the room: the shadow up and left, the text down and right.
    const qreal half = stamp.shadowSize / 2.0;
    if (stamp.shadowSize > 0 && stamp.shadowColor.isValid())
        drawText(QPointF(-half, -half), stamp.shadowColor);
    drawText(QPointF(half, half), stamp.textColor);
    painter.restore();
}

void PageRenderer::paint(QPainter &painter, const PagePlacement &placement) const
{
    const QPaintDevice *device = painter.device();
    const qreal kx = dpiX(device) / kSheetDpi;
    const qreal ky = dpiY(device) / kSheetDpi;
    painter.save();
    painter.setTransform(correctionOn(device, placement), true);

    if (m_content.hasFormPicture()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(toDevice(m_content.formClip, kx, ky));
        painter.drawImage(toDevice(m_content.formBox, kx, ky), m_content.formPicture);
        painter.restore();
    }
    for (const PageText &t : m_content.texts) {
        const Line laid = layOut(t, device);
        // The printer's glyphs are not hinted as the screen's are: the clip keeps a text
        // that fills its field from spilling over the next one.
        painter.setClipRect(toDevice(t.clip, kx, ky));
        painter.save();
        painter.scale(kx, ky);
        painter.setPen(t.color);
        if (t.cells.isEmpty()) {
            DrawDesignText(painter, laid.baseline, t.font, t.text);
        } else {
            for (const Glyph &glyph : combGlyphs(t, laid))
                DrawDesignText(painter, glyph.baseline, t.font, glyph.character);
        }
        painter.restore();
    }
    painter.setClipping(false);
    for (const PageStamp &stamp : m_content.stamps) {
        painter.save();
        painter.scale(kx, ky);
        painter.setClipRect(stamp.clip);
        paintStamp(painter, stamp);
        painter.restore();
    }
    painter.restore();
}

QList<PlacedText> PageRenderer::placedTexts(const QPaintDevice *device,
                                            const PagePlacement &placement) const
{
    const qreal kx = dpiX(device) / kSheetDpi;
    const qreal ky = dpiY(device) / kSheetDpi;
    const QTransform correction = correctionOn(device, placement);
    QList<PlacedText> placed;
    for (const PageText &t : m_content.texts) {
        const Line laid = layOut(t, device);
        QRectF line(laid.baseline.x(), laid.baseline.y() - laid.ascent, laid.width,
                    laid.ascent + laid.descent);
        if (!t.cells.isEmpty()) {
            line = QRectF();
            for (const Glyph &glyph : combGlyphs(t, laid))
                line |= QRectF(glyph.baseline.x(), glyph.baseline.y() - laid.ascent, glyph.width,
                               laid.ascent + laid.descent);
        }
        const QRectF ink = toDevice(line, kx, ky) & toDevice(t.clip, kx, ky);
        placed.append({t.field, t.text, laid.cut, t.fitted, correction.mapRect(ink)});
    }
    for (const PageStamp &stamp : m_content.stamps)
        placed.append({stamp.field, QString(), false, false,
                       correction.mapRect(toDevice(stamp.clip, kx, ky))});
    return placed;
}
