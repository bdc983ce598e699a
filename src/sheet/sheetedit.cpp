#include "sheet/sheetedit.h"

#include "sheet/textstart.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>
#include <limits>

namespace {

// Turns typed and pasted text to capitals, as the edit control of the sheet does.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

SheetEdit::SheetEdit(QWidget *parent) : QLineEdit(parent), m_start(new TextStart(this))
{
    // The frame is painted here so that border and 3D can be switched independently.
    setFrame(false);
    setAutoFillBackground(false);
    // Values from files are never cut (a line edit keeps 32767 characters by default).
    setMaxLength(std::numeric_limits<int>::max());
    updateMargins();
}

bool SheetEdit::textOverflows() const
{
    // Measured in the box as it prints, without the frame that the page leaves off.
    return TextOverflows(this, contentsArea());
}

void SheetEdit::keyPressEvent(QKeyEvent *event)
{
    m_start->setTyping(true);
    QLineEdit::keyPressEvent(event);
    m_start->setTyping(false);
}

void SheetEdit::setUpperCase(bool upper)
{
    if (upper == m_upperCase)
        return;
    m_upperCase = upper;
    setValidator(upper ? new UpperCaseValidator(this) : nullptr);
}

void SheetEdit::setBorder(bool border)
{
    if (border == m_border)
        return;
    m_border = border;
    updateMargins();
    update();
}

void SheetEdit::setThreeD(bool threeD)
{
    if (threeD == m_threeD)
        return;
    m_threeD = threeD;
    updateMargins();
    update();
}

void SheetEdit::updateMargins()
{
    const int frame = m_border ? (m_threeD ? 2 : 1) : 0;
    setTextMargins(frame, 0, frame, 0);
}

QRect SheetEdit::contentsArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

QRect SheetEdit::textArea() const
{
    return contentsArea().marginsRemoved(textMargins());
}

void SheetEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    if (textOverflows()) {
        painter.setPen(QPen(QColor(0xd0, 0x10, 0x10), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        return;
    }
    if (!m_border)
        return;
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (!m_threeD) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(r);
        return;
    }
    // Sunken bevel: dark above and left, light below and right.
    const QColor dark = palette().color(QPalette::Dark);
    const QColor shadow = palette().color(QPalette::Shadow);
    const QColor light = palette().color(QPalette::Light);
    const QColor mid = palette().color(QPalette::Midlight);
    painter.setPen(dark);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(light);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    const QRect inner = r.adjusted(1, 1, -1, -1);
    painter.setPen(shadow);
    painter.drawLine(inner.topLeft(), inner.topRight());
    painter.drawLine(inner.topLeft(), inner.bottomLeft());
    painter.setPen(mid);
    painter.drawLine(inner.bottomLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomRight());
}
