/*
 * Declares a lamp widget whose state is set from outside: a click only emits clicked(), and the
 * owner decides what follows.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A small round lamp, lit or dark, that tells when it is clicked.
class LedIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit LedIndicator(QWidget *parent);

    bool status() const { return m_status; }
    void setStatus(bool lit);

    QColor colorOn() const { return m_on; }
    void setColorOn(const QColor &color);
    QColor colorOff() const { return m_off; }
    void setColorOff(const QColor &color);

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Chooses between the two colours below; changing it goes through setStatus, which also
    // repaints.
    bool m_status = false;
    QColor m_on = Qt::green;
    QColor m_off = Qt::white;
};
