/*
 * Maps the state of the sheet to ini entries through rows that pair a section and key with a
 * getter, a setter, a default and a condition for writing. LayoutKeys builds the rows of one part;
 * LoadLayoutPart runs them from file to state and SaveLayout from state to file, so both
 * directions share one description. A row without a setter is only saved. Free fields are made by
 * LoadFreeFields, which reads sections by their recorded names; where the Edits part is loaded
 * too, it belongs before that call, since it reads by present names and could overwrite a recorded
 * place.
 */
#include "document/layouttable.h"

#include "core/bounds.h"
#include "core/ini.h"
#include "document/actvalues.h"
#include "document/sheetdocument.h"

namespace {

// For the plain ASCII literals of the tables: Latin-1 makes one character of each byte, so an
// accented literal in UTF-8 would come out garbled.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

using Get = std::function<QVariant(const LayoutState &)>;
using Set = std::function<void(LayoutState &, const QVariant &)>;

// Platform colour integers keep red in the low byte; a negative one is a system colour.
int colourToInt(const QColor &c)
{
    // Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. Alpha is not kept.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// Inverse of colourToInt: 33023 gives back 255, 128 and 0. Bits above the low 24 are ignored.
QColor colourFromInt(int value, const QColor &fallback)
{
    // The system colour is not looked up: the caller's colour stays, and the next save writes that
    // one as an ordinary number.
    if (value < 0)
        return fallback;
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The path is taken from the state at each call, so rows follow the form file in force when they
// are read or written. Settings rows hand an empty name to the Ini calls.
QString fileName(const LayoutState &state, LayoutFile file)
{
    return file == LayoutFile::Layout ? state.paths->FORM_INI : QString();
}

// Reads one entry by its type. The limits are applied after the read, so they hold for the default
// as well as for a number found in the file.
QVariant readValue(const LayoutKey &key, const QVariant &def, const QString &file)
{
    switch (key.type) {
    case LayoutValue::Text:
        return Ini_ReadString(key.section, key.key, def.toString(), file);
    case LayoutValue::Integer:
        return Ini_ReadInteger(key.section, key.key, def.toInt(), file);
    case LayoutValue::Coordinate:
        return Bounded_Coordinate(Ini_ReadInteger(key.section, key.key, def.toInt(), file));
    case LayoutValue::Size:
        return Bounded_Size(Ini_ReadInteger(key.section, key.key, def.toInt(), file));
    case LayoutValue::FontSize:
        return Bounded_FontSize(Ini_ReadInteger(key.section, key.key, def.toInt(), file));
    case LayoutValue::Bool:
        return Ini_ReadBool(key.section, key.key, def.toBool(), file);
    }
    // Reached only by a type outside the enumeration; the switch has no default label, which lets
    // a compiler warn when a new type is left out.
    return def;
}

// Numbers go out as they stand, whichever numeric type the row has: limits are a matter of reading
// only.
void writeValue(const LayoutKey &key, const QVariant &value, const QString &file)
{
    switch (key.type) {
    case LayoutValue::Text:
        Ini_WriteString(key.section, key.key, value.toString(), file);
        return;
    case LayoutValue::Integer:
    case LayoutValue::Coordinate:
    case LayoutValue::Size:
    case LayoutValue::FontSize:
        Ini_WriteInteger(key.section, key.key, value.toInt(), file);
        return;
    case LayoutValue::Bool:
        Ini_WriteBool(key.section, key.key, value.toBool(), file);
        return;
    }
}

// The place of a field: X, Y and Z (the width), and this program's H beside them: the
// Windows program reads X, Y and Z only, its edits' height following their font.
enum class Height
{
    Kept,
    Stored
};

// Adds the rows X, Y, Z and, on request, H, in that order; orienteKeys counts on Z being last when
// H is left out. They carry no default of their own, so an entry missing from the file leaves that
// part of the rectangle as it is.
void addPlace(std::vector<LayoutKey> &keys, const QString &name, Height height)
{
    // The name is captured by value because the rows outlive this call. The field is looked up
    // anew at each use and must exist in the document by then, as the pointer is not tested.
    auto rectOf = [name](const LayoutState &st) { return st.document->field(name)->rect; };
    auto place = [&](const char *key, LayoutValue type, int (QRect::*get)() const,
                     void (*apply)(QRect &, int)) {
        keys.push_back({LayoutFile::Layout, name, s(key), type,
                        [rectOf, get](const LayoutState &st) { return (rectOf(st).*get)(); },
                        [rectOf, name, apply](LayoutState &st, const QVariant &v) {
                            // Starts from the current rectangle and changes one part, so the rows
                            // add up whatever their order.
                            QRect r = rectOf(st);
                            apply(r, v.toInt());
                            st.document->setRect(name, r);
                        },
                        QVariant(), nullptr});
    };
    // moveLeft keeps the width where setLeft would keep the right edge: with x 10 and width 100,
    // an X of 50 still gives width 100, against 60 with setLeft.
    place("X", LayoutValue::Coordinate, &QRect::x, [](QRect &r, int v) { r.moveLeft(v); });
    place("Y", LayoutValue::Coordinate, &QRect::y, [](QRect &r, int v) { r.moveTop(v); });
    place("Z", LayoutValue::Size, &QRect::width, [](QRect &r, int v) { r.setWidth(v); });
    // With Kept there is no H row at all, so the height is neither read nor written.
    if (height == Height::Stored)
        place("H", LayoutValue::Size, &QRect::height, [](QRect &r, int v) { r.setHeight(v); });
}

// BOLD, ITALIC, UNDERLINE and STRIKEOUT of `font`; a style read true is added, never taken
// away.
void addStyles(std::vector<LayoutKey> &keys, LayoutFile file, const QString &section,
               const std::function<QFont(const LayoutState &)> &font,
               const std::function<void(LayoutState &, void (*)(QFont &))> &add, bool boldAbsent)
{
    // Pairs each key with the QFont getter used on saving and the change used on loading. The
    // lambdas capture nothing, which lets them convert to plain function pointers.
    const struct
    {
        const char *key;
        bool (QFont::*get)() const;
        void (*set)(QFont &);
    } styles[] = {
        {"BOLD", &QFont::bold, [](QFont &f) { f.setBold(true); }},
        {"ITALIC", &QFont::italic, [](QFont &f) { f.setItalic(true); }},
        {"UNDERLINE", &QFont::underline, [](QFont &f) { f.setUnderline(true); }},
        {"STRIKEOUT", &QFont::strikeOut, [](QFont &f) { f.setStrikeOut(true); }},
    };
    for (const auto &style : styles) {
        // A plain bool makes a valid default, so a missing style reads as false and changes
        // nothing, save for BOLD when boldAbsent is set: there a missing key makes the font bold.
        const bool absent = boldAbsent && qstrcmp(style.key, "BOLD") == 0;
        // Copied out of the local table, which is gone by the time the row is run.
        auto get = style.get;
        auto set = style.set;
        keys.push_back({file, section, s(style.key), LayoutValue::Bool,
                        [font, get](const LayoutState &st) { return (font(st).*get)(); },
                        [add, set](LayoutState &st, const QVariant &v) {
                            if (v.toBool())
                                add(st, set);
                        },
                        absent, nullptr});
    }
}

// Needs the state while building, not just when the rows run: the key of the ACTE row is itself
// the models folder.
void settingsKeys(std::vector<LayoutKey> &keys, const LayoutState &state)
{
    const auto settings = LayoutFile::Settings;
    // No setter, so LoadLayoutPart passes over this row and the one after it; SaveLayout still
    // writes them.
    keys.push_back({settings, s("DEFAUT"), s("IMAGE"), LayoutValue::Text,
                    [](const LayoutState &st) { return st.paths->FORM_IMAGE; }, nullptr, QVariant(),
                    nullptr});
    keys.push_back({settings, s("DEFAUT"), s("INI"), LayoutValue::Text,
                    [](const LayoutState &st) { return st.paths->FORM_INI; }, nullptr, QVariant(),
                    nullptr});
    // These defaults are valid values, an empty QString included, so a missing entry replaces the
    // field's text instead of keeping it.
    for (const FieldId id : {FieldId::NOM, FieldId::MATRICULE, FieldId::DDN, FieldId::ADRESSE}) {
        keys.push_back(
            {settings, s("IDENTITE"), FieldName(id), LayoutValue::Text,
             [id](const LayoutState &st) { return st.document->text(id); },
             [id](LayoutState &st, const QVariant &v) { st.document->setText(id, v.toString()); },
             id == FieldId::NOM ? s("TARTAMPION HUGUETTE") : QString(), nullptr});
    }
    // The act chosen last for this models folder; read with the paths.
    keys.push_back({settings, s("ACTE"), state.paths->DOSSIER_MODELES, LayoutValue::Text,
                    [](const LayoutState &st) { return st.paths->ACTE_COURANT; }, nullptr,
                    QVariant(), nullptr});
}

// One row for each entry of ActValueKeys, which supplies section, key and default. Its field names
// must exist in the document, as the getter uses the pointer untested.
void actKeys(std::vector<LayoutKey> &keys)
{
    for (const ActValueKey &value : ActValueKeys()) {
        const QString field = value.field;
        keys.push_back({LayoutFile::Layout, value.section, value.key, LayoutValue::Text,
                        [field](const LayoutState &st) { return st.document->field(field)->text; },
                        [field](LayoutState &st, const QVariant &v) {
                            st.document->setText(field, v.toString());
                        },
                        value.absent, nullptr});
    }
}

// None of these rows has a setter, so loading this part changes nothing; they exist for the save.
void optionKeys(std::vector<LayoutKey> &keys)
{
    const auto settings = LayoutFile::Settings;
    const QString options = s("OPTIONS");
    // Without the options tool there is no state to record: its three rows are then not written
    // and the earlier entries stay in the file.
    auto hasOptions = [](const LayoutState &st) { return st.tools.hasOptions; };
    // Comes from the document, not from the tool, so it is written with or without one; TAMPON
    // below is alike.
    keys.push_back({settings, options, s("VERROU"), LayoutValue::Bool,
                    [](const LayoutState &st) { return st.document->viewOptions().locked; },
                    nullptr, QVariant(), nullptr});
    keys.push_back({settings, options, s("AFFICHE"), LayoutValue::Bool,
                    [](const LayoutState &st) { return st.tools.optionsShown; }, nullptr,
                    QVariant(), hasOptions});
    keys.push_back({settings, options, s("X"), LayoutValue::Integer,
                    [](const LayoutState &st) { return st.tools.optionsPlace.x(); }, nullptr,
                    QVariant(), hasOptions});
    keys.push_back({settings, options, s("Y"), LayoutValue::Integer,
                    [](const LayoutState &st) { return st.tools.optionsPlace.y(); }, nullptr,
                    QVariant(), hasOptions});
    // The same flag goes out as VISIBLE in the stamp rows of the layout file, and it is that entry
    // which the load reads.
    keys.push_back({settings, options, s("TAMPON"), LayoutValue::Bool,
                    [](const LayoutState &st) { return st.document->stamp().visible; }, nullptr,
                    QVariant(), nullptr});
    // Shares the key AFFICHE with the options tool but not the section, and has its own condition,
    // hasHistory.
    keys.push_back({settings, s("HISTORIQUE"), s("AFFICHE"), LayoutValue::Bool,
                    [](const LayoutState &st) { return st.tools.historyShown; }, nullptr,
                    QVariant(), [](const LayoutState &st) { return st.tools.hasHistory; }});
}

void imageKeys(std::vector<LayoutKey> &keys)
{
    // Builds one row for a side of the panel rectangle; what differs is the key, the type, the
    // getter and the change.
    auto panel = [](const char *key, LayoutValue type, int (QRect::*get)() const,
                    void (*apply)(QRect &, int)) {
        return LayoutKey{
            LayoutFile::Layout,
            s("IMAGE"),
            s(key),
            type,
            [get](const LayoutState &st) { return (st.document->presentation().panel.*get)(); },
            [apply](LayoutState &st, const QVariant &v) {
                // Presentation is set as a whole, so the current one is copied and one number
                // changed; a fresh one would lose the rest, imageShown among it.
                Presentation p = st.document->presentation();
                apply(p.panel, v.toInt());
                st.document->setPresentation(p);
            },
            QVariant(),
            nullptr};
    };
    keys.push_back(
        panel("X", LayoutValue::Coordinate, &QRect::x, [](QRect &r, int v) { r.moveLeft(v); }));
    keys.push_back(
        panel("Y", LayoutValue::Coordinate, &QRect::y, [](QRect &r, int v) { r.moveTop(v); }));
    // The panel's width is under W, where fields and the stamp use Z.
    keys.push_back(
        panel("W", LayoutValue::Size, &QRect::width, [](QRect &r, int v) { r.setWidth(v); }));
    keys.push_back(
        panel("H", LayoutValue::Size, &QRect::height, [](QRect &r, int v) { r.setHeight(v); }));
    // Not read: the load always shows the picture.
    keys.push_back({LayoutFile::Layout, s("IMAGE"), s("VISIBLE"), LayoutValue::Bool,
                    [](const LayoutState &st) { return st.document->presentation().imageShown; },
                    nullptr, QVariant(), nullptr});
}

// Every text and tick field takes the shared font and frame; the file keeps NOM's.
void textKeys(std::vector<LayoutKey> &keys)
{
    // On saving, NOM stands for the group; on loading, a value is spread over every name in
    // editOrder.
    const auto layout = LayoutFile::Layout;
    const QString section = s("TEXTES");
    auto nomFont = [](const LayoutState &st) { return st.document->field(FieldId::NOM).font; };
    // Works on a copy of each field's own font and alters one attribute, which is how a field
    // keeps the style and colour the other rows do not touch.
    auto eachFont = [](LayoutState &st, const std::function<void(QFont &)> &change) {
        for (const QString &name : st.document->editOrder()) {
            QFont font = st.document->field(name)->font;
            change(font);
            st.document->setFont(name, font);
        }
    };
    // False here: a missing BOLD leaves each font with the weight it has, unlike the stamp's.
    addStyles(
        keys, layout, section, nomFont,
        [eachFont](LayoutState &st, void (*add)(QFont &)) { eachFont(st, add); }, false);
    keys.push_back({layout, section, s("SIZE"), LayoutValue::FontSize,
                    [nomFont](const LayoutState &st) { return nomFont(st).pointSize(); },
                    [eachFont](LayoutState &st, const QVariant &v) {
                        // QFont takes no point size below 1, and pointSize itself gives -1 for a
                        // font sized in pixels; such a value leaves the sizes alone.
                        if (v.toInt() > 0)
                            eachFont(st, [&](QFont &f) { f.setPointSize(v.toInt()); });
                    },
                    QVariant(), nullptr});
    keys.push_back({layout, section, s("FONT"), LayoutValue::Text,
                    [nomFont](const LayoutState &st) { return nomFont(st).family(); },
                    [eachFont](LayoutState &st, const QVariant &v) {
                        eachFont(st, [&](QFont &f) { f.setFamily(v.toString()); });
                    },
                    QVariant(), nullptr});
    // Sets border and relief together on the fields and mirrors them in the view options, which
    // the getters of ENCADRE and 3D read. Changing one side alone would let the save differ from
    // what the fields show.
    auto frame = [](LayoutState &st, bool border, bool threeD) {
        for (const QString &name : st.document->editOrder())
            st.document->setFrame(name, border, threeD);
        ViewOptions view = st.document->viewOptions();
        view.framed = border;
        view.threeD = threeD;
        st.document->setViewOptions(view);
    };
    keys.push_back({layout, section, s("ENCADRE"), LayoutValue::Bool,
                    [](const LayoutState &st) { return st.document->viewOptions().framed; },
                    [frame](LayoutState &st, const QVariant &v) {
                        // Each of the two rows replaces its own half and hands back NOM's other
                        // half. ENCADRE runs first, so with ENCADRE true and 3D false the second
                        // call passes on the border just set along with false.
                        frame(st, v.toBool(), st.document->field(FieldId::NOM).threeD);
                    },
                    true, nullptr});
    keys.push_back({layout, section, s("3D"), LayoutValue::Bool,
                    [](const LayoutState &st) { return st.document->viewOptions().threeD; },
                    [frame](LayoutState &st, const QVariant &v) {
                        frame(st, st.document->field(FieldId::NOM).border, v.toBool());
                    },
                    false, nullptr});
}

// Place and text of four date fields. Only DDG's text has a setter; for the others the Set is
// empty, so LoadLayoutPart skips them while SaveLayout still writes their text.
void dateKeys(std::vector<LayoutKey> &keys)
{
    for (const FieldId id : {FieldId::DATE, FieldId::DDN, FieldId::DDG, FieldId::DATE_ACTE}) {
        addPlace(keys, FieldName(id), Height::Stored);
        // The other dates get theirs elsewhere in the load.
        keys.push_back({LayoutFile::Layout, FieldName(id), s("TEXTE"), LayoutValue::Text,
                        [id](const LayoutState &st) { return st.document->text(id); },
                        id == FieldId::DDG ? Set([id](LayoutState &st, const QVariant &v) {
                            st.document->setText(id, v.toString());
                        })
                                           : Set(),
                        QVariant(), nullptr});
    }
}

void stampKeys(std::vector<LayoutKey> &keys)
{
    const auto layout = LayoutFile::Layout;
    const QString section = s("NOTE");
    // Builds a row on the stamp from a getter and a change to a StampState, so that the rows below
    // need not repeat the copying. Unless a default is passed, a missing entry keeps the present
    // value.
    auto stamp = [](const char *key, LayoutValue type, Get get,
                    std::function<void(StampState &, const QVariant &)> apply,
                    const QVariant &absent = QVariant()) {
        return LayoutKey{LayoutFile::Layout,
                         s("NOTE"),
                         s(key),
                         type,
                         std::move(get),
                         [apply](LayoutState &st, const QVariant &v) {
                             // The stamp too is set as a whole: copy, change one member, put back,
                             // so that rows run earlier are not undone.
                             StampState state = st.document->stamp();
                             apply(state, v);
                             st.document->setStamp(state);
                         },
                         absent,
                         nullptr};
    };
    // The return type is spelled out because a lambda would otherwise return a copy of the state
    // at each read.
    auto of = [](const LayoutState &st) -> const StampState & { return st.document->stamp(); };
    // Default true: a file without the entry shows the stamp, even if it was hidden before the
    // load.
    keys.push_back(stamp(
        "VISIBLE", LayoutValue::Bool, [of](const LayoutState &st) { return of(st).visible; },
        [](StampState &state, const QVariant &v) { state.visible = v.toBool(); }, true));
    keys.push_back(stamp(
        "X", LayoutValue::Coordinate, [of](const LayoutState &st) { return of(st).rect.x(); },
        [](StampState &state, const QVariant &v) { state.rect.moveLeft(v.toInt()); }));
    keys.push_back(stamp(
        "Y", LayoutValue::Coordinate, [of](const LayoutState &st) { return of(st).rect.y(); },
        [](StampState &state, const QVariant &v) { state.rect.moveTop(v.toInt()); }));
    keys.push_back(stamp(
        "Z", LayoutValue::Size, [of](const LayoutState &st) { return of(st).rect.width(); },
        [](StampState &state, const QVariant &v) { state.rect.setWidth(v.toInt()); }));
    keys.push_back(stamp(
        "TEXTE", LayoutValue::Text, [of](const LayoutState &st) { return of(st).text; },
        [](StampState &state, const QVariant &v) { state.text = v.toString(); }));
    // Here boldAbsent is true, so a file without BOLD gives a bold stamp; the other styles are
    // left as they are.
    addStyles(
        keys, layout, section, [of](const LayoutState &st) { return of(st).font; },
        [](LayoutState &st, void (*add)(QFont &)) {
            StampState state = st.document->stamp();
            add(state.font);
            st.document->setStamp(state);
        },
        true);
    keys.push_back(stamp(
        "SIZE", LayoutValue::FontSize,
        [of](const LayoutState &st) { return of(st).font.pointSize(); },
        [](StampState &state, const QVariant &v) {
            // As for the text fields, a size of zero or less is passed over, since QFont needs one
            // above zero.
            if (v.toInt() > 0)
                state.font.setPointSize(v.toInt());
        }));
    keys.push_back(stamp(
        "FONT", LayoutValue::Text, [of](const LayoutState &st) { return of(st).font.family(); },
        [](StampState &state, const QVariant &v) { state.font.setFamily(v.toString()); }));
    keys.push_back(stamp(
        "COLOR", LayoutValue::Integer,
        [of](const LayoutState &st) { return colourToInt(of(st).colour); },
        [](StampState &state, const QVariant &v) {
            // The present colour is the fallback, so a negative number in the file leaves the
            // stamp's colour unchanged.
            state.colour = colourFromInt(v.toInt(), state.colour);
        }));
    // Default 0: a missing angle resets the stamp's instead of keeping it. Being a plain Integer,
    // the number gets no limits on reading.
    keys.push_back(stamp(
        "ANGLE", LayoutValue::Integer, [of](const LayoutState &st) { return of(st).angle; },
        [](StampState &state, const QVariant &v) { state.angle = v.toInt(); }, 0));
}

// The Windows program reads the section as "ORIENTE", names compare without case.
void orienteKeys(std::vector<LayoutKey> &keys)
{
    const QString name = FieldName(FieldId::oriente);
    auto of = [](const LayoutState &st) -> const FieldState & {
        return st.document->field(FieldId::oriente);
    };
    // Stored as the opposite of the field's flag: VISIBLE false calls setHidden with true. A
    // missing entry shows the label.
    keys.push_back(
        {LayoutFile::Layout, name, s("VISIBLE"), LayoutValue::Bool,
         [of](const LayoutState &st) { return !of(st).hidden; },
         [name](LayoutState &st, const QVariant &v) { st.document->setHidden(name, !v.toBool()); },
         true, nullptr});
    addPlace(keys, name, Height::Kept);
    // Removes the Z row just added. This works only with Height::Kept; with Stored the last row
    // would be H, and the width would stay.
    keys.pop_back(); // no width: the label sizes itself to its text
    keys.push_back(
        {LayoutFile::Layout, name, s("TEXTE"), LayoutValue::Text,
         [of](const LayoutState &st) { return of(st).text; },
         [name](LayoutState &st, const QVariant &v) { st.document->setText(name, v.toString()); },
         QVariant(), nullptr});
}

// The comb cells a field prints into, a key the Windows program does not know. Written once
// a field has cells, and from then on, so that cells taken away stay away; a file that never
// had any keeps its bytes.
void addCombCells(std::vector<LayoutKey> &keys, const QString &name)
{
    const QString key = s("CASES");
    auto cellsOf = [name](const LayoutState &st) { return st.document->field(name)->combCells; };
    // The default is a valid empty QString, so a file without the entry replaces the cells by what
    // an empty text parses to, instead of keeping those of a form loaded before.
    keys.push_back({LayoutFile::Layout, name, key, LayoutValue::Text,
                    [cellsOf](const LayoutState &st) { return FormatCombCells(cellsOf(st)); },
                    [name](LayoutState &st, const QVariant &v) {
                        st.document->setCombCells(name, ParseCombCells(v.toString()));
                    },
                    QString(),
                    [cellsOf, name, key](const LayoutState &st) {
                        // Cells present settle it without reading the file.
                        if (!cellsOf(st).isEmpty())
                            return true;
                        // A control character no ordinary entry holds, used as default to test for
                        // presence: getting it back means there is no such key. An empty default
                        // could not tell a missing entry from one emptied by an earlier save,
                        // which must go on being written.
                        const QString unset(QChar(1));
                        return Ini_ReadString(name, key, unset, st.paths->FORM_INI) != unset;
                    }});
}

// Whether a field's text is fitted to its box, a key the Windows program does not know,
// written as the cells are.
void addFitted(std::vector<LayoutKey> &keys, const QString &name)
{
    // The default is false, so a missing entry turns fitting off on load; a field never fitted
    // adds no key on save.
    const QString key = s("AJUSTE");
    auto fittedOf = [name](const LayoutState &st) { return st.document->field(name)->fitted; };
    keys.push_back(
        {LayoutFile::Layout, name, key, LayoutValue::Bool,
         [fittedOf](const LayoutState &st) { return fittedOf(st); },
         [name](LayoutState &st, const QVariant &v) { st.document->setFitted(name, v.toBool()); },
         false,
         [fittedOf, name, key](const LayoutState &st) {
             // Read as text although the entry is a Bool, because the question is whether it
             // exists: a stored false must count as present.
             const QString unset(QChar(1));
             return fittedOf(st) || Ini_ReadString(name, key, unset, st.paths->FORM_INI) != unset;
         }});
}

// The free text fields that hold text are recorded by number in the order met; numbers
// above and the sections of fields gone stay in the file unread.
void editKeys(std::vector<LayoutKey> &keys, const LayoutState &state)
{
    // Numbers only the fields recorded, so it may differ from the number in a field's name.
    int count = 0;
    for (const QString &name : state.document->editOrder()) {
        // With NOUVEAU_1 empty and NOUVEAU_2 and NOUVEAU_3 filled, entry 1 becomes NOUVEAU_2 and
        // entry 2 NOUVEAU_3. The entries hold the names because these are also the sections with
        // the places.
        if (name.contains(QLatin1String("NOUVEAU_")) &&
            !state.document->field(name)->text.isEmpty()) {
            ++count;
            // An N row is added for each recorded field and count is captured by value, so the
            // rows say 1, 2 and so on; written in this order, the last one stands.
            keys.push_back({LayoutFile::Layout, s("NOUVEAUX"), s("N"), LayoutValue::Integer,
                            [count](const LayoutState &) { return count; }, nullptr, QVariant(),
                            nullptr});
            keys.push_back({LayoutFile::Layout, s("NOUVEAUX"), QString::number(count),
                            LayoutValue::Text, [name](const LayoutState &) { return name; },
                            nullptr, QVariant(), nullptr});
        }
        // Outside the test: fixed edits and free fields without text get their place, cells and
        // fitting rows as well.
        addPlace(keys, name, Height::Stored);
        addCombCells(keys, name);
        addFitted(keys, name);
    }
}

} // namespace

// Builds the rows afresh at each call, in the order in which they will be read or written. The
// state is used here only by Settings and Edits, whose keys depend on it; the Edits rows cover
// just the fields in editOrder at this moment, so they must be built again after fields are added.
std::vector<LayoutKey> LayoutKeys(LayoutPart part, const LayoutState &state)
{
    std::vector<LayoutKey> keys;
    switch (part) {
    case LayoutPart::Settings:
        settingsKeys(keys, state);
        break;
    case LayoutPart::ActValues:
        actKeys(keys);
        break;
    case LayoutPart::Options:
        optionKeys(keys);
        break;
    case LayoutPart::Image:
        imageKeys(keys);
        break;
    case LayoutPart::Texts:
        textKeys(keys);
        break;
    case LayoutPart::Dates:
        dateKeys(keys);
        break;
    case LayoutPart::Stamp:
        stampKeys(keys);
        break;
    case LayoutPart::Oriente:
        orienteKeys(keys);
        break;
    case LayoutPart::Edits:
        editKeys(keys, state);
        break;
    }
    return keys;
}

void LoadLayoutPart(LayoutPart part, LayoutState &state)
{
    // The rows are complete before the first setter runs, so a setter cannot change which entries
    // are read.
    for (const LayoutKey &key : LayoutKeys(part, state)) {
        if (!key.set)
            continue;
        // Without a default in the row, the present value is the default: a field at X 40 with no
        // X entry is set to 40 again, within the limits. The setter thus runs even when the key is
        // missing.
        const QVariant def = key.absent.isValid() ? key.absent : key.get(state);
        key.set(state, readValue(key, def, fileName(state, key.file)));
    }
}

// Makes or updates the free fields recorded under NOUVEAUX. It reads place, cells and fitting, not
// text.
void LoadFreeFields(LayoutState &state)
{
    const QString &file = state.paths->FORM_INI;
    SheetDocument &doc = *state.document;
    // Without an N the count is 0 and the loop does not run.
    const int count = Ini_ReadInteger(s("NOUVEAUX"), s("N"), 0, file);
    for (int n = 1; n <= count; ++n) {
        const QString recorded = Ini_ReadString(s("NOUVEAUX"), QString::number(n), QString(), file);
        // The first gap ends the load: numbers after it are not looked at, even if N counts them.
        if (recorded.isEmpty())
            break;
        // Place and size come from the section of the recorded name, with 100 for whatever is
        // missing, also for a field that already has a place.
        const int x = Bounded_Coordinate(Ini_ReadInteger(recorded, s("X"), 100, file));
        const int y = Bounded_Coordinate(Ini_ReadInteger(recorded, s("Y"), 100, file));
        const int z = Bounded_Size(Ini_ReadInteger(recorded, s("Z"), 100, file));
        // Fields are renumbered from 1 without gaps: if entry 1 says NOUVEAU_2, the field made is
        // NOUVEAU_1, with the place stored under NOUVEAU_2. Reading by the new name would mix up
        // two fields' sections.
        const QString name = s("NOUVEAU_") + QString::number(n);
        // A second load in the same run (another form image) finds the fields of the first:
        // they take their recorded place instead of failing as duplicates.
        const FieldState *existing = doc.field(name);
        if (!existing) {
            // Passed with height 0, as the stored height is read only afterwards, with the height
            // the field then has as its default.
            state.createFreeField(n, QRect(x, y, z, 0));
            existing = doc.field(name);
            if (!existing)
                continue; // told by the maker
        }
        // Must come before setRect, which replaces the height used here as default. The pointer is
        // not null at this point.
        const int h =
            Bounded_Size(Ini_ReadInteger(recorded, s("H"), existing->rect.height(), file));
        doc.setRect(name, QRect(x, y, z, h));
        // A missing entry is read as an empty text, and fitting below as false, so a field kept
        // from an earlier load does not carry over settings of the former form.
        doc.setCombCells(name,
                         ParseCombCells(Ini_ReadString(recorded, s("CASES"), QString(), file)));
        doc.setFitted(name, Ini_ReadBool(recorded, s("AJUSTE"), false, file));
    }
}

// Writes the rows of each part, those without a setter included. The parts are listed by hand: a
// new LayoutPart needs a place here as well as in the switch of LayoutKeys, or it is never saved.
void SaveLayout(const LayoutState &state)
{
    for (const LayoutPart part : {LayoutPart::Settings, LayoutPart::ActValues, LayoutPart::Options,
                                  LayoutPart::Image, LayoutPart::Texts, LayoutPart::Dates,
                                  LayoutPart::Stamp, LayoutPart::Oriente, LayoutPart::Edits}) {
        for (const LayoutKey &key : LayoutKeys(part, state)) {
            // A row without a condition is written every time. A condition that fails leaves the
            // file's entry untouched; nothing is deleted.
            if (!key.written || key.written(state))
                writeValue(key, key.get(state), fileName(state, key.file));
        }
    }
}
