/*
 * Makes the form's widgets from the catalogue and keeps them in step with the sheet's document.
 * Changes on a widget reach the document through an event filter and text signals; changes of the
 * document come back through its own signals and are written to the widgets. A shared flag,
 * m_taking, is up while widget state is being stored, so that the document's answer is not applied
 * to the widgets in turn. Order matters: widgets are made and laid out, the document is filled
 * from them, and the two are bound last. A free field goes through the same stages when it is
 * created.
 */
#include "sheet/sheet.h"

#include "core/error.h"
#include "document/fieldcatalogue.h"
#include "document/printablefont.h"
#include "document/sheetdocument.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"
#include "sheet/uniformlist.h"

#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QScopedValueRollback>
#include <vector>

namespace {

// Works on a copy of the widget's palette, so roles other than these three keep their colours.
// Text is the role entry fields and lists draw with, WindowText the one labels use.
void setBlackOnWhite(QWidget *widget, const QColor &base = Qt::white)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(p);
}

// Screen readers read the label the user sees on the form, then where it lies and what to
// do there: never the internal name, nor the tick fields' bare hint.
void nameForScreenReaders(QWidget *widget, FieldKind kind, const QString &hint)
{
    const QString name = widget->objectName();
    QString description = FieldPlace(name);
    // The place may be empty, and at(0) needs at least one character.
    if (!description.isEmpty())
        description[0] = description.at(0).toUpper();
    const QString todo = kind == FieldKind::Tick
                             ? QStringLiteral("Case à cocher : la barre d'espace coche ou décoche")
                         : kind == FieldKind::Date ? QStringLiteral("Date au format jj/mm/aaaa")
                                                   : hint;
    // A hint that merely repeats the label is left out, or it would be read twice.
    if (!todo.isEmpty() && todo != FieldLabel(name))
        description += QStringLiteral(". ") + todo;
    widget->setAccessibleName(FieldLabel(name));
    widget->setAccessibleDescription(description);
    // The line edit inside a date field is a widget of its own for screen readers, so it needs the
    // same name and description.
    if (auto *date = qobject_cast<DateEdit *>(widget)) {
        date->lineEdit()->setAccessibleName(widget->accessibleName());
        date->lineEdit()->setAccessibleDescription(description);
    }
}

} // namespace

// The document is a child of the sheet and the sheet a child of the panel, so deleting the panel
// deletes both.
Sheet::Sheet(ImagePanel *panel, Lists lists)
    : QObject(panel), m_panel(panel), m_document(new SheetDocument(this))
{
    setObjectName(QStringLiteral("Sheet"));
    build(lists);
    applyDesign();
    applyTabOrder();
    // Must come before bindDocument(): nothing reported the design values while they were being
    // set, so they are read here in one go.
    updateDocument();
    bindDocument();
}

void Sheet::bindDocument()
{
    for (QWidget *widget : std::as_const(m_fixed))
        bindWidget(widget);
    connect(m_document, &SheetDocument::fieldChanged, this, &Sheet::applyField);
    connect(m_document, &SheetDocument::stampChanged, this, &Sheet::applyStamp);
    connect(m_document, &SheetDocument::presentationChanged, this, &Sheet::applyPresentation);
}

// To be called once per widget, after its object name is set. The name is copied into the
// connections and stays the document key, so a widget must not be renamed afterwards. Lists and
// the label have no text connection here.
void Sheet::bindWidget(QWidget *widget)
{
    const QString name = widget->objectName();
    widget->installEventFilter(this);
    if (auto *edit = qobject_cast<SheetEdit *>(widget)) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit, name] { m_document->setText(name, edit->text()); });
    } else if (auto *date = qobject_cast<DateEdit *>(widget)) {
        connect(date, &DateEdit::textChanged, this,
                [this, date, name] { m_document->setText(name, date->text()); });
    }
}

// Shown or hidden, a widget tells it even when its window was never on the screen; a
// shown widget tells its moves and sizes at once, and every widget its font.
bool Sheet::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!m_taking &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::FontChange)) {
        auto *widget = static_cast<QWidget *>(watched);
        // The document may signal the change at once; with the flag up, applyField() and
        // applyStamp() return without touching the widget. The rollback restores the former value
        // on leaving the scope.
        const QScopedValueRollback<bool> taking(m_taking, true);
        if (widget == m_note) {
            StampState stamp = m_document->stamp();
            stamp.rect = widget->geometry();
            stamp.font = widget->font();
            m_document->setStamp(stamp);
        } else if (type == QEvent::FontChange) {
            m_document->setFont(widget->objectName(), widget->font());
        } else {
            // A move and a resize both store the whole rectangle, in the panel's coordinates.
            m_document->setRect(widget->objectName(), widget->geometry());
        }
    }
    if (type == QEvent::ShowToParent || type == QEvent::HideToParent) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget == m_note) {
            // Equality here means disagreement, since one side says visible and the other hidden:
            // a stamp recorded as visible (true) on a label now hidden (true) is stored again with
            // visible false.
            if (!m_taking && m_document->stamp().visible == widget->isHidden()) {
                StampState stamp = m_document->stamp();
                stamp.visible = !widget->isHidden();
                const QScopedValueRollback<bool> taking(m_taking, true);
                m_document->setStamp(stamp);
            }
        } else if (!m_taking) {
            const QScopedValueRollback<bool> taking(m_taking, true);
            m_document->setHidden(widget->objectName(), widget->isHidden());
        }
    }
    // The base class answers false, so the widget still receives the event.
    return QObject::eventFilter(watched, event);
}

// Expects m_taking to be up, as both callers see to. Lists give their place, font and hiding, but
// no text.
void Sheet::takeField(QWidget *widget)
{
    const QString name = widget->objectName();
    m_document->setRect(name, widget->geometry());
    m_document->setFont(name, widget->font());
    m_document->setHidden(name, widget->isHidden());
    if (auto *edit = qobject_cast<SheetEdit *>(widget)) {
        m_document->setText(name, edit->text());
        m_document->setFrame(name, edit->hasBorder(), edit->threeD());
    } else if (auto *date = qobject_cast<DateEdit *>(widget)) {
        m_document->setText(name, date->text());
    } else if (widget == m_oriente) {
        m_document->setText(name, m_oriente->text());
    }
}

void Sheet::updateDocument()
{
    // Held for the whole pass, so that signals sent halfway do not write values not yet refreshed
    // back to the widgets.
    const QScopedValueRollback<bool> taking(m_taking, true);
    // Covers free fields as well as fixed ones, in no particular order. The stamp is left out
    // because it has a record of its own, filled below.
    for (QWidget *widget : std::as_const(m_byName)) {
        if (widget != m_note)
            takeField(widget);
    }
    // Starting from the present record keeps whatever members are not set below.
    StampState stamp = m_document->stamp();
    stamp.text = m_note->text();
    stamp.rect = m_note->geometry();
    stamp.font = m_note->font();
    stamp.colour = m_note->textColor();
    stamp.angle = m_note->angle();
    stamp.visible = !m_note->isHidden();
    m_document->setStamp(stamp);
    Presentation presentation = m_document->presentation();
    presentation.panel = m_panel->geometry();
    presentation.imageShown = !m_panel->image()->isHidden();
    m_document->setPresentation(presentation);
}

// Writes to the widget just the aspects named in the flags. A name without a widget is passed
// over, such as a pick list on a sheet made without them.
void Sheet::applyField(const QString &name, FieldAspects what)
{
    QWidget *widget = field(name);
    const FieldState *state = m_document->field(name);
    if (m_taking || !widget || !state)
        return;
    if (what & FieldAspect::Place && widget->geometry() != state->rect)
        widget->setGeometry(state->rect);
    if (what & FieldAspect::Font) {
        const QFont font = PrintableFont(state->font);
        if (widget->font() != font)
            widget->setFont(font);
    }
    if (what & FieldAspect::Hiding)
        widget->setVisible(!state->hidden);
    auto *edit = qobject_cast<SheetEdit *>(widget);
    if (what & FieldAspect::Print && edit) {
        edit->setCombCells(state->combCells);
        edit->setFitted(state->fitted);
    }
    if (what & FieldAspect::Frame && edit) {
        edit->setBorder(state->border);
        edit->setThreeD(state->threeD);
    }
    if (what & FieldAspect::Text) {
        // The comparison protects typing: each keystroke goes to the document and may come back
        // here, and setText() on a line edit would send the caret to the end and drop the
        // selection. It also ends the round trip when the document changed first.
        if (edit && edit->text() != state->text)
            edit->setText(state->text);
        else if (auto *date = qobject_cast<DateEdit *>(widget); date && date->text() != state->text)
            date->setText(state->text);
        else if (widget == m_oriente && m_oriente->text() != state->text)
            m_oriente->setText(state->text);
    }
}

void Sheet::applyStamp()
{
    if (m_taking)
        return;
    const StampState &stamp = m_document->stamp();
    // The event this causes passes through eventFilter(), which finds the document already in
    // agreement and stores nothing.
    m_note->setVisible(stamp.visible);
    if (m_note->geometry() != stamp.rect)
        m_note->setGeometry(stamp.rect);
    m_note->setText(stamp.text);
    const QFont font = PrintableFont(stamp.font);
    if (m_note->font() != font)
        m_note->setFont(font);
    m_note->setTextColor(stamp.colour);
    m_note->setAngle(stamp.angle);
}

// The panel and its image have no event filter from this class, so in the other direction their
// state is taken by updateDocument().
void Sheet::applyPresentation()
{
    if (m_taking)
        return;
    const Presentation &presentation = m_document->presentation();
    if (m_panel->geometry() != presentation.panel)
        m_panel->setGeometry(presentation.panel);
    m_panel->image()->setVisible(presentation.imageShown);
}

// Follows catalogue order, on which the order of edits() and dateEdits() rests.
void Sheet::build(Lists lists)
{
    for (const FieldSpec &spec : FieldCatalogue()) {
        if (spec.kind == FieldKind::List && lists == Lists::Left)
            continue;
        QWidget *widget = nullptr;
        switch (spec.kind) {
        case FieldKind::Text:
        case FieldKind::Tick: {
            auto *edit = new SheetEdit(m_panel);
            edit->setTickField(spec.kind == FieldKind::Tick);
            m_edits.append(edit);
            widget = edit;
            break;
        }
        case FieldKind::Date: {
            auto *date = new DateEdit(m_panel);
            m_dates.append(date);
            widget = date;
            break;
        }
        case FieldKind::List: {
            widget = UniformListDelegate::newList(m_panel);
            break;
        }
        case FieldKind::Label:
            m_oriente = new AutoSizeLabel(m_panel);
            widget = m_oriente;
            break;
        case FieldKind::Stamp:
            m_note = new StampLabel(m_panel);
            widget = m_note;
            break;
        }
        // The name comes first: the accessible texts and the indexes filled by addField() are all
        // looked up by it.
        widget->setObjectName(spec.name);
        nameForScreenReaders(widget, spec.kind, spec.hint);
        m_fixed.append(widget);
        addField(widget);
    }
    // What the panel holds besides the fields: the image, the parts of the fields.
    for (const QObject *object : m_panel->findChildren<QObject *>()) {
        const QString &name = object->objectName();
        // The search goes through all levels and finds the fields too. They are kept out because
        // nothing is ever removed from m_panelNames, while a name in m_byName can be freed.
        if (!name.isEmpty() && !m_byName.contains(name))
            m_panelNames.insert(name);
    }
}

// A second field of the same name would replace the first in both indexes, so createFreeField()
// checks the name beforehand.
void Sheet::addField(QWidget *widget)
{
    const QString name = widget->objectName();
    m_byName.insert(name, widget);
    if (auto *edit = qobject_cast<SheetEdit *>(widget))
        m_editByName.insert(name, edit);
}

// Names are unique in the whole window, actions and menus included. The fields are known
// by name; the rest of the window is searched without going through the panel, whose
// other objects were taken when it was built, so that the search does not grow with the
// free fields.
bool Sheet::nameTaken(const QString &name) const
{
    if (m_byName.contains(name) || m_panelNames.contains(name))
        return true;
    if (m_panel->objectName() == name)
        return true;
    QWidget *window = m_panel->window();
    // A panel that is its own window has nothing around it left to search.
    if (window == m_panel)
        return false;
    std::vector<const QObject *> pending{window};
    while (!pending.empty()) {
        const QObject *object = pending.back();
        pending.pop_back();
        for (const QObject *child : object->children()) {
            // Skipping the panel skips its whole subtree, free fields included.
            if (child == m_panel)
                continue;
            if (child->objectName() == name)
                return true;
            pending.push_back(child);
        }
    }
    return false;
}

// Free fields are not in m_fixed and stay as they are. Once the widgets are bound, the changes
// made here reach the document like any others.
void Sheet::applyDesign()
{
    for (QWidget *widget : std::as_const(m_fixed)) {
        // The result is used without a check, which holds because build() took the names in
        // m_fixed from the catalogue. The casts below rely on build() in the same way, one widget
        // class per kind.
        const FieldSpec &spec = *FindField(widget->objectName());
        widget->setGeometry(spec.rect);
        widget->setToolTip(spec.hint);
        widget->setFont(PrintableFont(DesignFont(spec.font)));
        widget->setVisible(!spec.hidden);
        switch (spec.kind) {
        case FieldKind::Text:
        case FieldKind::Tick: {
            auto *edit = static_cast<SheetEdit *>(widget);
            edit->setUpperCase(spec.upperCase);
            edit->setBorder(true);
            edit->setThreeD(false);
            edit->setText(spec.firstValue);
            setBlackOnWhite(edit);
            break;
        }
        case FieldKind::Date: {
            auto *date = static_cast<DateEdit *>(widget);
            date->setButtonFlat(spec.flatButton);
            setBlackOnWhite(date);
            break;
        }
        case FieldKind::List: {
            // Light yellow for the cities, light cyan for the funds.
            const bool cities = spec.name == QLatin1String("LISTE_VILLES");
            setBlackOnWhite(widget, cities ? QColor(255, 255, 128) : QColor(128, 255, 255));
            break;
        }
        case FieldKind::Label:
            // Never smaller than at design time: a narrower font would leave a label too
            // low to be grabbed between its bands.
            m_oriente->setMinimumSize(spec.rect.size());
            m_oriente->setText(spec.firstValue);
            setBlackOnWhite(m_oriente);
            break;
        case FieldKind::Stamp:
            m_note->setText(spec.firstValue);
            break;
        }
    }
}

void Sheet::applyTabOrder()
{
    QWidget *previous = nullptr;
    for (const QString &name : FieldTabOrder()) {
        QWidget *widget = field(name);
        if (!widget)
            continue;
        // Adds the Tab bit and keeps the rest: ClickFocus (2) with TabFocus (1) gives 3, so a
        // click still gives the focus.
        widget->setFocusPolicy(Qt::FocusPolicy(widget->focusPolicy() | Qt::TabFocus));
        if (previous)
            QWidget::setTabOrder(previous, widget);
        // Moves on only past widgets that exist, so a missing field leaves no gap: with A, B, C
        // and no B, C follows A.
        previous = widget;
    }
}

// Free fields are told apart by name alone. A prefix given to createFreeField() must therefore end
// in NOUVEAU: with number 3 it makes NOUVEAU_3, which is found here and can be removed.
QList<SheetEdit *> Sheet::freeFields() const
{
    QList<SheetEdit *> result;
    for (SheetEdit *edit : m_edits) {
        if (edit->objectName().contains(QLatin1String("NOUVEAU_")))
            result.append(edit);
    }
    return result;
}

// Null for an unknown name.
QWidget *Sheet::field(const QString &name) const
{
    return m_byName.value(name);
}

SheetEdit *Sheet::edit(const QString &name) const
{
    return m_editByName.value(name);
}

// Null also when the name belongs to a field of another kind.
DateEdit *Sheet::dateEdit(const QString &name) const
{
    return qobject_cast<DateEdit *>(field(name));
}

QListView *Sheet::list(const QString &name) const
{
    return qobject_cast<QListView *>(field(name));
}

SheetEdit *Sheet::createFreeField(int number, const QString &prefix, const QString &text, int left,
                                  int top, int width)
{
    const QString name = QStringLiteral("%1_%2").arg(prefix).arg(number);
    // Checked before anything is made, so the exception leaves the sheet unchanged.
    if (nameTaken(name))
        throw Error(QStringLiteral("Un composant nommé %1 existe déjà").arg(name));

    auto *edit = new SheetEdit(m_panel);
    edit->setObjectName(name);
    edit->setToolTip(name);
    nameForScreenReaders(edit, FieldKind::Text, QString());
    edit->setProperty("tag", number);
    edit->setText(text);
    // Needs a text or tick field called NOM in the catalogue, as the pointer is used directly.
    const QFont &nomFont = this->edit(QStringLiteral("NOM"))->font();
    // Built afresh from the attributes listed, so others, such as letter spacing or stretch, stay
    // at their defaults.
    QFont font(nomFont.family());
    font.setPointSizeF(nomFont.pointSizeF());
    font.setBold(nomFont.bold());
    font.setItalic(nomFont.italic());
    font.setUnderline(nomFont.underline());
    font.setStrikeOut(nomFont.strikeOut());
    // Must precede setGeometry(), whose height comes from this font: 15 pixels of font height give
    // a field 21 high.
    edit->setFont(font);
    edit->setThreeD(false);
    edit->setBorder(true);
    setBlackOnWhite(edit);
    // Like an auto-sized edit, the height follows from the font.
    edit->setGeometry(left, top, width, edit->fontMetrics().height() + 6);
    // A child added to a panel already on screen stays hidden until shown.
    edit->show();
    m_edits.append(edit);
    addField(edit);
    // The document must know the field before takeField() stores its font, frame and the rest
    // under that name.
    m_document->addFreeField(number, prefix, text, edit->geometry());
    {
        const QScopedValueRollback<bool> taking(m_taking, true);
        takeField(edit);
    }
    // Bound after the set-up, so that none of the steps above is reported as a change.
    bindWidget(edit);
    // Listeners can already find the field by name, in the document and on the sheet.
    Q_EMIT freeFieldCreated(edit);
    return edit;
}

void Sheet::removeFreeField(SheetEdit *field)
{
    // Compares pointers without following them, so null, a fixed field or a field already removed
    // ends here.
    if (!freeFields().contains(field))
        return;
    m_edits.removeOne(field);
    // Its name is free again: a later field may take it.
    m_byName.remove(field->objectName());
    m_editByName.remove(field->objectName());
    // The name has left the indexes by now, so a signal about it finds no widget to update.
    m_document->removeFreeField(field->objectName());
    // Last, because the name is read from the field above. The deletion is immediate: do not call
    // this from one of the field's own signals or event handlers, and drop pointers to it.
    delete field;
}
