/*
 * Measures and draws one line of text at kDesignScale times its size, then brings the result back
 * to window pixels. DesignAdvance() and DrawDesignText() both go through DesignLine and
 * DesignFont(), so that a measured width matches what is drawn.
 */
#include "document/designtext.h"

#include "document/printablefont.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace {

// One line, by the font's design: no hinting of the advances at the device's size.
class DesignLine
{
public:
    DesignLine(const QString &text, const QFont &font, QPaintDevice *device)
        : m_layout(text, DesignFont(font), device)
    {
        QTextOption option;
        option.setUseDesignMetrics(true);
        option.setWrapMode(QTextOption::NoWrap);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        // No width is set on the line: with NoWrap the text stays on it whole. Empty or unusual
        // text may give no valid line, which both callers check.
        m_line = m_layout.createLine();
        m_layout.endLayout();
    }
    QTextLayout m_layout;
    QTextLine m_line;
};

} // namespace

QFont WindowPixelFont(QFont font)
{
    // A font set in points reports a pixel size of -1.
    if (font.pixelSize() <= 0)
        font.setPixelSize(qMax(1, qRound(font.pointSizeF() * 96.0 / 72.0)));
    return PrintableFont(font);
}

QFont DesignFont(QFont font)
{
    font = WindowPixelFont(font);
    font.setPixelSize(font.pixelSize() * kDesignScale);
    return font;
}

QString DesignFittingPart(const QString &text, int boxWidth)
{
    // A box 100 wide keeps 416 code units, or 417 when the 416th opens a surrogate pair.
    const qsizetype keep = qsizetype(qMax(boxWidth, 0)) * 4 + 16;
    if (text.size() <= keep)
        return text;
    return text.left(text.at(keep - 1).isHighSurrogate() ? keep + 1 : keep);
}

qreal DesignAdvance(const QFont &font, const QString &text)
{
    const DesignLine line(text, font, nullptr);
    return line.m_line.isValid() ? line.m_line.horizontalAdvance() / kDesignScale : 0;
}

void DrawDesignText(QPainter &painter, const QPointF &baseline, const QFont &font,
                    const QString &text)
{
    const DesignLine line(text, font, painter.device());
    if (!line.m_line.isValid())
        return;
    painter.save();
    painter.translate(baseline);
    painter.scale(1.0 / kDesignScale, 1.0 / kDesignScale);
    // The layout draws from the line's top; moving it up by the ascent, in enlarged units, puts
    // the baseline on the given point.
    line.m_layout.draw(&painter, QPointF(0, -line.m_line.ascent()));
    painter.restore();
}
