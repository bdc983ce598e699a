#include "sheet/dateedit.h"

#include "core/clock.h"
#include "document/pagecontent.h"
#include "sheet/textstart.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace {

const QString kFormat = QStringLiteral("dd/MM/yyyy");
// Blanks are spaces, as the Windows masked edit shows them.
const QString kMask = QStringLiteral("99/99/9999; ");

bool hasDigit(const QString &text)
{
    for (const QChar c : text) {
        if (c.isDigit())
            return true;
    }
    return false;
}

// "dd/MM/yyyy" in ASCII digits, valid date or not.
bool inFieldForm(const QString &text)
{
    if (text.size() != kFormat.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (kFormat.at(i) == QLatin1Char('/') ? c != QLatin1Char('/')
                                              : c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A small calendar sheet: a red heading over a grid of days.
QIcon calendarIcon()
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(0, 1, 11, 10);
    p.fillRect(1, 2, 10, 2, QColor(192, 0, 0));
    for (int y = 5; y <= 9; y += 2) {
        for (int x = 2; x <= 9; x += 2)
            p.drawPoint(x, y);
    }
    return QIcon(pixmap);
}

bool isMouseEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
           type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
}

} // namespace

DateEdit::DateEdit(QWidget *parent) : QWidget(parent), m_edit(new QLineEdit(this))
{
    m_edit->setObjectName(QStringLiteral("edit"));
    m_edit->setFrame(false);
    m_edit->setMouseTracking(true);
    m_edit->installEventFilter(this);
    // A field the user is not in shows its date from the start, as it prints.
    new TextStart(m_edit);

    // The calendar button is made when the field is first shown (event()): a page printed
    // from the command line shows no field, and the button with its icon would be its only
    // use of Qt's tool buttons and raster painter.

    setMouseTracking(true);
    setFocusProxy(m_edit);
    setFocusPolicy(m_edit->focusPolicy());

    connect(m_edit, &QLineEdit::textChanged, this, &DateEdit::announceText);
    connect(m_edit, &QLineEdit::textEdited, this, &DateEdit::onTextEdited);
    layoutChildren();
}

void DateEdit::makeButton()
{
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("button"));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setIcon(calendarIcon());
    // It shows only an icon: screen readers name it after its field.
    m_button->setAccessibleName(accessibleName().isEmpty()
                                    ? QStringLiteral("Calendrier")
                                    : QStringLiteral("Calendrier : %1").arg(accessibleName()));
    m_button->setAccessibleDescription(QStringLiteral("Choisir la date dans un calendrier"));
    m_button->setAutoRaise(m_buttonFlat);
    m_button->setMouseTracking(true);
    if (testAttribute(Qt::WA_SetCursor))
        m_button->setCursor(cursor());
    m_button->installEventFilter(this);
    connect(m_button, &QToolButton::clicked, this, [this] {
        if (isCalendarOpen())
            m_calendar->hide();
        else
            openCalendar();
    });
    layoutChildren();
    m_button->setVisible(m_buttonVisible);
}

QString DateEdit::text() const
{
    const QString shown = m_edit->displayText();
    return hasDigit(shown) ? shown : QString();
}

void DateEdit::setText(const QString &text)
{
    QString value = text;
    // Layout files written by hand may hold "5/3/2020". A text already written as the field
    // writes it, or one without a digit, would come out of the parse as it went in: it is
    // not parsed, which spares a page printed from the command line Qt's date parser.
    if (hasDigit(text) && !inFieldForm(text)) {
        const QDate loose = QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy"));
        if (loose.isValid())
            value = loose.toString(kFormat);
    }
    if (hasDigit(value)) {
        setMaskShown(true);
        m_edit->setText(value);
    } else {
        m_edit->clear();
        setMaskShown(m_edit->hasFocus());
    }
    announceText();
}

QDate DateEdit::date() const
{
    const QDate shown = QDate::fromString(m_edit->displayText(), kFormat);
    return shown.isValid() ? shown : Today();
}

void DateEdit::setDate(const QDate &date)
{
    setText(date.isValid() ? date.toString(kFormat) : QString());
}

void DateEdit::clear()
{
    setText(QString());
}

void DateEdit::setCalendarTitle(const QString &title)
{
    m_calendarTitle = title;
    if (m_calendar)
        m_calendar->setWindowTitle(title);
}

void DateEdit::setButtonFlat(bool flat)
{
    m_buttonFlat = flat;
    if (m_button)
        m_button->setAutoRaise(flat);
}

void DateEdit::setButtonVisible(bool visible)
{
    if (visible == m_buttonVisible)
        return;
    m_buttonVisible = visible;
    if (m_button)
        m_button->setVisible(visible);
    layoutChildren();
}

void DateEdit::setFrameVisible(bool visible)
{
    if (visible == m_frameVisible)
        return;
    m_frameVisible = visible;
    layoutChildren();
    update();
}

void DateEdit::setThreeD(bool threeD)
{
    if (threeD == m_threeD)
        return;
    m_threeD = threeD;
    layoutChildren();
    update();
}

bool DateEdit::isCalendarOpen() const
{
    return m_calendar && m_calendar->isVisible();
}

void DateEdit::openCalendar()
{
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setWindowTitle(m_calendarTitle);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::pickDate);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::pickDate);
    }
    // The sheet is French whatever the machine's locale: French month and day names, the
    // week from Monday.
    m_calendar->setLocale(QLocale(QLocale::French, QLocale::France));
    m_calendar->setSelectedDate(date());

    // Under the field, or above it when the screen ends first.
    const QSize size = m_calendar->sizeHint();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.y() + size.height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - size.width())));
        at.setY(qMax(area.top(), at.y()));
    }
    m_calendar->setGeometry(QRect(at, size));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

QRect DateEdit::editContents(const QRect &editRect) const
{
    // The line edit has no frame and no text margins: its contents are its whole rectangle.
    QStyleOptionFrame option;
    option.initFrom(m_edit);
    option.rect = editRect;
    option.lineWidth = 0;
    option.midLineWidth = 0;
    return m_edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_edit);
}

bool DateEdit::textOverflows() const
{
    // As the date prints: the line edit over the whole field, without frame or button.
    return TextOverflows(m_edit, editContents(rect()));
}

QRect DateEdit::textRect() const
{
    // One line of text, centred vertically in the contents.
    const QRect contents = editContents(m_edit->rect());
    const QFontMetrics metrics = m_edit->fontMetrics();
    const int lineHeight =
        qMax(metrics.height(), metrics.boundingRect(m_edit->displayText()).height());
    const int top = contents.y() + (contents.height() - lineHeight + 1) / 2;
    const QRect line(contents.x() + kFieldLineMarginX, top,
                     contents.width() - 2 * kFieldLineMarginX, lineHeight);
    return line.translated(m_edit->pos());
}

bool DateEdit::event(QEvent *event)
{
    if (event->type() == QEvent::CursorChange) {
        if (testAttribute(Qt::WA_SetCursor)) {
            m_edit->setCursor(cursor());
            if (m_button)
                m_button->setCursor(cursor());
        } else {
            m_edit->setCursor(Qt::IBeamCursor); // the line edit's own cursor
            if (m_button)
                m_button->unsetCursor();
        }
    } else if (event->type() == QEvent::Show && !m_button) {
        makeButton();
    }
    return QWidget::event(event);
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit && watched != m_button)
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (isMouseEvent(type)) {
        if (forwardMouse(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event)))
            return true;
        // Handled here, so that an event the child ignores does not go on to this widget,
        // whose filters have seen it already.
        watched->event(event);
        event->accept();
        return true;
    }
    if (watched != m_edit)
        return false;
    switch (type) {
    case QEvent::Paint:
        if (textOverflows()) {
            // Outlined in red on screen only, over the text, as a text field is.
            m_edit->event(event);
            QPainter painter(m_edit);
            painter.setPen(QPen(QColor(0xd0, 0x10, 0x10), 2));
            painter.drawRect(QRectF(m_edit->rect()).adjusted(1, 1, -1, -1));
            return true;
        }
        break;
    case QEvent::KeyPress:
        Q_EMIT keyPressed(static_cast<QKeyEvent *>(event));
        break;
    case QEvent::FocusIn:
        setMaskShown(true);
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening the calendar or switching windows is not leaving the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            onLeave();
        break;
    }
    default:
        break;
    }
    return false;
}

bool DateEdit::forwardMouse(QWidget *child, QMouseEvent *event)
{
    QMouseEvent copy(event->type(), child->mapTo(this, event->position()), event->scenePosition(),
                     event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                     event->pointingDevice());
    // The copy stands for the same press on the same device: without the event's time Qt
    // takes it for a press at time 0, and the next press is never a double click.
    copy.setTimestamp(event->timestamp());
    m_reachedSelf = false;
    QCoreApplication::sendEvent(this, &copy);
    // When the copy did not reach our own handlers a filter on this widget took it.
    const bool taken = !m_reachedSelf;
    m_reachedSelf = false;
    return taken;
}

void DateEdit::mousePressEvent(QMouseEvent *event)
{
    m_reachedSelf = true;
    event->accept();
}

void DateEdit::mouseMoveEvent(QMouseEvent *event)
{
    m_reachedSelf = true;
    event->accept();
}

void DateEdit::mouseReleaseEvent(QMouseEvent *event)
{
    m_reachedSelf = true;
    event->accept();
}

void DateEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_reachedSelf = true;
    event->accept();
    Q_EMIT doubleClicked();
}

void DateEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Base));
    if (!m_frameVisible)
        return;
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (!m_threeD) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(r);
        return;
    }
    // Sunken bevel: dark above and left, light below and right.
    auto bevel = [&painter](const QRect &box, const QColor &topLeft, const QColor &bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
    };
    bevel(r, palette().color(QPalette::Dark), palette().color(QPalette::Light));
    bevel(r.adjusted(1, 1, -1, -1), palette().color(QPalette::Shadow),
          palette().color(QPalette::Midlight));
}

void DateEdit::resizeEvent(QResizeEvent *)
{
    layoutChildren();
}

int DateEdit::frameWidth() const
{
    if (!m_frameVisible)
        return 0;
    return m_threeD ? 2 : 1;
}

void DateEdit::layoutChildren()
{
    const int frame = frameWidth();
    QRect inner = rect().adjusted(frame, frame, -frame, -frame);
    if (m_buttonVisible) {
        const int width = qMin(kButtonWidth, inner.width());
        if (m_button)
            m_button->setGeometry(inner.right() - width + 1, inner.top(), width, inner.height());
        inner.setRight(inner.right() - width);
    }
    m_edit->setGeometry(inner);
}

void DateEdit::setMaskShown(bool shown)
{
    // The mask shows blanks and slashes; an empty date must look like an empty field, so
    // the mask is there only while the field is being edited or holds digits.
    if (shown == !m_edit->inputMask().isEmpty())
        return;
    if (shown) {
        m_edit->setInputMask(kMask);
    } else {
        m_edit->setInputMask(QString());
        m_edit->clear();
    }
}

void DateEdit::announceText()
{
    const QString now = text();
    if (now == m_lastText)
        return;
    m_lastText = now;
    Q_EMIT textChanged(now);
}

void DateEdit::onTextEdited()
{
    if (!m_edit->hasAcceptableInput())
        return;
    const QDate typed = QDate::fromString(m_edit->displayText(), kFormat);
    if (typed.isValid())
        Q_EMIT dateAccepted(typed);
}

void DateEdit::onLeave()
{
    const QString shown = text();
    if (shown.isEmpty()) {
        setMaskShown(false);
        return;
    }
    if (!QDate::fromString(shown, kFormat).isValid())
        Q_EMIT invalidDate(shown);
}

void DateEdit::pickDate(const QDate &date)
{
    m_calendar->hide();
    setDate(date);
    Q_EMIT datePicked(date);
    Q_EMIT dateAccepted(date);
}
