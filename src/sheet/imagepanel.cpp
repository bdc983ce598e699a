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
    update();
}

void FormImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    // Scaled while it is painted, and only where the paint reaches: a picture stretched to
    // any size costs the memory of the picture alone.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), m_picture);
}

void FormImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}
