/*
 * Builds, on the first call, the table that ties each act value's section and key to its sheet
 * field, and hands out that same list by reference from then on.
 */
#include "document/actvalues.h"

const std::vector<ActValueKey> &ActValueKeys()
{
    static const std::vector<ActValueKey> keys = [] {
        // Row order is reading order: COCHE_MATERNITE must stay after COCHE_MALADIE and
        // COCHE_ALD_1 after COCHE_ALD_0, or another box of the pair would win. TOTAL is the one
        // key whose field has a different name.
        const struct
        {
            const char *section, *key, *field, *absent;
        } table[] = {
            {"ACTES", "ACTE_1", "ACTE_1", ""},
            {"ACTES", "ACTE_2", "ACTE_2", ""},
            {"ACTES", "ACTE_3", "ACTE_3", ""},
            {"ACTES", "ACTE_4", "ACTE_4", ""},
            {"ACTES", "CCAM_1", "CCAM_1", ""},
            {"ACTES", "CCAM_2", "CCAM_2", ""},
            {"TARIFS", "TARIF_1", "TARIF_1", ""},
            {"TARIFS", "TARIF_2", "TARIF_2", ""},
            {"TARIFS", "TARIF_3", "TARIF_3", ""},
            {"TARIFS", "TARIF_4", "TARIF_4", ""},
            {"TARIFS", "TOTAL", "MONTANT_TOTAL", ""},
            {"COCHES", "COCHE_MALADIE", "COCHE_MALADIE", "X"},
            {"COCHES", "COCHE_MATERNITE", "COCHE_MATERNITE", ""},
            {"COCHES", "COCHE_ACCES", "COCHE_ACCES", "X"},
            {"COCHES", "COCHE_NP_COMP", "COCHE_NP_COMP", ""},
            {"COCHES", "COCHE_NP_OBLIGAT", "COCHE_NP_OBLIGAT", ""},
            {"COCHES", "COCHE_ALD_0", "COCHE_ALD_0", ""},
            {"COCHES", "COCHE_ALD_1", "COCHE_ALD_1", ""},
        };
        std::vector<ActValueKey> list;
        for (const auto &row : table) {
            // Latin-1 suits these plain ASCII names; an accented letter in a UTF-8 source would
            // come out as two characters.
            list.push_back({QString::fromLatin1(row.section), QString::fromLatin1(row.key),
                            QString::fromLatin1(row.field), QString::fromLatin1(row.absent)});
        }
        return list;
    }();
    return keys;
}
