/*
 * Describes the fields of the sheet as data: name, kind, rectangle, hint, starting value, font and
 * flags. Small helpers fill in what fields of one kind share, and buildCatalogue() lists the
 * fields with them once, at the first call of FieldCatalogue(). FindField() searches that list,
 * while the tab order and the identity fields are separate lists of names. The lists are tied
 * together by name alone, so a renamed field has to be changed in each of them.
 */
#include "sheet/fieldcatalogue.h"

namespace {

using K = FieldKind;
using F = FieldFont;

// buildCatalogue() reads this constant, so FieldCatalogue() must not be called from another file's
// static initialiser, which may run before this one.
const QString kX = QStringLiteral("X");

// The spec is filled by position, here and in the other helpers as well as in the entries NOTE and
// oriente; a member added to or moved within FieldSpec has to be followed in each of these places.
FieldSpec text(const char *name, QRect rect, const QString &hint, bool upper = true,
               FieldFont font = F::Sheet, bool hidden = false)
{
    return {QString::fromLatin1(name), K::Text, rect, hint, QString(), upper, font, false, hidden};
}

// A tick field is given by its top-left corner only, the size being 17 by 26 for each. It starts
// empty unless a first value is passed.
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
            false};
}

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
            false};
}

// The last flag, the one text() calls hidden, is set for each list.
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
            true};
}

// Rectangles are left, top, width and height. The order here is not the tab order, which
// FieldTabOrder() gives.
std::vector<FieldSpec> buildCatalogue()
{
    const QString tarif = QStringLiteral("Tarif");
    const QString acte = QStringLiteral("Acte");
    std::vector<FieldSpec> c;
    c.push_back(date("DATE", {640, 40, 136, 24}, false));
    c.push_back(
        text("NOM", {184, 78, 569, 26}, QStringLiteral("Entrez le nom et le prénom du patient")));
    // text() takes no first value, so it is set on the entry just added; this line has to stay
    // directly after the push of NOM.
    c.back().firstValue = QStringLiteral("TARTAMPION HUGUETTE");
    c.push_back(
        text("MATRICULE", {184, 110, 321, 26}, QStringLiteral("Numéro de sécurité sociale")));
    c.push_back(date("DDN", {184, 141, 145, 24}, true));
    c.push_back(text("CPAM", {592, 110, 169, 26}, QStringLiteral("CPAM")));
    // The list opens right under its field: CPAM starts at 110 and is 26 high, which gives the top
    // of 136. Moving one means moving the other.
    c.push_back(list("Liste_CPAMS", {592, 136, 113, 81}));
    c.push_back(text("ASSURE", {183, 163, 241, 26}, QStringLiteral("Nom de l'assuré")));
    c.push_back(text("ASSURE_MATRICULE", {184, 198, 241, 26},
                     QStringLiteral("Immatriculation de l'assuré")));
    c.push_back(text("ADRESSE", {184, 227, 249, 26}, QStringLiteral("Adresse de l'assuré")));
    c.push_back(text("VILLE", {462, 229, 225, 25}, QStringLiteral("VILLE"), false, F::Panel));
    c.push_back(list("LISTE_VILLES", {584, 256, 105, 97}));
    // Written out member by member because no helper makes this kind; the fifth member is the
    // starting value.
    c.push_back({QStringLiteral("NOTE"),
                 K::Stamp,
                 {91, 328, 60, 23},
                 QStringLiteral("Tampon"),
                 QStringLiteral("NOTE"),
                 false,
                 F::StampFont,
                 false,
                 false});
    // The starting X is independent of the absent value in ActValueKeys(): COCHE_ALD_0 also starts
    // with X here, yet its absent value there is empty.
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
                 false});
    // The optional arguments are all spelled out because hidden, the last one, is set here.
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
    // This tariff and the next are 22 high instead of 26 and use the Sheet10 font: their tops, 856
    // and 888, are only 32 apart, which leaves 10 pixels between them.
    c.push_back(text("TARIF_3", {462, 856, 97, 22}, tarif, true, F::Sheet10));
    c.push_back(text("TARIF_4", {462, 888, 97, 22}, tarif, true, F::Sheet10));
    // The fourth act code sits on the image panel in the fourth row of the acts, like the
    // other three; at its old place, behind the panel, it would cover a payment tick box.
    c.push_back(text("ACTE_4", {288, 882, 41, 26}, acte));
    c.push_back(text("MONTANT_TOTAL", {402, 926, 97, 26}, QStringLiteral("Total"), false));
    c.push_back(tick("COCHE_NP_OBLIGAT", 311, 954, false));
    c.push_back(tick("COCHE_NP_COMP", 711, 956, false));
    return c;
}

} // namespace

const std::vector<FieldSpec> &FieldCatalogue()
{
    // Built once and not changed afterwards, which keeps the pointers returned by FindField()
    // valid; callers must not delete them.
    static const std::vector<FieldSpec> catalogue = buildCatalogue();
    return catalogue;
}

const FieldSpec *FindField(const QString &name)
{
    for (const FieldSpec &spec : FieldCatalogue()) {
        // The match is exact, case included: Liste_CPAMS and LISTE_VILLES are spelled differently,
        // and a name in the wrong case gives null.
        if (spec.name == name)
            return &spec;
    }
    return nullptr;
}

const QStringList &FieldTabOrder()
{
    // Holds each catalogue name except NOTE and oriente, the stamp and the label. ACTE_4 comes
    // first and DATE last, whatever their place on the sheet, so a new field needs its own entry
    // here.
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
    // The names are spelled as in the catalogue, so each can be passed to FindField(). CPAM and
    // the lists are not among them.
    static const QStringList fields = {
        QStringLiteral("NOM"),    QStringLiteral("MATRICULE"),        QStringLiteral("DDN"),
        QStringLiteral("ASSURE"), QStringLiteral("ASSURE_MATRICULE"), QStringLiteral("ADRESSE"),
        QStringLiteral("VILLE"),
    };
    return fields;
}
