/*
 * Keeps one list of command names from which the compiler makes the enumeration, its count and, in
 * the source file, the array of name strings. The list takes a macro as its argument and applies
 * it to each entry, so each use decides what an entry turns into. Because the three expansions
 * share one order, a command's number is also its index in the name array, and a static assertion
 * there compares the array's length with the count. Going from command to name is an array access,
 * while going back is a hash lookup that can come back empty.
 */
#pragma once

#include <QString>

#include <optional>

// Every command of the main window by its component name: its actions, its menu entries
// and its tool buttons. The command table gives each its caption and its place; a name is
// written once, here, so that a misspelt one does not compile.
#define SORELANE_COMMANDS(X)                                                                       \
    X(INI_SAVE)                                                                                    \
    X(INI_GET)                                                                                     \
    X(form_OPEN)                                                                                   \
    X(btn_IMPRIMER)                                                                                \
    X(FileExit1)                                                                                   \
    X(SAVE_MODELE)                                                                                 \
    X(OPEN_Modele)                                                                                 \
    X(OPEN_CONFIG)                                                                                 \
    X(EDIT_IMAGE)                                                                                  \
    X(EditPaste1)                                                                                  \
    X(Calcule_Total)                                                                               \
    X(btn_EPREUVE)                                                                                 \
    X(btn_CALIBRAGE)                                                                               \
    X(btn_REGLAGE_IMPRIMANTE)                                                                      \
    X(PLACER_CADRES)                                                                               \
    X(PLACER_CLAVIER)                                                                              \
    X(ANNULER_PLACEMENT)                                                                           \
    X(RETABLIR_PLACEMENT)                                                                          \
    X(ChargeruneImage1)                                                                            \
    X(Configurer1)                                                                                 \
    X(Editerlimage1)                                                                               \
    X(Enregistrerlaconfiguration1)                                                                 \
    X(mnu_ToutEffacer)                                                                             \
    X(Imprimer1)                                                                                   \
    X(Apercuavantimpression1)                                                                      \
    X(Epreuvesurleformulaire1)                                                                     \
    X(Imprimerlapagedecalibrage1)                                                                  \
    X(Reglagedelimprimante1)                                                                       \
    X(Quitter1)                                                                                    \
    X(ChoisirunmodledActe1)                                                                        \
    X(Enregistrerlemodle1)                                                                         \
    X(mnu_POLICE)                                                                                  \
    X(mnu_Border)                                                                                  \
    X(mnu_3D)                                                                                      \
    X(mnu_Add_CompoEdit)                                                                           \
    X(Placerleschampssurlescadres1)                                                                \
    X(Placerauclavier1)                                                                            \
    X(Annulerleplacement1)                                                                         \
    X(Rtablirleplacement1)                                                                         \
    X(mnu_VERROU)                                                                                  \
    X(mnu_CacheImage)                                                                              \
    X(mnu_Note_Show)                                                                               \
    X(mnu_Oriente_Show)                                                                            \
    X(Hide_NAME)                                                                                   \
    X(Hide_DATES)                                                                                  \
    X(Ajusterlahauteurdelcran1)                                                                    \
    X(MAxi1)                                                                                       \
    X(Historique1)                                                                                 \
    X(Co1)                                                                                         \
    X(Explorer)                                                                                    \
    X(VariablesProgramme1)                                                                         \
    X(chk_OpenActe)                                                                                \
    X(chk_AutoKorvane)                                                                             \
    X(AMELI1)                                                                                      \
    X(rouverunacte1)                                                                               \
    X(Lafeuilledesoins1)                                                                           \
    X(mnu_Notes)                                                                                   \
    X(mnu_AideEnLigne)                                                                             \
    X(Dplacerleschamps1)                                                                           \
    X(Merci1)                                                                                      \
    X(Rechercherunenouvelleversion1)                                                               \
    X(mnu_KORVANE)                                                                                 \
    X(capBtn_OPTIONS)                                                                              \
    X(capBTN_PRINT)                                                                                \
    X(JvCaptionButton2)                                                                            \
    X(capBtn_OpenJPG)                                                                              \
    X(CapBtn_HELP)

// No enumerator is given a value, so they count up from 0 without gaps in list order: INI_SAVE is
// 0, INI_GET is 1, form_OPEN is 2, btn_IMPRIMER is 3. Inserting or moving an entry renumbers those
// after it, so a number holds only within one build, while the name stays the same. Names are case
// sensitive and must be valid identifiers; the same name entered twice is a redefinition and does
// not compile. The enumeration is scoped, so a command becomes an array index only through an
// explicit cast.
enum class Command
{
// The comma belongs to this helper because the list puts nothing between its entries; the one left
// after the last entry is allowed in an enumeration. The name is used here as a plain token, so a
// macro of the same name defined by an earlier header would be replaced before it became an
// enumerator. The name array uses the # operator, which keeps the spelling as written in the list,
// so in such a clash the enumerator and its string would differ.
#define SORELANE_COMMAND_ENUMERATOR(name) name,
    // The list is expanded at this point, so the helper has to be defined above it and can be
    // dropped right after, which keeps it out of the files that include this header. The list
    // macro itself stays defined, since the count below and the name array expand it again. For
    // the count each entry becomes +1 after a leading 0: three entries would give 0 +1 +1 +1 = 3,
    // with the numbers 0 to 2 in use. That is why a loop from 0 to below the count meets each
    // command once.
    SORELANE_COMMANDS(SORELANE_COMMAND_ENUMERATOR)
#undef SORELANE_COMMAND_ENUMERATOR
};

// How many commands there are; each is a number below it.
constexpr int kCommandCount = 0
#define SORELANE_COMMAND_COUNT(name) +1
    SORELANE_COMMANDS(SORELANE_COMMAND_COUNT)
#undef SORELANE_COMMAND_COUNT
    ;

// The command's component name, its actions' object name.
QString CommandName(Command command);
// The command of that component name; none for a name that is no command's.
std::optional<Command> CommandNamed(const QString &name);
