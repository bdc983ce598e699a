/*
 * Keeps the sheet's state and announces its changes by signal. The setters for a single field find
 * it by name through m_index, do nothing when the name is unknown or the value is already there,
 * and otherwise store first and emit after, so a slot reads the new value. m_fields holds the
 * fixed fields first and the free ones behind them, and m_index maps each name to its position
 * there. Whatever adds or removes a field must therefore bring m_index up to date before it emits.
 */
#include "document/sheetdocument.h"

#include "core/error.h"

namespace {

// The fixed fields the document holds as fields: all but the stamp.
constexpr int kFixedStates = kFixedFieldCount - 1;

} // namespace

// The order matters: the fields are created and indexed before applyDesign(), whose setters find
// them by name and would otherwise silently change nothing. No one can be connected yet, so the
// signals sent from here reach nobody.
SheetDocument::SheetDocument(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("SheetDocument"));
    CheckFieldCatalogue();
    for (const FieldSpec &spec : FieldCatalogue()) {
        // Leaving the stamp out is what kFixedStates counts on: the free fields start at that
        // position.
        if (spec.kind == FieldKind::Stamp)
            continue;
        FieldState state;
        state.name = spec.name;
        state.kind = spec.kind;
        m_fields.push_back(state);
    }
    reindex();
    applyDesign();
}

// Works through the public setters, so a field already in its design state emits nothing, while
// one that differs may emit several signals, one for each aspect changed.
void SheetDocument::applyDesign()
{
    for (const FieldSpec &spec : FieldCatalogue()) {
        if (spec.kind == FieldKind::Stamp) {
            // Filled in as a copy and set once, so that the whole reset gives at most one
            // stampChanged().
            StampState stamp = m_stamp;
            stamp.text = spec.firstValue;
            stamp.rect = spec.rect;
            stamp.font = DesignFont(spec.font);
            stamp.colour = Qt::black;
            stamp.angle = 0;
            stamp.visible = !spec.hidden;
            setStamp(stamp);
            continue;
        }
        setRect(spec.name, spec.rect);
        setFont(spec.name, DesignFont(spec.font));
        setColour(spec.name, Qt::black);
        setHidden(spec.name, spec.hidden);
        // Frame, cells and fitting are reset for text and tick fields alone; a label gets only its
        // text back, and any other kind keeps the text it has.
        if (spec.kind == FieldKind::Text || spec.kind == FieldKind::Tick) {
            setFrame(spec.name, true, false);
            setText(spec.name, spec.firstValue);
            setCombCells(spec.name, {});
            setFitted(spec.name, false);
        } else if (spec.kind == FieldKind::Label) {
            setText(spec.name, spec.firstValue);
        }
    }
}

// Rebuilds every position, because an erase moves all the fields behind it down by one.
void SheetDocument::reindex()
{
    m_index.clear();
    for (int i = 0; i < int(m_fields.size()); ++i)
        m_index.insert(m_fields[size_t(i)].name, i);
}

// The pointer leads into m_fields, so it must not be kept across addFreeField() or
// removeFreeField(), which may move the elements.
FieldState *SheetDocument::find(const QString &name)
{
    const auto at = m_index.constFind(name);
    return at == m_index.constEnd() ? nullptr : &m_fields[size_t(*at)];
}

const FieldState &SheetDocument::field(FieldId id) const
{
    const FieldState *state = field(FieldName(id));
    // The stamp's id finds nothing in m_fields. Where asserts are compiled out, the first field is
    // returned instead, so that the reference is still valid.
    Q_ASSERT_X(state, "SheetDocument::field", "the stamp is stamp()");
    return state ? *state : m_fields.front();
}

const FieldState *SheetDocument::field(const QString &name) const
{
    // The cast only shares the lookup: find() modifies nothing, and the caller gets the result
    // back as const.
    return const_cast<SheetDocument *>(this)->find(name);
}

bool SheetDocument::hasField(const QString &name) const
{
    // The stamp's name is not in m_index, so it is tested apart; this also keeps addFreeField()
    // from taking it.
    return m_index.contains(name) || name == FieldName(FieldId::NOTE);
}

QStringList SheetDocument::editOrder() const
{
    QStringList names;
    for (const FieldState &state : m_fields) {
        if (state.kind == FieldKind::Text || state.kind == FieldKind::Tick)
            names.append(state.name);
    }
    return names;
}

QStringList SheetDocument::freeFields() const
{
    QStringList names;
    // Additions go to the end and removals keep the order of the rest, so this walk gives the
    // creation order.
    for (size_t i = size_t(kFixedStates); i < m_fields.size(); ++i)
        names.append(m_fields[i].name);
    return names;
}

void SheetDocument::setText(const QString &name, const QString &text)
{
    FieldState *state = find(name);
    if (!state || state->text == text)
        return;
    state->text = text;
    Q_EMIT fieldChanged(name, FieldAspect::Text);
}

void SheetDocument::setRect(const QString &name, const QRect &rect)
{
    FieldState *state = find(name);
    if (!state || state->rect == rect)
        return;
    state->rect = rect;
    Q_EMIT fieldChanged(name, FieldAspect::Place);
}

void SheetDocument::setFont(const QString &name, const QFont &font)
{
    FieldState *state = find(name);
    // QFont's == overlooks what was never set; the resolved description does not.
    if (!state || (state->font == font && state->font.toString() == font.toString()))
        return;
    state->font = font;
    Q_EMIT fieldChanged(name, FieldAspect::Font);
}

void SheetDocument::setColour(const QString &name, const QColor &colour)
{
    FieldState *state = find(name);
    if (!state || state->colour == colour)
        return;
    state->colour = colour;
    Q_EMIT fieldChanged(name, FieldAspect::Colour);
}

void SheetDocument::setFrame(const QString &name, bool border, bool threeD)
{
    FieldState *state = find(name);
    if (!state || (state->border == border && state->threeD == threeD))
        return;
    state->border = border;
    state->threeD = threeD;
    // One signal covers both flags, even when both changed.
    Q_EMIT fieldChanged(name, FieldAspect::Frame);
}

void SheetDocument::setHidden(const QString &name, bool hidden)
{
    FieldState *state = find(name);
    if (!state || state->hidden == hidden)
        return;
    state->hidden = hidden;
    Q_EMIT fieldChanged(name, FieldAspect::Hiding);
}

void SheetDocument::setCombCells(const QString &name, const CombCells &cells)
{
    FieldState *state = find(name);
    if (!state || state->combCells == cells)
        return;
    state->combCells = cells;
    // setFitted() reports the same aspect, so a listener must read both values again.
    Q_EMIT fieldChanged(name, FieldAspect::Print);
}

void SheetDocument::setFitted(const QString &name, bool fitted)
{
    FieldState *state = find(name);
    if (!state || state->fitted == fitted)
        return;
    state->fitted = fitted;
    Q_EMIT fieldChanged(name, FieldAspect::Print);
}

QString SheetDocument::addFreeField(int number, const QString &prefix, const QString &text,
                                    const QRect &rect)
{
    const QString name = QStringLiteral("%1_%2").arg(prefix).arg(number);
    if (hasField(name))
        throw Error(QStringLiteral("Un composant nommé %1 existe déjà").arg(name));
    // A reference into m_fields, good only until the push_back below, which may reallocate;
    // everything needed from it is read before that.
    const QFont &nomFont = field(FieldId::NOM).font;
    FieldState state;
    state.name = name;
    state.kind = FieldKind::Text;
    state.text = text;
    state.rect = rect;
    // A copy of the name, size and style, not of what NOM's font may later become.
    state.font = QFont(nomFont.family());
    state.font.setPointSizeF(nomFont.pointSizeF());
    state.font.setBold(nomFont.bold());
    state.font.setItalic(nomFont.italic());
    state.font.setUnderline(nomFont.underline());
    state.font.setStrikeOut(nomFont.strikeOut());
    m_fields.push_back(state);
    // The new field is last and no other has moved, so one insertion is enough and no reindex() is
    // needed.
    m_index.insert(name, int(m_fields.size()) - 1);
    Q_EMIT freeFieldAdded(name);
    return name;
}

bool SheetDocument::removeFreeField(const QString &name)
{
    const auto at = m_index.constFind(name);
    // Positions below kFixedStates belong to the fixed fields, which are refused just like an
    // unknown name.
    if (at == m_index.constEnd() || *at < kFixedStates)
        return false;
    // The position is read from the index before reindex() empties it. The signal comes last, so a
    // slot no longer finds the field and may already reuse its name.
    m_fields.erase(m_fields.begin() + *at);
    reindex();
    Q_EMIT freeFieldRemoved(name);
    return true;
}

void SheetDocument::setStamp(const StampState &stamp)
{
    // StampState compares fonts with QFont's ==, so the resolved descriptions are compared as
    // well, as in setFont().
    if (m_stamp == stamp && m_stamp.font.toString() == stamp.font.toString())
        return;
    m_stamp = stamp;
    Q_EMIT stampChanged();
}

void SheetDocument::setViewOptions(const ViewOptions &options)
{
    if (m_view == options)
        return;
    m_view = options;
    Q_EMIT viewOptionsChanged();
}

void SheetDocument::setPresentation(const Presentation &presentation)
{
    if (m_presentation == presentation)
        return;
    m_presentation = presentation;
    Q_EMIT presentationChanged();
}

void SheetDocument::setIdentityLink(const IdentityLink &link)
{
    if (m_link == link)
        return;
    m_link = link;
    Q_EMIT identityLinkChanged();
}

// Compares the texts exactly and on each call, without clearing the link: a name edited and then
// typed back as it was holds the patient again. The matricule is not compared, so editing it does
// not break the link.
bool SheetDocument::holdsLinkedPatient() const
{
    return !m_link.isEmpty() && text(FieldId::NOM) == m_link.nom &&
           text(FieldId::DDN) == m_link.ddn;
}
