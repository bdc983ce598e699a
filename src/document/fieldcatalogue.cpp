/*
 * Describes the fixed fields of the sheet: where each lies, its kind, font, hint, first value and
 * French label. The catalogue is built once, in identifier order, by small helpers for each kind
 * of field; nameFields() then adds the labels and places. Lookups by name go through a hash to the
 * identifier, which serves directly as index into the catalogue, so the order of the entries is a
 * rule and not a matter of taste. FieldCatalogueProblems() checks that rule along with the name
 * lists at the end.
 */
#include "document/fieldcatalogue.h"

#include <QHash>

namespace {

using K = FieldKind;
using F = FieldFont;

const QString kX = QStringLiteral("X");

// The helpers fill FieldSpec by position, so a member added or moved there must be followed in
// each of them and in the two entries written out in full below. Label and place come later, from
// nameFields().
FieldSpec text(FieldId id, QRect rect, const QString &hint, bool upper = true,
               FieldFont font = F::Sheet, bool hidden = false)
{
    return {id,    FieldName(id), K::Text, rect,   hint,      QString(),
            upper, font,          false,   hidden, QString(), QString()};
}

// Tick boxes share one size, 17 by 26, so that only the corner is given. `first` is the text the
// box starts with: X for ticked.
FieldSpec tick(FieldId id, int left, int top, bool upper = true, const QString &first = {})
{
    return {id,        FieldName(id), K::Tick,   QRect(left, top, 17, 26),
            kTickHint, first,         upper,     F::Sheet,
            false,     false,         QString(), QString()};
}

FieldSpec date(FieldId id, QRect rect, bool flatButton)
{
    return {id,    FieldName(id), K::Date,    rect,  QString(), QString(),
            false, F::Date,       flatButton, false, QString(), QString()};
}

// Lists start hidden, unlike the other kinds, where text() takes it as a choice and the rest start
// shown.
FieldSpec list(FieldId id, QRect rect)
{
    return {id,    FieldName(id), K::List, rect, QString(), QString(),
            false, F::List,       false,   true, QString(), QString()};
}

// Rows are matched by identifier, so their order here is free. A field without a row keeps an
// empty label, which FieldCatalogueProblems() reports; a missing place is not checked.
void nameFields(std::vector<FieldSpec> &catalogue)
{
    struct Named
    {
        FieldId id;
        const char *label, *where;
    };
    const char *top = "en haut de la feuille";
    const char *patient = "partie patient";
    const char *insured = "partie assuré";
    const char *conditions = "conditions de prise en charge";
    const char *acts = "actes";
    const char *payment = "paiement";
    const Named named[] = {
        {FieldId::DATE, "Date de la feuille", top},
        {FieldId::NOM, "Nom et prénom du patient", patient},
        {FieldId::MATRICULE, "Numéro de sécurité sociale", patient},
        {FieldId::DDN, "Date de naissance", patient},
        {FieldId::CPAM, "Caisse d'assurance maladie", patient},
        {FieldId::Liste_CPAMS, "Liste des caisses", patient},
        {FieldId::ASSURE, "Nom de l'assuré", insured},
        {FieldId::ASSURE_MATRICULE, "Immatriculation de l'assuré", insured},
        {FieldId::ADRESSE, "Adresse de l'assuré", insured},
        {FieldId::VILLE, "Code postal et ville", insured},
        {FieldId::LISTE_VILLES, "Liste des villes", insured},
        {FieldId::NOTE, "Tampon", "à gauche de la feuille"},
        {FieldId::COCHE_MALADIE, "Case « maladie »", conditions},
        {FieldId::COCHE_ALD_0, "Case « ALD : non »", conditions},
        {FieldId::COCHE_ALD_1, "Case « ALD : oui »", conditions},
        {FieldId::COCHE_ALD_TYPE, "Case « type d'ALD »", conditions},
        {FieldId::COCHE_MATERNITE, "Case « maternité »", conditions},
        {FieldId::DDG, "Date de début de grossesse", conditions},
        {FieldId::oriente, "Mention « orienté »", conditions},
        {FieldId::MEDECIN, "Médecin traitant", conditions},
        {FieldId::COCHE_ACCES, "Case « accès direct »", conditions},
        {FieldId::TARIF_1, "Tarif, ligne 1", acts},
        {FieldId::ACTE_1, "Code de l'acte, ligne 1", acts},
        {FieldId::CCAM_1, "Code CCAM, ligne 1", acts},
        {FieldId::DATE_ACTE, "Date des actes", acts},
        {FieldId::CCAM_2, "Code CCAM, ligne 2", acts},
        {FieldId::ACTE_2, "Code de l'acte, ligne 2", acts},
        {FieldId::TARIF_2, "Tarif, ligne 2", acts},
        {FieldId::ACTE_3, "Code de l'acte, ligne 3", acts},
        {FieldId::TARIF_3, "Tarif, ligne 3", acts},
        {FieldId::TARIF_4, "Tarif, ligne 4", acts},
        {FieldId::ACTE_4, "Code de l'acte, ligne 4", acts},
        {FieldId::MONTANT_TOTAL, "Montant total", payment},
        {FieldId::COCHE_NP_OBLIGAT, "Case « non-paiement de la part obligatoire »", payment},
        {FieldId::COCHE_NP_COMP, "Case « non-paiement de la part complémentaire »", payment},
    };
    for (const Named &n : named) {
        for (FieldSpec &spec : catalogue) {
            if (spec.id == n.id) {
                // The labels hold accents and French quotation marks, so they must be read as
                // UTF-8; fromLatin1() would garble them.
                spec.label = QString::fromUtf8(n.label);
                spec.where = QString::fromUtf8(n.where);
            }
        }
    }
}

// Entries must follow the order of FieldId, since Field() uses the identifier as index. That is
// why the acts and their prices do not come in page order. A new field needs its entry at the
// matching place, not at the end by habit.
std::vector<FieldSpec> buildCatalogue()
{
    const QString tarif = QStringLiteral("Tarif");
    const QString acte = QStringLiteral("Acte");
    std::vector<FieldSpec> c;
    // Rectangles are left, top, width and height.
    c.push_back(date(FieldId::DATE, {640, 40, 136, 24}, false));
    c.push_back(text(FieldId::NOM, {184, 78, 569, 26},
                     QStringLiteral("Entrez le nom et le prénom du patient")));
    // text() leaves the first value empty, so it is set on the entry just added; this line must
    // stay directly after that of NOM.
    c.back().firstValue = QStringLiteral("TARTAMPION HUGUETTE");
    c.push_back(text(FieldId::MATRICULE, {184, 110, 321, 26},
                     QStringLiteral("Numéro de sécurité sociale")));
    c.push_back(date(FieldId::DDN, {184, 141, 145, 24}, true));
    c.push_back(text(FieldId::CPAM, {592, 110, 169, 26}, QStringLiteral("CPAM")));
    // The list opens right under its field: CPAM ends at 110 + 26 = 136, where this one begins.
    c.push_back(list(FieldId::Liste_CPAMS, {592, 136, 113, 81}));
    c.push_back(text(FieldId::ASSURE, {183, 163, 241, 26}, QStringLiteral("Nom de l'assuré")));
    c.push_back(text(FieldId::ASSURE_MATRICULE, {184, 198, 241, 26},
                     QStringLiteral("Immatriculation de l'assuré")));
    c.push_back(text(FieldId::ADRESSE, {184, 227, 249, 26}, QStringLiteral("Adresse de l'assuré")));
    c.push_back(
        text(FieldId::VILLE, {462, 229, 225, 25}, QStringLiteral("VILLE"), false, F::Panel));
    // Likewise under VILLE, which ends at 229 + 25 = 254, two pixels above.
    c.push_back(list(FieldId::LISTE_VILLES, {584, 256, 105, 97}));
    // No helper makes a stamp or a label, so this entry and that of `oriente` are written out
    // member by member.
    c.push_back({FieldId::NOTE,
                 FieldName(FieldId::NOTE),
                 K::Stamp,
                 {91, 328, 60, 23},
                 QStringLiteral("Tampon"),
                 QStringLiteral("NOTE"),
                 false,
                 F::StampFont,
                 false,
                 false,
                 QString(),
                 QString()});
    // Each complementary pair starts with exactly one box ticked, as DocumentTickRules keeps it:
    // COCHE_MALADIE against COCHE_MATERNITE, COCHE_ALD_0 against COCHE_ALD_1.
    c.push_back(tick(FieldId::COCHE_MALADIE, 11, 472, true, kX));
    c.push_back(tick(FieldId::COCHE_ALD_0, 347, 475, true, kX));
    c.push_back(tick(FieldId::COCHE_ALD_1, 430, 474));
    c.push_back(tick(FieldId::COCHE_ALD_TYPE, 194, 491));
    c.push_back(tick(FieldId::COCHE_MATERNITE, 9, 541));
    c.push_back(date(FieldId::DDG, {612, 553, 137, 24}, true));
    c.push_back({FieldId::oriente,
                 FieldName(FieldId::oriente),
                 K::Label,
                 {91, 638, 39, 14},
                 QString(),
                 QStringLiteral("orienté"),
                 false,
                 F::OrienteFont,
                 false,
                 false,
                 QString(),
                 QString()});
    // Starts hidden, because COCHE_ACCES starts ticked and a tick there hides this field.
    c.push_back(text(FieldId::MEDECIN, {240, 656, 513, 25}, QStringLiteral("Médecin traitant"),
                     false, F::Panel, true));
    c.push_back(tick(FieldId::COCHE_ACCES, 120, 675, true, kX));
    c.push_back(text(FieldId::TARIF_1, {462, 775, 97, 26}, tarif));
    c.push_back(text(FieldId::ACTE_1, {288, 778, 41, 26}, acte));
    c.push_back(text(FieldId::CCAM_1, {144, 783, 121, 26}, QStringLiteral("CCAM 1")));
    c.push_back(date(FieldId::DATE_ACTE, {0, 784, 137, 24}, false));
    c.push_back(text(FieldId::CCAM_2, {144, 811, 121, 26}, QStringLiteral("CCAM 2")));
    c.push_back(text(FieldId::ACTE_2, {288, 812, 41, 26}, acte));
    c.push_back(text(FieldId::TARIF_2, {462, 815, 97, 26}, tarif));
    c.push_back(text(FieldId::ACTE_3, {288, 847, 41, 26}, acte));
    // The boxes of the third and fourth prices are 22 high instead of 26 and take the 10-point
    // sheet font.
    c.push_back(text(FieldId::TARIF_3, {462, 856, 97, 22}, tarif, true, F::Sheet10));
    c.push_back(text(FieldId::TARIF_4, {462, 888, 97, 22}, tarif, true, F::Sheet10));
    // The fourth act code sits on the image panel in the fourth row of the acts, like the
    // other three; at its old place, behind the panel, it would cover a payment tick box.
    c.push_back(text(FieldId::ACTE_4, {288, 882, 41, 26}, acte));
    c.push_back(text(FieldId::MONTANT_TOTAL, {402, 926, 97, 26}, QStringLiteral("Total"), false));
    c.push_back(tick(FieldId::COCHE_NP_OBLIGAT, 311, 954, false));
    c.push_back(tick(FieldId::COCHE_NP_COMP, 711, 956, false));
    // Must come after the last entry, as it only fills entries already in the list.
    nameFields(c);
    return c;
}

} // namespace

const std::vector<FieldSpec> &FieldCatalogue()
{
    // Built by the first caller and never changed afterwards, so references and pointers from
    // Field() and FindField() stay valid. That first call must not come from another file's static
    // initialisation, as the build reads kX, which may not exist yet.
    static const std::vector<FieldSpec> catalogue = buildCatalogue();
    return catalogue;
}

// Null for a name that is not a fixed field. The catalogue owns the result; callers must not
// delete it.
const FieldSpec *FindField(const QString &name)
{
    FieldId id;
    return FieldIdFromName(name, &id) ? &Field(id) : nullptr;
}

// The identifier must be one of the fixed fields: the index is not checked.
const FieldSpec &Field(FieldId id)
{
    // Built in identifier order: checked by FieldCatalogueProblems().
    return FieldCatalogue()[size_t(id)];
}

const QString &FieldName(FieldId id)
{
    // The macro turns each identifier into its own spelling, so renaming an enumerator also
    // renames the field wherever names are compared or stored. The table is indexed by identifier
    // and needs the macro's list in the same order as FieldId.
    static const QString names[] = {
#define SORELANE_FIELD_NAME(name) QStringLiteral(#name),
        SORELANE_FIXED_FIELDS(SORELANE_FIELD_NAME)
#undef SORELANE_FIELD_NAME
    };
    return names[int(id)];
}

// The match is exact, case included: Liste_CPAMS is found, LISTE_CPAMS is not. On failure `*id` is
// left untouched, so callers must test the result before using it.
bool FieldIdFromName(const QString &name, FieldId *id)
{
    // The reverse of FieldName(), filled from it once so that the two cannot disagree.
    static const QHash<QString, FieldId> ids = [] {
        QHash<QString, FieldId> byName;
        for (int i = 0; i < kFixedFieldCount; ++i)
            byName.insert(FieldName(FieldId(i)), FieldId(i));
        return byName;
    }();
    const auto found = ids.constFind(name);
    if (found == ids.constEnd())
        return false;
    *id = *found;
    return true;
}

// Takes a kind of field and gives a font in points, unlike the function of the same name that
// enlarges a QFont. At 96 per inch, WindowPixelFont() later makes 12 points 16 pixels, 10 points
// 13 and 14 points 19.
QFont DesignFont(FieldFont kind)
{
    auto make = [](const char *family, int points, bool bold) {
        QFont font(QString::fromLatin1(family));
        font.setPointSize(points);
        font.setBold(bold);
        return font;
    };
    switch (kind) {
    case FieldFont::Sheet:
        return make("MS Sans Serif", 12, true);
    case FieldFont::Sheet10:
        return make("MS Sans Serif", 10, true);
    case FieldFont::Panel:
        return make("Arial", 12, true);
    case FieldFont::Date:
        return make("Verdana", 12, true);
    case FieldFont::List:
        return make("Arial", 10, false);
    case FieldFont::OrienteFont:
        return make("Arial", 8, true);
    case FieldFont::StampFont:
        return make("Verdana", 14, true);
    }
    // Reached only by a value outside the enumeration. Having no default case lets the compiler
    // warn when a new kind has no font.
    return QFont();
}

// Gathers what is wrong in the catalogue instead of stopping at the first problem; an empty list
// means that the checks passed.
QStringList FieldCatalogueProblems()
{
    QStringList problems;
    const std::vector<FieldSpec> &catalogue = FieldCatalogue();
    if (catalogue.size() != size_t(kFixedFieldCount))
        problems << QStringLiteral("%1 fields in the catalogue, %2 identifiers")
                        .arg(catalogue.size())
                        .arg(kFixedFieldCount);
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const FieldSpec &spec = catalogue[i];
        // Two swapped entries are both reported. One entry missing in the middle shifts the rest,
        // so each later one is reported too, besides the wrong count above.
        if (size_t(spec.id) != i || spec.name != FieldName(spec.id))
            problems << QStringLiteral("%1 out of its identifier's place").arg(spec.name);
        if (spec.label.isEmpty())
            problems << QStringLiteral("%1 has no label").arg(spec.name);
    }
    // These lists hold names as plain strings, which the compiler cannot check against FieldId; a
    // misspelt one shows up here. Pointers avoid copying the lists.
    for (const QStringList *names : {&FieldTabOrder(), &IdentityFields()}) {
        for (const QString &name : *names) {
            if (!FindField(name))
                problems << QStringLiteral("unknown field %1").arg(name);
        }
    }
    return problems;
}

void CheckFieldCatalogue()
{
#ifndef QT_NO_DEBUG
    // A debug build ends here with the full list of problems. With QT_NO_DEBUG defined the
    // function is empty and the catalogue is used unchecked.
    const QStringList problems = FieldCatalogueProblems();
    if (!problems.isEmpty())
        qFatal("Field catalogue: %s", qPrintable(problems.join(QStringLiteral("; "))));
#endif
}

namespace {

// The number of a free text field ("NOUVEAU_" and its number), 0 for any other name.
int freeFieldNumber(const QString &name)
{
    const QLatin1String prefix("NOUVEAU_");
    if (!name.startsWith(prefix))
        return 0;
    bool ok = false;
    // NOUVEAU_3 gives 3. A name with no number after the prefix, or one too big for an int, fails
    // to convert and gives 0, as does NOUVEAU_0, so callers can use 0 as "not a free field".
    const int number = name.mid(prefix.size()).toInt(&ok);
    return ok ? number : 0;
}

} // namespace

QString FieldLabel(const QString &name)
{
    // Fixed fields come first, then the numbered free ones; any other name is returned as it is,
    // so a caller has something to show.
    if (const FieldSpec *spec = FindField(name))
        return spec->label;
    if (const int number = freeFieldNumber(name))
        return QStringLiteral("Champ texte n° %1").arg(number);
    return name;
}

QString FieldPlace(const QString &name)
{
    if (const FieldSpec *spec = FindField(name))
        return spec->where;
    if (freeFieldNumber(name))
        return QStringLiteral("ajouté à la feuille");
    // Unlike FieldLabel(), an unknown name gives an empty text here: there is no place to tell.
    return QString();
}

const QStringList &FieldTabOrder()
{
    // NOTE and oriente are the two catalogue fields left out. Order is the meaning of this list,
    // so a new field goes where the user should reach it, not where its identifier falls.
    static const QStringList order = {
        QStringLiteral("ACTE_4"),
        QStringLiteral("NOM"),
        QStringLiteral("MATRICULE"),
        QStringLiteral("DDN"),
        QStringLiteral("ASSURE"),
        QStringLiteral("ASSURE_MATRICULE"),
        QStringLiteral("ADRESSE"),
        QStringLiteral("VILLE"),
        QStringLiteral("CPAM"),
        QStringLiteral("COCHE_MALADIE"),
        QStringLiteral("COCHE_MATERNITE"),
        QStringLiteral("COCHE_ALD_0"),
        QStringLiteral("COCHE_ALD_1"),
        QStringLiteral("COCHE_ALD_TYPE"),
        QStringLiteral("DDG"),
        QStringLiteral("COCHE_ACCES"),
        QStringLiteral("MEDECIN"),
        QStringLiteral("DATE_ACTE"),
        QStringLiteral("CCAM_1"),
        QStringLiteral("CCAM_2"),
        QStringLiteral("ACTE_1"),
        QStringLiteral("ACTE_2"),
        QStringLiteral("ACTE_3"),
        QStringLiteral("TARIF_1"),
        QStringLiteral("TARIF_2"),
        QStringLiteral("TARIF_3"),
        QStringLiteral("TARIF_4"),
        QStringLiteral("MONTANT_TOTAL"),
        QStringLiteral("COCHE_NP_OBLIGAT"),
        QStringLiteral("COCHE_NP_COMP"),
        QStringLiteral("LISTE_VILLES"),
        QStringLiteral("Liste_CPAMS"),
        QStringLiteral("DATE"),
    };
    return order;
}

const QStringList &IdentityFields()
{
    // The patient's and the insured person's details, without the fund (CPAM). Names must match
    // the catalogue exactly, as FieldCatalogueProblems() verifies.
    static const QStringList fields = {
        QStringLiteral("NOM"),    QStringLiteral("MATRICULE"),        QStringLiteral("DDN"),
        QStringLiteral("ASSURE"), QStringLiteral("ASSURE_MATRICULE"), QStringLiteral("ADRESSE"),
        QStringLiteral("VILLE"),
    };
    return fields;
}
