/*
 * Keeps the fixed field names in one macro list, from which the enumeration below is generated, so
 * that adding, removing or moving a name is one edit. The user of the list passes a macro of one
 * argument, which is applied to the names in turn. The two functions go between an enumerator and
 * the text of its name. The way back can fail, since a text may name no fixed field, so it returns
 * a bool beside the FieldId it hands over by pointer.
 */
#pragma once

#include <QString>

// The fixed fields of the sheet, by the names the files use, in catalogue order: a name
// spelt wrong in the code does not compile.
#define SORELANE_FIXED_FIELDS(X)                                                                   \
    X(DATE)                                                                                        \
    X(NOM)                                                                                         \
    X(MATRICULE)                                                                                   \
    X(DDN)                                                                                         \
    X(CPAM)                                                                                        \
    X(Liste_CPAMS)                                                                                 \
    X(ASSURE)                                                                                      \
    X(ASSURE_MATRICULE)                                                                            \
    X(ADRESSE)                                                                                     \
    X(VILLE)                                                                                       \
    X(LISTE_VILLES)                                                                                \
    X(NOTE)                                                                                        \
    X(COCHE_MALADIE)                                                                               \
    X(COCHE_ALD_0)                                                                                 \
    X(COCHE_ALD_1)                                                                                 \
    X(COCHE_ALD_TYPE)                                                                              \
    X(COCHE_MATERNITE)                                                                             \
    X(DDG)                                                                                         \
    X(oriente)                                                                                     \
    X(MEDECIN)                                                                                     \
    X(COCHE_ACCES)                                                                                 \
    X(TARIF_1)                                                                                     \
    X(ACTE_1)                                                                                      \
    X(CCAM_1)                                                                                      \
    X(DATE_ACTE)                                                                                   \
    X(CCAM_2)                                                                                      \
    X(ACTE_2)                                                                                      \
    X(TARIF_2)                                                                                     \
    X(ACTE_3)                                                                                      \
    X(TARIF_3)                                                                                     \
    X(TARIF_4)                                                                                     \
    X(ACTE_4)                                                                                      \
    X(MONTANT_TOTAL)                                                                               \
    X(COCHE_NP_OBLIGAT)                                                                            \
    X(COCHE_NP_COMP)

// The value is the field's position in the list, DATE at 0, NOM at 1 and so on: inserting a name
// shifts those after it, so the number is no lasting identifier. The enumeration is scoped, which
// keeps short names such as DATE and NOTE out of the surrounding namespace.
enum class FieldId
{
// Turns a list entry into an enumerator and its comma; undefined again just below, so that
// whatever includes this header does not inherit it.
#define SORELANE_FIELD_ID(name) name,
    // Expands to DATE, NOM and so on down to COCHE_NP_COMP; the comma left after the last one is
    // legal in an enum.
    SORELANE_FIXED_FIELDS(SORELANE_FIELD_ID)
#undef SORELANE_FIELD_ID
};

// Counted from the last enumerator: COCHE_NP_COMP is 34, hence 35 fields. A name appended after it
// has to replace it here, or the count falls one short.
inline constexpr int kFixedFieldCount = int(FieldId::COCHE_NP_COMP) + 1;

// The file name of a fixed field.
const QString &FieldName(FieldId id);
// The fixed field of that name, if it is one.
bool FieldIdFromName(const QString &name, FieldId *id);
