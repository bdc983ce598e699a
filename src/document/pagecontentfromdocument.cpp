#include "document/pagecontentfromdocument.h"

#include "document/pagerenderer.h"
#include "document/printablefont.h"
#include "document/sheetdocument.h"

#include <QDate>
#include <QFontMetrics>

namespace {

// The window's client area scrolls over the whole panel, at least over the design size,
// from its own top-left corner: the page's origin.
constexpr int kContentWidth = 772;
constexpr int kContentHeight = 1110;
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
// The line edits and labels of the sheet keep Qt's default alignment, drawn left to right.
constexpr Qt::Alignment kAlignment = Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter;

bool hasDigit(const QString &text)
{
    for (const QChar c : text) {
        if (c.isDigit())
            return true;
    }
    return false;
}

bool isSeparator(qsizetype i)
{
    return kDateFormat.at(i) == QLatin1Char('/');
}

// The mask "99/99/9999; " applied as Qt's line edit applies it to a text it is given: digits
// fill the digit places in turn, a slash jumps to the next slash, anything else is dropped.
QString masked(const QString &text)
{
    const qsizetype length = kDateFormat.size();
    QString shown;
    qsizetype i = 0;
    for (qsizetype k = 0; k < text.size() && i < length; ++k) {
        const QChar c = text.at(k);
        while (i < length && isSeparator(i) && c != QLatin1Char('/')) {
            shown += QLatin1Char('/');
            ++i;
        }
        if (i >= length)
            break;
        if (isSeparator(i)) {
            shown += c;
            ++i;
        } else if (c.isDigit()) {
            shown += c;
            ++i;
        } else if (c == QLatin1Char('/')) {
            qsizetype next = i;
            while (next < length && !isSeparator(next))
                ++next;
            if (next < length && (text.size() != 1 || i == 0 || !isSeparator(i - 1))) {
                shown += QString(next - i, QLatin1Char(' '));
                shown += c;
                i = next + 1;
            }
        }
    }
    for (; i < length; ++i)
        shown += isSeparator(i) ? QLatin1Char('/') : QLatin1Char(' ');
    return shown;
}

bool inFieldForm(const QString &text)
{
    if (text.size() != kDateFormat.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isSeparator(i) ? c != QLatin1Char('/') : c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The part of `box` (panel coordinates) that shows through the panel and the client area,
// in page coordinates.
QRect visible(const QRect &box, const QRect &panel)
{
    const QRect content(0, 0, qMax(kContentWidth, panel.right() + 1),
                        qMax(kContentHeight, panel.bottom() + 1));
    return (box & QRect(QPoint(0, 0), panel.size())).translated(panel.topLeft()) & content;
}

bool shows(const SheetDocument &document, FieldId id)
{
    return !document.field(id).hidden;
}

} // namespace

QString DateFieldDisplay(const QString &text)
{
    if (!hasDigit(text))
        return QString();
    if (inFieldForm(text))
        return text;
    const QDate loose = QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy"));
    return masked(loose.isValid() ? loose.toString(kDateFormat) : text);
}

PageContent PageContentFromDocument(const SheetDocument &document, const QImage &formPicture)
{
    PageContent content;
    const QRect panel = document.presentation().panel;
    const QStringList freeFields = document.freeFields();
    // On paper the fields have no frame: the text box is the field's place.
    for (const QString &name : document.editOrder()) {
        const FieldState &field = *document.field(name);
        if (field.hidden)
            continue;
        const PageText::Kind kind = field.kind == FieldKind::Tick ? PageText::Kind::Tick
                                    : freeFields.contains(name)   ? PageText::Kind::Free
                                                                  : PageText::Kind::Text;
        const QRect box = field.rect.translated(panel.topLeft());
        content.addText({kind, name, field.text, PrintableFont(field.font), field.colour, box,
                         kAlignment, visible(field.rect, panel),
                         ShiftedCombCells(field.combCells, box.x()), field.fitted});
    }
    const bool pregnancy = document.field(FieldId::COCHE_MATERNITE).ticked();
    for (const FieldSpec &spec : FieldCatalogue()) {
        if (spec.kind != FieldKind::Date)
            continue;
        const FieldState &field = document.field(spec.id);
        if (spec.id == FieldId::DDG ? !pregnancy : field.hidden)
            continue;
        content.addText({PageText::Kind::Date, spec.name, DateFieldDisplay(field.text),
                         PrintableFont(field.font), field.colour,
                         field.rect.translated(panel.topLeft()), kAlignment,
                         visible(field.rect, panel)});
    }
    // "orienté" shows beside the doctor's name only; it sizes itself to its text, never
    // smaller than at design time.
    if (shows(document, FieldId::oriente) && shows(document, FieldId::MEDECIN)) {
        const FieldState &label = document.field(FieldId::oriente);
        const QFont font = PrintableFont(label.font);
        const QSize fit = QFontMetrics(font)
                              .boundingRect(QRect(0, 0, 2000, 2000),
                                            int(kAlignment) | Qt::TextExpandTabs, label.text)
                              .size()
                              .expandedTo(Field(FieldId::oriente).rect.size());
        const QRect box(label.rect.topLeft(), fit);
        content.addText({PageText::Kind::Label, label.name, label.text, font, label.colour,
                         box.translated(panel.topLeft()), kAlignment, visible(box, panel)});
    }
    if (const StampState &state = document.stamp(); state.visible) {
        PageStamp stamp;
        stamp.field = FieldName(FieldId::NOTE);
        stamp.text = state.text;
        stamp.angle = (state.angle % 360 + 360) % 360; // as the label turns it
        stamp.font = PrintableFont(state.font);
        stamp.textColor = state.colour;
        const QRect box(state.rect.topLeft(), PageRenderer::stampSize(stamp));
        stamp.box = box.translated(panel.topLeft());
        stamp.clip = visible(box, panel);
        content.addStamp(stamp);
    }
    if (!formPicture.isNull()) {
        content.formPicture = formPicture;
        content.formBox = panel;
        content.formClip = visible(QRect(QPoint(0, 0), panel.size()), panel);
    }
    return content;
}
