/*
 * Builds the built-in table of the sheet's fields and answers questions about a field from its
 * name. The table is made at the first call of FieldCatalogue(): buildCatalogue() lists the fields
 * through one small helper per common kind, then nameFields() adds the French label and place to
 * each by matching names. FieldLabel() and FieldPlace() look there first, then try the name as
 * that of a free text field, which has no entry in the table. The tab order and the identity list
 * are kept apart and repeat the names as plain strings, so a renamed field must be changed in
 * those lists and in nameFields() too.
 */
#include "sheet/fieldcatalogue.h"

namespace {

using K = FieldKind;
using F = FieldFont;

// What a tick holds when it starts ticked. It is built during static initialisation, so the
// catalogue must not be asked for from another file's static initialiser, which may run earlier.
const QString kX = QStringLiteral("X");

// The members are filled by position, here, in the other helpers and in the two entries written
// out in buildCatalogue(): a member added to FieldSpec anywhere but at its end shifts them all.
// The two empty strings at the end wait for nameFields().
FieldSpec text(const char *name, QRect rect, const QString &hint, bool upper = true,
               FieldFont font = F::Sheet, bool hidden = false)
{
    return {QString::fromLatin1(name),
            K::Text,
            rect,
            hint,
            QString(),
            upper,
            font,
            false,
            hidden,
            QString(),
            QString()};
}

// Only the top left corner varies, the size being 17 by 26 for each tick: COCHE_ALD_1 at 430, 474
// covers x 430 to 446 and y 474 to 499. Without `first` the tick starts empty.
FieldSpec tick(const char *name, int left, int top, bool upper = true, const QString &first = {})
{
    return {QString::fromLatin1(name),
            K::Tick,
            QRect(left, top, 17, 26),
            kTickHint,
            first,
            upper,
            F::Sheet,
            false,
            false,
            QString(),
            QString()};
}

// A date has neither hint nor first value. The two birth and pregnancy dates ask for the flat
// button, the sheet's date and the acts' date do not.
FieldSpec date(const char *name, QRect rect, bool flatButton)
{
    return {QString::fromLatin1(name),
            K::Date,
            rect,
            QString(),
            QString(),
            false,
            F::Date,
            flatButton,
            false,
            QString(),
            QString()};
}

// Lists start hidden: the `true` stands where text() puts its `hidden`.
FieldSpec list(const char *name, QRect rect)
{
    return {QString::fromLatin1(name),
            K::List,
            rect,
            QString(),
            QString(),
            false,
            F::List,
            false,
            true,
            QString(),
            QString()};
}

// A second pass over the finished table, so that the helpers need not carry two more arguments. A
// field left out here keeps an empty label, and FieldLabel() then returns that empty text, not the
// name.
void nameFields(std::vector<FieldSpec> &catalogue)
{
    struct Named
    {
        const char *name, *label, *where;
    };
    const char *top = "en haut de la feuille";
    const char *patient = "partie patient";
    const char *insured = "partie assuré";
    const char *conditions = "conditions de prise en charge";
    const char *acts = "actes";
    const char *payment = "paiement";
    const Named named[] = {
        {"DATE", "Date de la feuille", top},
        {"NOM", "Nom et prénom du patient", patient},
        {"MATRICULE", "Numéro de sécurité sociale", patient},
        {"DDN", "Date de naissance", patient},
        {"CPAM", "Caisse d'assurance maladie", patient},
        {"Liste_CPAMS", "Liste des caisses", patient},
        {"ASSURE", "Nom de l'assuré", insured},
        {"ASSURE_MATRICULE", "Immatriculation de l'assuré", insured},
        {"ADRESSE", "Adresse de l'assuré", insured},
        {"VILLE", "Code postal et ville", insured},
        {"LISTE_VILLES", "Liste des villes", insured},
        {"NOTE", "Tampon", "à gauche de la feuille"},
        {"COCHE_MALADIE", "Case « maladie »", conditions},
        {"COCHE_ALD_0", "Case « ALD : non »", conditions},
        {"COCHE_ALD_1", "Case « ALD : oui »", conditions},
        {"COCHE_ALD_TYPE", "Case « type d'ALD »", conditions},
        {"COCHE_MATERNITE", "Case « maternité »", conditions},
        {"DDG", "Date de début de grossesse", conditions},
        {"oriente", "Mention « orienté »", conditions},
        {"MEDECIN", "Médecin traitant", conditions},
        {"COCHE_ACCES", "Case « accès direct »", conditions},
        {"TARIF_1", "Tarif, ligne 1", acts},
        {"ACTE_1", "Code de l'acte, ligne 1", acts},
        {"CCAM_1", "Code CCAM, ligne 1", acts},
        {"DATE_ACTE", "Date des actes", acts},
        {"CCAM_2", "Code CCAM, ligne 2", acts},
        {"ACTE_2", "Code de l'acte, ligne 2", acts},
        {"TARIF_2", "Tarif, ligne 2", acts},
        {"ACTE_3", "Code de l'acte, ligne 3", acts},
        {"TARIF_3", "Tarif, ligne 3", acts},
        {"TARIF_4", "Tarif, ligne 4", acts},
        {"ACTE_4", "Code de l'acte, ligne 4", acts},
        {"MONTANT_TOTAL", "Montant total", payment},
        {"COCHE_NP_OBLIGAT", "Case « non-paiement de la part obligatoire »", payment},
        {"COCHE_NP_COMP", "Case « non-paiement de la part complémentaire »", payment},
    };
    for (const Named &n : named) {
        for (FieldSpec &spec : catalogue) {
            // The comparison is exact, case included: "Liste_CPAMS" and "LISTE_VILLES" must be
            // spelt as in buildCatalogue(). A name without a match is passed over silently.
            if (spec.name == QLatin1String(n.name)) {
                // Labels and places hold accents and French quotes, hence UTF-8; the names are
                // plain ASCII, for which Latin-1 is enough.
                spec.label = QString::fromUtf8(n.label);
                spec.where = QString::fromUtf8(n.where);
            }
        }
    }
}

// Rectangles are left, top, width, height: the sheet's date, {640, 40, 136, 24}, ends at x 775 and
// y 63.
std::vector<FieldSpec> buildCatalogue()
{
    const QString tarif = QStringLiteral("Tarif");
    const QString acte = QStringLiteral("Acte");
    std::vector<FieldSpec> c;
    c.push_back(date("DATE", {640, 40, 136, 24}, false));
    c.push_back(
        text("NOM", {184, 78, 569, 26}, QStringLiteral("Entrez le nom et le prénom du patient")));
    // back() is the field just added, so this line must stay directly after the one for NOM.
    c.back().firstValue = QStringLiteral("TARTAMPION HUGUETTE");
    c.push_back(
        text("MATRICULE", {184, 110, 321, 26}, QStringLiteral("Numéro de sécurité sociale")));
    c.push_back(date("DDN", {184, 141, 145, 24}, true));
    c.push_back(text("CPAM", {592, 110, 169, 26}, QStringLiteral("CPAM")));
    // Opens right under its field: CPAM starts at 110 and is 26 high, which gives 136.
    c.push_back(list("Liste_CPAMS", {592, 136, 113, 81}));
    c.push_back(text("ASSURE", {183, 163, 241, 26}, QStringLiteral("Nom de l'assuré")));
    c.push_back(text("ASSURE_MATRICULE", {184, 198, 241, 26},
                     QStringLiteral("Immatriculation de l'assuré")));
    c.push_back(text("ADRESSE", {184, 227, 249, 26}, QStringLiteral("Adresse de l'assuré")));
    c.push_back(text("VILLE", {462, 229, 225, 25}, QStringLiteral("VILLE"), false, F::Panel));
    c.push_back(list("LISTE_VILLES", {584, 256, 105, 97}));
    // Written out in full, as is "oriente" below, because no helper makes a field of this kind.
    c.push_back({QStringLiteral("NOTE"),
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
    c.push_back(tick("COCHE_MALADIE", 11, 472, true, kX));
    c.push_back(tick("COCHE_ALD_0", 347, 475, true, kX));
    c.push_back(tick("COCHE_ALD_1", 430, 474));
    c.push_back(tick("COCHE_ALD_TYPE", 194, 491));
    c.push_back(tick("COCHE_MATERNITE", 9, 541));
    c.push_back(date("DDG", {612, 553, 137, 24}, true));
    c.push_back({QStringLiteral("oriente"),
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
    // The one text field that starts hidden.
    c.push_back(text("MEDECIN", {240, 656, 513, 25}, QStringLiteral("Médecin traitant"), false,
                     F::Panel, true));
    c.push_back(tick("COCHE_ACCES", 120, 675, true, kX));
    c.push_back(text("TARIF_1", {462, 775, 97, 26}, tarif));
    c.push_back(text("ACTE_1", {288, 778, 41, 26}, acte));
    c.push_back(text("CCAM_1", {144, 783, 121, 26}, QStringLiteral("CCAM 1")));
    c.push_back(date("DATE_ACTE", {0, 784, 137, 24}, false));
    c.push_back(text("CCAM_2", {144, 811, 121, 26}, QStringLiteral("CCAM 2")));
    c.push_back(text("ACTE_2", {288, 812, 41, 26}, acte));
    c.push_back(text("TARIF_2", {462, 815, 97, 26}, tarif));
    c.push_back(text("ACTE_3", {288, 847, 41, 26}, acte));
    // Rows 3 and 4 are 22 high instead of 26 and take the Sheet10 font with that height.
    c.push_back(text("TARIF_3", {462, 856, 97, 22}, tarif, true, F::Sheet10));
    c.push_back(text("TARIF_4", {462, 888, 97, 22}, tarif, true, F::Sheet10));
    // The fourth act code sits on the image panel in the fourth row of the acts, like the
    // other three; at its old place, behind the panel, it would cover a payment tick box.
    c.push_back(text("ACTE_4", {288, 882, 41, 26}, acte));
    c.push_back(text("MONTANT_TOTAL", {402, 926, 97, 26}, QStringLiteral("Total"), false));
    c.push_back(tick("COCHE_NP_OBLIGAT", 311, 954, false));
    c.push_back(tick("COCHE_NP_COMP", 711, 956, false));
    // Must come after the last push_back: it only fills entries already in the table.
    nameFields(c);
    return c;
}

} // namespace

const std::vector<FieldSpec> &FieldCatalogue()
{
    // Built once, even if several threads call first together, and constant afterwards, so
    // pointers given out by FindField() stay good until the program ends.
    static const std::vector<FieldSpec> catalogue = buildCatalogue();
    return catalogue;
}

// Null for a name outside the table, free text fields included: test the result before using it.
const FieldSpec *FindField(const QString &name)
{
    for (const FieldSpec &spec : FieldCatalogue()) {
        if (spec.name == name)
            return &spec;
    }
    return nullptr;
}

namespace {

// The number of a free text field ("NOUVEAU_" and its number), 0 for any other name.
int freeFieldNumber(const QString &name)
{
    const QLatin1String prefix("NOUVEAU_");
    if (!name.startsWith(prefix))
        return 0;
    bool ok = false;
    // "NOUVEAU_12" gives 12. A missing number, trailing letters or a value too large for an int
    // make the conversion fail, which gives 0, as "NOUVEAU_0" does: 0 can thus mean "not a free
    // field" to the callers.
    const int number = name.mid(prefix.size()).toInt(&ok);
    return ok ? number : 0;
}

} // namespace

// The table wins, then the free field's number ("NOUVEAU_3" reads "Champ texte n° 3"); an unknown
// name comes back unchanged, so there is still something to show.
QString FieldLabel(const QString &name)
{
    if (const FieldSpec *spec = FindField(name))
        return spec->label;
    if (const int number = freeFieldNumber(name))
        return QStringLiteral("Champ texte n° %1").arg(number);
    return name;
}

// Unlike FieldLabel(), an unknown name gives an empty text here, since a name says nothing of a
// place.
QString FieldPlace(const QString &name)
{
    if (const FieldSpec *spec = FindField(name))
        return spec->where;
    if (freeFieldNumber(name))
        return QStringLiteral("ajouté à la feuille");
    return QString();
}

// An order of its own, neither that of the catalogue nor that of the sheet: the fourth act code
// comes first and the sheet's date last. It holds the fields that start hidden too, but not NOTE
// and "oriente", the stamp and the label.
const QStringList &FieldTabOrder()
{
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

// The patient's and the insured's own details. CPAM and the two lists are not among them, although
// nameFields() places them in the same parts of the sheet.
const QStringList &IdentityFields()
{
    static const QStringList fields = {
        QStringLiteral("NOM"),    QStringLiteral("MATRICULE"),        QStringLiteral("DDN"),
        QStringLiteral("ASSURE"), QStringLiteral("ASSURE_MATRICULE"), QStringLiteral("ADRESSE"),
        QStringLiteral("VILLE"),
    };
    return fields;
}
