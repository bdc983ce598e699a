#pragma once

#include <QImage>
#include <QWidget>

class FormImage;

// The panel that carries the form image and every sheet field over it. It is placed freely
// in the window; the picture fills it.
class ImagePanel : public QWidget
{
    Q_OBJECT

public:
    explicit ImagePanel(QWidget *parent);

    FormImage *image() const { return m_image; }

    // The drop hint, shown where no picture covers the panel.
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    FormImage *m_image;
    QString m_caption;
};

// The picture of the blank form, stretched over the whole panel.
class FormImage : public QWidget
{
    Q_OBJECT

public:
    explicit FormImage(QWidget *parent);

    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture);

Q_SIGNALS:
    void doubleClicked();
    // Another picture was given, or the same one again.
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    const QImage &shown(const QSize &deviceSize, qreal ratio);

    QImage m_picture;
    // A picture larger than the panel scaled once to its size in device pixels, so that a
    // repaint is a copy; null while it is not made or would not be smaller.
    QImage m_shown;
};
