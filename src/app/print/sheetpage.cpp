#include "app/print/sheetpage.h"

#include "sheet/dateedit.h"
#include "sheet/designtext.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtMath>

namespace {

constexpr qreal kWindowDpi = 96.0;

// QLineEdit keeps these margins between its text area and the line of text, and one pixel
// for the cursor beside a right-aligned text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
constexpr int kCursorWidth = 1;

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

qreal dpiX(const QPaintDevice *device)
{
    return device && device->logicalDpiX() > 0 ? device->logicalDpiX() : kWindowDpi;
}

qreal dpiY(const QPaintDevice *device)
{
    return device && device->logicalDpiY() > 0 ? device->logicalDpiY() : kWindowDpi;
}

QRectF toDevice(const QRectF &r, qreal kx, qreal ky)
{
    return QRectF(r.x() * kx, r.y() * ky, r.width() * kx, r.height() * ky);
}

// The text area of a line edit without frame or text margins: the date editors'.
QRect lineEditContents(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = 0;
    option.midLineWidth = 0;
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
}

} // namespace

SheetPage SheetPage::capture(const Sheet &sheet, const QWidget *client)
{
    SheetPage page;
    for (const SheetEdit *edit : sheet.edits()) {
        if (!edit->isVisibleTo(client))
            continue;
        const QRect area = edit->textArea();
        page.addText({edit->objectName(), edit->displayText(), edit->font(),
                      edit->palette().color(QPalette::Active, QPalette::Text),
                      area.translated(offsetIn(edit, client)),
                      QStyle::visualAlignment(edit->layoutDirection(), edit->alignment()),
                      visibleRect(edit, area, client), true});
    }
    for (const DateEdit *date : sheet.dateEdits()) {
        if (!date->isVisibleTo(client))
            continue;
        const QLineEdit *edit = date->lineEdit();
        page.addText({date->objectName(), date->text(), edit->font(),
                      edit->palette().color(QPalette::Active, QPalette::Text),
                      lineEditContents(edit).translated(offsetIn(edit, client)),
                      QStyle::visualAlignment(edit->layoutDirection(), edit->alignment()),
                      visibleRect(edit, edit->rect(), client), true});
    }
    if (const QLabel *oriente = sheet.oriente(); oriente && oriente->isVisibleTo(client))
        page.addLabel(oriente, client);
    if (const StampLabel *note = sheet.note(); note && note->isVisibleTo(client)) {
        const QRect clip = visibleRect(note, note->rect(), client);
        if (!clip.isEmpty() && !note->text().isEmpty()) {
            Drawing drawing;
            drawing.field = note->objectName();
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

void SheetPage::addFormImage(const FormImage *image, const QWidget *client)
{
    if (!image || image->picture().isNull())
        return;
    m_form = image->picture();
    m_formRect = QRect(offsetIn(image, client), image->size());
    m_formClip = visibleRect(image, image->rect(), client);
    // A panel that was never shown (the command line) has not laid its picture out yet:
    // the picture fills it, as it will once shown.
    const QWidget *panel = image->parentWidget();
    if (panel && panel->testAttribute(Qt::WA_PendingResizeEvent)) {
        m_formRect = QRect(offsetIn(panel, client), panel->size());
        m_formClip = visibleRect(panel, panel->rect(), client);
    }
}

void SheetPage::addLabel(const QLabel *label, const QWidget *client)
{
    QRect area = label->contentsRect();
    area.adjust(label->margin(), label->margin(), -label->margin(), -label->margin());
    addText({label->objectName(), label->text(), label->font(),
             label->palette().color(QPalette::Active, label->foregroundRole()),
             area.translated(offsetIn(label, client)),
             QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
             visibleRect(label, area, client), false});
}

void SheetPage::addText(const Text &text)
{
    if (text.text.isEmpty() || text.clip.isEmpty())
        return;
    m_texts.append(text);
    m_texts.last().text = DesignFittingPart(text.text, text.area.width());
}

SheetPage::Laid SheetPage::layOut(const Text &t, const QPaintDevice *device)
{
    const qreal kx = dpiX(device) / kWindowDpi;
    const qreal ky = dpiY(device) / kWindowDpi;
    // Laid out in the font as the window shows it, by its design, in window pixels: a long
    // text ends on paper where it ends in the window, and is cut exactly when the window
    // outlines it. A font in pixels measures the same on every device.
    const QFontMetricsF metrics(DesignFont(t.font), const_cast<QPaintDevice *>(device));
    const qreal scale = kDesignScale;
    const qreal advance = DesignAdvance(t.font, t.text);
    Laid laid;
    laid.width = advance;
    laid.ascent = metrics.ascent() / scale;
    laid.descent = metrics.descent() / scale;
    laid.clip = toDevice(t.clip, kx, ky);

    if (t.lineEdit) {
        // QLineEdit's own layout, in whole window pixels.
        const int ascent = qRound(laid.ascent);
        const int descent = qRound(laid.descent);
        const int height =
            qMax(ascent + descent, qRound(metrics.boundingRect(t.text).height() / scale));
        const QRect &area = t.area;
        int top = area.y() + (area.height() - height + 1) / 2;
        if (t.alignment & Qt::AlignTop)
            top = area.y() + kVerticalMargin;
        else if (t.alignment & Qt::AlignBottom)
            top = area.y() + area.height() - height - kVerticalMargin;
        const QRect line(area.x() + kHorizontalMargin, top, area.width() - 2 * kHorizontalMargin,
                         height);
        const int used = qRound(advance) + kCursorWidth;
        int x = line.x();
        if (used <= line.width()) {
            if (t.alignment & Qt::AlignRight)
                x = line.x() + line.width() - used - kCursorWidth;
            else if (t.alignment & Qt::AlignHCenter)
                x = line.x() - (used - line.width()) / 2;
        }
        // Cut when the glyphs run past the text area, through which the line edit shows.
        laid.cut = x + advance > area.x() + area.width();
        laid.baseline = QPointF(x, top + ascent);
        return laid;
    }

    // QLabel's layout, unrounded.
    const QRectF area = t.area;
    const qreal height = metrics.height() / scale;
    qreal x = area.x();
    if (t.alignment & Qt::AlignRight)
        x = area.x() + area.width() - advance;
    else if (t.alignment & Qt::AlignHCenter)
        x = area.x() + (area.width() - advance) / 2;
    qreal top = area.y() + (area.height() - height) / 2;
    if (t.alignment & Qt::AlignTop)
        top = area.y();
    else if (t.alignment & Qt::AlignBottom)
        top = area.y() + area.height() - height;
    laid.cut = advance > area.width();
    laid.baseline = QPointF(x, top + laid.ascent);
    return laid;
}

void SheetPage::paint(QPainter &painter, const PagePlacement &placement) const
{
    const QPaintDevice *device = painter.device();
    const qreal kx = dpiX(device) / kWindowDpi;
    const qreal ky = dpiY(device) / kWindowDpi;
    painter.save();
    const QPointF origin(placement.origin.x() * dpiX(device) / 72.0,
                         placement.origin.y() * dpiY(device) / 72.0);
    painter.setTransform(placement.correction.transform(origin, dpiX(device), dpiY(device)), true);

    if (!m_form.isNull()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(toDevice(m_formClip, kx, ky));
        painter.drawImage(toDevice(m_formRect, kx, ky), m_form);
        painter.restore();
    }
    for (const Text &t : m_texts) {
        const Laid laid = layOut(t, device);
        // The printer's glyphs are not hinted as the screen's are: the clip keeps a text
        // that fills its field from spilling over the next one.
        painter.setClipRect(laid.clip);
        painter.save();
        painter.scale(kx, ky);
        painter.setPen(t.color);
        DrawDesignText(painter, laid.baseline, t.font, t.text);
        painter.restore();
    }
    painter.setClipping(false);
    for (const Drawing &d : m_drawings) {
        painter.save();
        painter.scale(kx, ky);
        painter.setClipRect(d.clip);
        painter.translate(d.at);
        // A picture plays itself scaled from its own resolution to the device's: undo that,
        // the painter is in window pixels already.
        painter.scale(qreal(d.picture.logicalDpiX()) / dpiX(device),
                      qreal(d.picture.logicalDpiY()) / dpiY(device));
        painter.drawPicture(0, 0, d.picture);
        painter.restore();
    }
    painter.restore();
}

QList<SheetPage::PlacedText> SheetPage::placedTexts(const QPaintDevice *device,
                                                    const PagePlacement &placement) const
{
    const qreal kx = dpiX(device) / kWindowDpi;
    const qreal ky = dpiY(device) / kWindowDpi;
    const QPointF origin(placement.origin.x() * dpiX(device) / 72.0,
                         placement.origin.y() * dpiY(device) / 72.0);
    const QTransform correction =
        placement.correction.transform(origin, dpiX(device), dpiY(device));
    QList<PlacedText> placed;
    for (const Text &t : m_texts) {
        const Laid laid = layOut(t, device);
        const QRectF ink = toDevice(QRectF(laid.baseline.x(), laid.baseline.y() - laid.ascent,
                                           laid.width, laid.ascent + laid.descent),
                                    kx, ky) &
                           laid.clip;
        placed.append({t.field, t.text, laid.cut, correction.mapRect(ink)});
    }
    for (const Drawing &d : m_drawings)
        placed.append({d.field, QString(), false, correction.mapRect(toDevice(d.clip, kx, ky))});
    return placed;
}
