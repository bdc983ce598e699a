#include "app/print/sheetpage.h"

#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPainter>
#include <QStyle>

namespace {

constexpr qreal kWindowDpi = 96.0;

// QLineEdit keeps these margins between its text area and the line of text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

// The part of `rect` (in `widget`'s coordinates) that shows through every parent up to
// `client`, in `client`'s coordinates: a field beyond the image panel's edge is cut as on
// screen.
QRect visibleRect(const QWidget *widget, const QRect &rect, const QWidget *client)
{
    QRect r = rect & widget->rect();
    const QWidget *w = widget;
    while (w && w != client) {
        r.translate(w->pos());
        w = w->parentWidget();
        if (!w)
            return QRect();
        r &= w->rect();
    }
    return r;
}

QPoint offsetIn(const QWidget *widget, const QWidget *client)
{
    return widget->mapTo(client, QPoint(0, 0));
}

// A font given in points prints at that size: the painter works in window pixels, so the
// size is divided by the device's own scale. Pixel sizes are window pixels already.
QFont deviceFont(QFont font, const QPaintDevice *device)
{
    if (font.pixelSize() <= 0 && device && device->logicalDpiY() > 0)
        font.setPointSizeF(font.pointSizeF() * kWindowDpi / device->logicalDpiY());
    return font;
}

// Where QLineEdit puts the start of a line of text inside its text area, in the edit's
// coordinates, baseline included.
QPoint lineEditOrigin(const QLineEdit *edit, const QRect &line, const QString &text)
{
    const QFontMetrics metrics = edit->fontMetrics();
    const Qt::Alignment alignment =
        QStyle::visualAlignment(edit->layoutDirection(), edit->alignment());
    const int used = metrics.horizontalAdvance(text) + 1;
    int x = line.x();
    if (used <= line.width()) {
        if (alignment & Qt::AlignRight)
            x = line.x() + line.width() - used - 1;
        else if (alignment & Qt::AlignHCenter)
            x = line.x() - (used - line.width()) / 2;
    }
    return QPoint(x, line.y() + metrics.ascent());
}

// The line of text of a sheet field inside its text area, as QLineEdit lays it out.
QRect sheetEditLine(const SheetEdit *edit, const QString &text)
{
    const QRect area = edit->textArea();
    const QFontMetrics metrics = edit->fontMetrics();
    const int height = qMax(metrics.height(), metrics.boundingRect(text).height());
    int top = area.y() + (area.height() - height + 1) / 2;
    if (edit->alignment() & Qt::AlignTop)
        top = area.y() + kVerticalMargin;
    else if (edit->alignment() & Qt::AlignBottom)
        top = area.y() + area.height() - height - kVerticalMargin;
    return QRect(area.x() + kHorizontalMargin, top, area.width() - 2 * kHorizontalMargin, height);
}

} // namespace

SheetPage SheetPage::capture(const Sheet &sheet, const QWidget *client)
{
    SheetPage page;
    for (const SheetEdit *edit : sheet.edits()) {
        if (!edit->isVisibleTo(client))
            continue;
        const QString text = edit->displayText();
        page.addText(text, edit->font(), edit->palette().color(QPalette::Active, QPalette::Text),
                     offsetIn(edit, client) + lineEditOrigin(edit, sheetEditLine(edit, text), text),
                     visibleRect(edit, edit->textArea(), client));
    }
    for (const DateEdit *date : sheet.dateEdits()) {
        if (!date->isVisibleTo(client))
            continue;
        const QLineEdit *edit = date->lineEdit();
        const QString text = date->text();
        const QRect line = date->textRect().translated(-edit->pos());
        page.addText(text, edit->font(), edit->palette().color(QPalette::Active, QPalette::Text),
                     offsetIn(edit, client) + lineEditOrigin(edit, line, text),
                     visibleRect(edit, edit->rect(), client));
    }
    if (const QLabel *oriente = sheet.oriente(); oriente && oriente->isVisibleTo(client))
        page.addLabel(oriente, client);
    if (const StampLabel *note = sheet.note(); note && note->isVisibleTo(client)) {
        const QRect clip = visibleRect(note, note->rect(), client);
        if (!clip.isEmpty() && !note->text().isEmpty()) {
            Drawing drawing;
            QPainter recorder(&drawing.picture);
            note->paintStamp(recorder, true);
            recorder.end();
            drawing.at = offsetIn(note, client);
            drawing.clip = clip;
            page.m_drawings.append(drawing);
        }
    }
    return page;
}

void SheetPage::addLabel(const QLabel *label, const QWidget *client)
{
    const QString text = label->text();
    QRect area = label->contentsRect();
    area.adjust(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QFontMetricsF metrics(label->font());
    const Qt::Alignment alignment =
        QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    const qreal width = metrics.horizontalAdvance(text);
    qreal x = area.x();
    if (alignment & Qt::AlignRight)
        x = area.x() + area.width() - width;
    else if (alignment & Qt::AlignHCenter)
        x = area.x() + (area.width() - width) / 2;
    qreal top = area.y() + (area.height() - metrics.height()) / 2;
    if (alignment & Qt::AlignTop)
        top = area.y();
    else if (alignment & Qt::AlignBottom)
        top = area.y() + area.height() - metrics.height();
    const QPoint origin(qRound(x), qRound(top + metrics.ascent()));
    addText(text, label->font(), label->palette().color(QPalette::Active, label->foregroundRole()),
            offsetIn(label, client) + origin, visibleRect(label, area, client));
}

void SheetPage::addText(const QString &text, const QFont &font, const QColor &color,
                        const QPoint &origin, const QRect &clip)
{
    if (text.isEmpty() || clip.isEmpty())
        return;
    m_texts.append({text, font, color, QPointF(origin), clip});
}

void SheetPage::paint(QPainter &painter) const
{
    const QPaintDevice *device = painter.device();
    painter.save();
    if (device)
        painter.scale(device->logicalDpiX() / kWindowDpi, device->logicalDpiY() / kWindowDpi);
    for (const Text &t : m_texts) {
        // The printer's glyphs are not hinted as the screen's are: the clip keeps a text
        // that fills its field from spilling over the next one.
        painter.setClipRect(t.clip);
        painter.setFont(deviceFont(t.font, device));
        painter.setPen(t.color);
        painter.drawText(t.origin, t.text);
    }
    for (const Drawing &d : m_drawings) {
        painter.setClipRect(d.clip);
        painter.save();
        painter.translate(d.at);
        // A picture plays itself scaled from its own resolution to the device's: undo that,
        // the painter is in window pixels already.
        if (device)
            painter.scale(qreal(d.picture.logicalDpiX()) / device->logicalDpiX(),
                          qreal(d.picture.logicalDpiY()) / device->logicalDpiY());
        painter.drawPicture(0, 0, d.picture);
        painter.restore();
    }
    painter.restore();
}
