#pragma once

#include "document/pagecontent.h"

#include <QColor>
#include <QFont>
#include <QWidget>

class QPainter;

// The stamp of the sheet: a short text turned by an angle like a rubber stamp, centred in
// a frame with rounded corners, with a shadow toward the top-left, and highlighted while
// the pointer is over it. It sizes itself to the turned text and paints through QPainter
// only, so the printing code draws it on the printer with paintStamp().
//
// Sizes are window pixels at 96 per inch: a font given in points is drawn at points x 96
// / 72 pixels whatever the device, so the caller scales the painter for a printer.
class StampLabel : public QWidget
{
    Q_OBJECT

public:
    explicit StampLabel(QWidget *parent = nullptr);

    // Degrees counter-clockwise, always 0 to 359: a negative angle or one of a full turn
    // or more draws the same as its value brought into that range.
    static int normalisedAngle(int degrees);

    QString text() const { return m_text; }
    void setText(const QString &text);
    int angle() const { return m_angle; }
    void setAngle(int degrees);

    // The colour of the font (a QFont has none).
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    // The background colour, painted only when the label is not transparent.
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    // An invalid colour draws no frame (the highlight may still show one).
    QColor frameColor() const { return m_frameColor; }
    void setFrameColor(const QColor &color);
    int frameRadius() const { return m_frameRadius; }
    void setFrameRadius(int radius);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &color);
    // How far the shadow lies up and left of the text; 0 draws none.
    int shadowSize() const { return m_shadowSize; }
    void setShadowSize(int size);
    // Room between the text and the frame.
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);

    // The highlight while the pointer is over the label.
    bool hotTrack() const { return m_hotTrack; }
    void setHotTrack(bool on);
    QColor hotColor() const { return m_hotColor; }
    void setHotColor(const QColor &color);
    bool hotFrameVisible() const { return m_hotFrame; }
    void setHotFrameVisible(bool visible);
    // Unless one is set, the label's font without bold.
    QFont hotFont() const;
    void setHotFont(const QFont &font);
    QColor hotTextColor() const { return m_hotTextColor; }
    void setHotTextColor(const QColor &color);
    bool isHot() const { return m_hot; }

    // With auto-size on, a change of text, font or angle resizes the label to stampSize(),
    // its top-left corner staying in place.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    QSize stampSize() const;

    QSize sizeHint() const override;

    // The label as the page draws it, in its own coordinates. Printing never shows the
    // highlight.
    PageStamp pageStamp(bool forPrinting) const;
    // Paints the label in its own coordinates, (0, 0) being its top-left corner.
    void paintStamp(QPainter &painter, bool forPrinting) const;

Q_SIGNALS:
    void doubleClicked();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setHot(bool hot);
    void fitToText();

    QString m_text;
    int m_angle = 0;
    QColor m_textColor = Qt::black;
    QColor m_color = Qt::yellow;
    bool m_transparent = true;
    QColor m_frameColor = QColor(0, 0, 128);
    int m_frameRadius = 3;
    QColor m_shadowColor = Qt::blue;
    int m_shadowSize = 1;
    int m_spacing = 1;
    bool m_hotTrack = true;
    QColor m_hotColor = Qt::yellow;
    bool m_hotFrame = true;
    QFont m_hotFont;
    bool m_hotFontSet = false;
    QColor m_hotTextColor = Qt::black;
    bool m_hot = false;
    bool m_autoSize = true;
};
