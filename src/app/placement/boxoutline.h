// A frame drawn over the form image around a box or a field; the mouse goes through it.
#pragma once

#include <QColor>
#include <QWidget>

class BoxOutline : public QWidget
{
    Q_OBJECT

public:
    BoxOutline(QWidget *panel, const QColor &colour, int thickness);

    // Shows the frame just outside `rect` (panel coordinates), above every field.
    void showAround(const QRect &rect);
    // The rectangle the frame surrounds.
    QRect surrounded() const { return m_surrounded; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    int m_thickness;
    QRect m_surrounded;
};
