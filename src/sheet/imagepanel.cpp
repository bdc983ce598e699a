#include "sheet/imagepanel.h"

#include <QMouseEvent>
#include <QPainter>

ImagePanel::ImagePanel(QWidget *parent)
    : QWidget(parent), m_image(new FormImage(this)),
      m_caption(QStringLiteral("Déposez l'image JPG du formulaire ici"))
{
    setObjectName(QStringLiteral("Panel_IMAGE"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(12);
    f.setBold(true);
    setFont(f);
}

void ImagePanel::paintEvent(QPaintEvent *)
{
    // Shows only while no picture covers the panel.
    QPainter painter(this);
    painter.drawText(rect(), Qt::AlignCenter, m_caption);
}

void ImagePanel::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void ImagePanel::resizeEvent(QResizeEvent *)
{
    m_image->setGeometry(rect());
}

FormImage::FormImage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image1"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void FormImage::setPicture(const QImage &picture)
{
    m_picture = picture;
    m_shown = QImage();
    update();
    Q_EMIT pictureChanged();
}

const QImage &FormImage::shown(const QSize &deviceSize, qreal ratio)
{
    if (!m_shown.isNull() && m_shown.size() == deviceSize && m_shown.devicePixelRatio() == ratio)
        return m_shown;
    m_shown = QImage();
    // Only a copy smaller than the picture itself: a picture stretched to a larger panel
    // (a mistyped width, say) is scaled while it is painted, where the paint reaches.
    if (deviceSize.isEmpty() || qint64(deviceSize.width()) * deviceSize.height() >=
                                    qint64(m_picture.width()) * m_picture.height())
        return m_shown;
    // Drawn as the screen would draw the picture itself, so that it shows the same pixels.
    const bool opaque = !m_picture.hasAlphaChannel();
    QImage scaled(deviceSize, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (scaled.isNull())
        return m_shown;
    // An opaque picture covers every pixel.
    if (!opaque)
        scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(deviceSize)), m_picture);
    painter.end();
    scaled.setDevicePixelRatio(ratio);
    m_shown = scaled;
    return m_shown;
}

void FormImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QSize deviceSize = (QSizeF(size()) * ratio).toSize();
    // A picture of the shown size is copied as it is.
    if (m_picture.size() == deviceSize) {
        m_shown = QImage();
        painter.drawImage(rect(), m_picture);
        return;
    }
    // A scan far larger than the panel is scaled once per size, not at every caret blink.
    const QImage &scaled = shown(deviceSize, ratio);
    if (!scaled.isNull()) {
        painter.drawImage(QPointF(0, 0), scaled);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), m_picture);
}

void FormImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}
