#pragma once

#include <QWidget>

class QToolButton;

// A panel of the presentation window with its caption written upward on a bar along its
// left side. The bar may carry a help button at its top.
class CaptionPanel : public QWidget
{
    Q_OBJECT

public:
    enum class Button
    {
        Help
    };

    CaptionPanel(const QString &caption, QWidget *parent);

    // Where the panel's own controls go.
    QWidget *body() const { return m_body; }
    // Adds the help button to the caption bar (once).
    QToolButton *addHelpButton();

Q_SIGNALS:
    void buttonClicked(CaptionPanel::Button button);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_bar;
    QWidget *m_body;
    QToolButton *m_help = nullptr;
};
