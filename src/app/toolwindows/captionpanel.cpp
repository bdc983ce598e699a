/*
 * Lays out a panel as a narrow caption bar on the left and a free body on the right, and draws
 * both the turned caption and the border by hand. The bar has a layout of its own that starts with
 * a stretch alone, so a help button added later can take the top. Its clicks leave the panel as
 * buttonClicked.
 */
#include "app/toolwindows/captionpanel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kBarWidth = 18;

// The caption bar: slate, the caption in white bold Arial reading upward from the bottom.
class CaptionBar : public QWidget
{
public:
    CaptionBar(const QString &caption, QWidget *parent) : QWidget(parent), m_caption(caption)
    {
        setFixedWidth(kBarWidth);
        QFont font(QStringLiteral("Arial"));
        // Set in pixels, not points, so that the line fits the 18-pixel bar whatever the screen's
        // resolution.
        font.setPixelSize(13);
        font.setBold(true);
        setFont(font);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x5d, 0x6b, 0x7a));
        if (m_caption.isEmpty())
            return;
        painter.setPen(Qt::white);
        // With the origin at the bottom left and a quarter turn back, x runs up the bar and y runs
        // to the right. In a bar 200 high the text rectangle spans x from 4 to 196, which leaves 4
        // pixels free at each end.
        painter.translate(0, height());
        painter.rotate(-90);
        // Turned, the bar's height is the line's length and its width the line's height.
        painter.drawText(QRect(4, 0, height() - 8, width()), Qt::AlignLeft | Qt::AlignVCenter,
                         m_caption);
    }

private:
    QString m_caption;
};

} // namespace

CaptionPanel::CaptionPanel(const QString &caption, QWidget *parent)
    : QWidget(parent), m_bar(new CaptionBar(caption, this)), m_body(new QWidget(this))
{
    auto *layout = new QHBoxLayout(this);
    // The one-pixel margin keeps the children off the border that paintEvent draws.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_body, 1);

    auto *barLayout = new QVBoxLayout(m_bar);
    barLayout->setContentsMargins(1, 1, 1, 1);
    barLayout->addStretch(1);
}

void CaptionPanel::paintEvent(QPaintEvent *)
{
    // A thin grey line around the panel (the frame's own colour would be the text's).
    QPainter painter(this);
    painter.setPen(QColor(0xa0, 0xaa, 0xb5));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height: for a panel of 100
    // by 50 the rectangle is 99 by 49, and its line falls on the last column and row.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QToolButton *CaptionPanel::addHelpButton()
{
    // A second call returns the same button, so a click is never announced twice.
    if (m_help)
        return m_help;
    m_help = new QToolButton(m_bar);
    m_help->setObjectName(QStringLiteral("HelpButton"));
    m_help->setText(QStringLiteral("?"));
    m_help->setToolTip(QStringLiteral("Aide"));
    m_help->setFixedSize(kBarWidth - 2, kBarWidth - 2);
    m_help->setAutoRaise(true);
    QPalette p = m_help->palette();
    p.setColor(QPalette::ButtonText, Qt::white);
    m_help->setPalette(p);
    QFont font = m_help->font();
    font.setBold(true);
    m_help->setFont(font);
    // The cast holds because the constructor gave the bar a QVBoxLayout; index 0 puts the button
    // above the stretch.
    static_cast<QVBoxLayout *>(m_bar->layout())->insertWidget(0, m_help);
    connect(m_help, &QToolButton::clicked, this, [this] { Q_EMIT buttonClicked(Button::Help); });
    return m_help;
}
