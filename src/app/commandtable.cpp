/*
 * Describes the window's commands as three constant tables, for actions, menu entries and tool
 * buttons, each built on the first call and then handed out by reference. Rows point at one
 * another by Command: a menu row may run an action, and a button runs an action or a menu entry.
 * The order of the rows carries meaning, since it is the order on screen and a row must come after
 * the submenu that holds it. CommandTableProblems() reads the three tables together and reports
 * commands without exactly one row and links that lead nowhere.
 */
#include "app/commandtable.h"

#include <array>

namespace {

// The captions contain accents, as in "Épreuve", so the bytes are read as UTF-8 whatever the
// system's locale.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

using C = Command;

// The values follow the field order of MenuEntrySpec, so a field added in the middle of the struct
// has to be added here and in separator() too. The submenu stays empty and the two flags stay
// false; MenuTable() sets them afterwards.
MenuEntrySpec entry(const char *menu, Command name, const char *caption, const char *shortcut = "",
                    EntryKind kind = EntryKind::Command,
                    std::optional<Command> action = std::nullopt)
{
    return {s(menu), std::nullopt, name, s(caption), s(shortcut), kind, action};
}

// For a tick without shortcut or linked action. An entry that needs those as well calls entry()
// with EntryKind::Check, as Placerauclavier1 does.
MenuEntrySpec check(const char *menu, Command name, const char *caption)
{
    return entry(menu, name, caption, "", EntryKind::Check);
}

// Has no name, so code that walks the menu table must test the name before using it.
MenuEntrySpec separator(const char *menu)
{
    return {s(menu),   std::nullopt,         std::nullopt, QString(),
            QString(), EntryKind::Separator, std::nullopt};
}

} // namespace

// Columns are name, category, caption, hint, shortcut, with the hint before the shortcut. A
// shortcut given here is not passed on to the menu row that runs the action: Imprimer1 repeats
// Ctrl+P in MenuTable(), and changing it here alone leaves the menu's key as it was.
const std::vector<ActionSpec> &ActionTable()
{
    static const std::vector<ActionSpec> table = {
        {C::INI_SAVE, s("ini"), s("Enregistrer la configuration"), QString(), QString()},
        {C::INI_GET, s("ini"), s("INI_GET"), QString(), QString()},
        {C::form_OPEN, s("BTN"), s("&Charger l'image d'un formulaire"),
         s("Charger l'image JPG A4 d'un formulaire"), QString()},
        {C::btn_IMPRIMER, s("BTN"), s("&Imprimer"), QString(), s("Ctrl+P")},
        {C::FileExit1, s("Fichier"), s("&Quitter"), s("Quitter|Quitter l'application"),
         s("Ctrl+Q")},
        {C::SAVE_MODELE, s("BTN"), s("&Enregistrer le modèle"), s("Enregistrer le modèle"),
         s("Ctrl+S")},
        {C::OPEN_Modele, s("BTN"), s("&Choisir un modèle d'Acte pour ce formulaire"), QString(),
         s("Ctrl+O")},
        {C::OPEN_CONFIG, s("BTN"), s("&Configurer l'image"), QString(), QString()},
        {C::EDIT_IMAGE, s("BTN"), s("Editer l'image"), QString(), QString()},
        {C::EditPaste1, s("Edition"), s("Co&ller"),
         s("Coller|Insérer le contenu du Presse-papiers"), s("Ctrl+V")},
        {C::Calcule_Total, s("ini"), s("Calcule &Total"), QString(), QString()},
        {C::btn_EPREUVE, s("BTN"), s("Épreuve sur le formulaire"),
         s("Épreuve|Aperçu et impression de la feuille sur l'image du formulaire, pour vérifier "
           "le cadrage sur papier blanc"),
         QString()},
        {C::btn_CALIBRAGE, s("BTN"), s("Imprimer la page de calibrage"),
         s("Page de calibrage|Imprimer la page qui mesure le décalage et l'échelle de "
           "l'imprimante"),
         QString()},
        {C::btn_REGLAGE_IMPRIMANTE, s("BTN"), s("Réglage de l'imprimante…"),
         s("Réglage de l'imprimante|Décalage et échelle propres à chaque imprimante"), QString()},
        {C::PLACER_CADRES, s("placement"), s("Placer les champs sur les cadres"),
         s("Placer sur les cadres|Mettre chaque champ non verrouillé dans le cadre de l'image "
           "qu'il recouvre le plus"),
         QString()},
        {C::PLACER_CLAVIER, s("placement"), s("Placer au clavier"),
         s("Placer au clavier|Flèches : déplacer le champ (Maj : de 10) ; Ctrl+flèches : sa "
           "largeur ou sa hauteur ; Échap : fin"),
         s("Ctrl+K")},
        {C::ANNULER_PLACEMENT, s("placement"), s("Annuler le placement"),
         s("Annuler le placement|Remettre le dernier champ déplacé ou redimensionné comme il "
           "était"),
         s("Ctrl+Alt+Z")},
        {C::RETABLIR_PLACEMENT, s("placement"), s("Rétablir le placement"),
         s("Rétablir le placement|Refaire le dernier placement annulé"), s("Ctrl+Alt+Y")},
    };
    return table;
}

// A row names its top-level menu by caption, and the first row with a new caption creates that
// menu, here in the order Fichier, Acte, Editer, Afficher, Outils, ?. The last row has no menu and
// goes directly on the bar.
const std::vector<MenuEntrySpec> &MenuTable()
{
    using K = EntryKind;
    // Built inside a lambda so that the rows can still be adjusted after they are listed, while
    // the finished table is const.
    static const std::vector<MenuEntrySpec> table = [] {
        // Each menu with an Alt letter of its own; "&Acte" and "&Afficher" would share one.
        const char *f = "&Fichier";
        const char *a = "A&cte";
        // The caption is also the key that groups the rows. Sharing one constant keeps it
        // identical, as a single differing character would open a second menu.
        const char *e = "&Editer";
        const char *v = "&Afficher";
        const char *o = "&Outils";
        const char *h = "&?";
        // The linked action is the last argument, so rows that have one must spell out the
        // shortcut and kind before it, even as "" and K::Command. A row without a link, such as
        // mnu_ToutEffacer, stays disabled until a handler is bound to that very command; one with
        // a link, such as Imprimer1, follows the action it runs.
        std::vector<MenuEntrySpec> t = {
            entry(f, C::ChargeruneImage1, "&Charger l'image d'un formulaire", "", K::Command,
                  C::form_OPEN),
            entry(f, C::Configurer1, "Cadrer l'image", "Ctrl+I", K::Command, C::OPEN_CONFIG),
            entry(f, C::Editerlimage1, "Editer l'image", "Ctrl+E", K::Command, C::EDIT_IMAGE),
            entry(f, C::Enregistrerlaconfiguration1, "Enregistrer la configuration", "Ctrl+W",
                  K::Command, C::INI_SAVE),
            separator(f),
            entry(f, C::mnu_ToutEffacer, "Tout effacer", "Ctrl+Y"),
            separator(f),
            entry(f, C::Imprimer1, "&Imprimer", "Ctrl+P", K::Command, C::btn_IMPRIMER),
            entry(f, C::Apercuavantimpression1, "Aperçu avant impression"),
            entry(f, C::Epreuvesurleformulaire1, "Épreuve sur le formulaire", "", K::Command,
                  C::btn_EPREUVE),
            entry(f, C::Imprimerlapagedecalibrage1, "Imprimer la page de calibrage", "", K::Command,
                  C::btn_CALIBRAGE),
            entry(f, C::Reglagedelimprimante1, "Réglage de l'imprimante…", "", K::Command,
                  C::btn_REGLAGE_IMPRIMANTE),
            separator(f),
            entry(f, C::Quitter1, "&Quitter", "Ctrl+Q", K::Command, C::FileExit1),
            entry(a, C::ChoisirunmodledActe1, "&Choisir un modèle d'Acte pour ce formulaire",
                  "Ctrl+O", K::Command, C::OPEN_Modele),
            entry(a, C::Enregistrerlemodle1, "&Enregistrer le modèle", "Ctrl+S", K::Command,
                  C::SAVE_MODELE),
            entry(e, C::mnu_POLICE, "&Police"),
            check(e, C::mnu_Border, "&Encadrer"),
            check(e, C::mnu_3D, "3D"),
            separator(e),
            entry(e, C::mnu_Add_CompoEdit, "&Ajouter un champ texte", "Ctrl+T"),
            separator(e),
            entry(e, C::Placerleschampssurlescadres1, "Placer les champs sur les cadres", "",
                  K::Command, C::PLACER_CADRES),
            entry(e, C::Placerauclavier1, "Placer au clavier", "Ctrl+K", K::Check,
                  C::PLACER_CLAVIER),
            entry(e, C::Annulerleplacement1, "Annuler le placement", "Ctrl+Alt+Z", K::Command,
                  C::ANNULER_PLACEMENT),
            entry(e, C::Rtablirleplacement1, "Rétablir le placement", "Ctrl+Alt+Y", K::Command,
                  C::RETABLIR_PLACEMENT),
            separator(e),
            check(e, C::mnu_VERROU, "Verrouiller/déverrouiller les champs"),
            check(v, C::mnu_CacheImage, "&Texte seul"),
            check(v, C::mnu_Note_Show, "Tampon"),
            check(v, C::mnu_Oriente_Show, "MT: Remplacer \"envoyé\" par \"orienté\""),
            separator(v),
            check(v, C::Hide_NAME, "Masquer le &Nom"),
            check(v, C::Hide_DATES, "Masquer les &Dates"),
            separator(v),
            entry(v, C::Ajusterlahauteurdelcran1, "Ajuster à la hauteur de l'écran"),
            entry(v, C::MAxi1, "Maxi"),
            separator(v),
            entry(v, C::Historique1, "&Historique des actes"),
            entry(v, C::Co1, "&Configuration"),
            entry(o, C::Explorer, "Explorer les modèles"),
            separator(o),
            entry(o, C::VariablesProgramme1, "Trace Variables"),
            check(o, C::chk_OpenActe, "Choisir un acte à l'ouverture"),
            check(o, C::chk_AutoKorvane, "Placer le nom du patient actuel dans &Korvane"),
            entry(h, C::AMELI1, "&AMELI ...", "", K::Submenu),
            entry(h, C::rouverunacte1, "Trouver un acte sur le site AMELI"),
            entry(h, C::Lafeuilledesoins1, "La feuille de soins"),
            entry(h, C::mnu_Notes, "&Notes perso"),
            separator(h),
            entry(h, C::mnu_AideEnLigne, "&Manuel en ligne", "Ctrl+F1"),
            entry(h, C::Dplacerleschamps1, "Déplacer les champs", "F1"),
            separator(h),
            entry(h, C::Merci1, "Remerciements/Thank's"),
            separator(h),
            entry(h, C::Rechercherunenouvelleversion1, "Rechercher une nouvelle version ..."),
            entry("", C::mnu_KORVANE, "&KORVANE_MAJ"),
        };
        // Sets the fields that entry() has no argument for. Separators come through unchanged,
        // because comparing an empty optional with a command gives false.
        for (MenuEntrySpec &spec : t) {
            // These two rows keep "&?" as their menu, but the submenu takes precedence when the
            // menus are built. They are listed after AMELI1, whose submenu must exist by then.
            if (spec.name == C::rouverunacte1 || spec.name == C::Lafeuilledesoins1)
                spec.submenu = C::AMELI1;
            // Assigned for each row, so a value given to hidden or isDefault earlier would be
            // overwritten here.
            spec.hidden = spec.name == C::MAxi1 || spec.name == C::VariablesProgramme1;
            // The default entry is shown in bold by Commands.
            spec.isDefault = spec.name == C::mnu_POLICE;
        }
        return t;
    }();
    return table;
}

// Columns are name, caption, command to run, hint, icon; the buttons appear in row order.
// CapBtn_HELP runs a menu entry and the other buttons run actions, so the buttons have to be made
// after both. Keys quoted in the hints, such as CTRL+P, are plain text and do not follow a changed
// shortcut.
const std::vector<ToolButtonSpec> &ToolBarTable()
{
    static const std::vector<ToolButtonSpec> table = {
        {C::capBtn_OPTIONS, s("Présentation"), C::OPEN_CONFIG, s("Paramètres de présentation"),
         s("presentation")},
        {C::capBTN_PRINT, s("Imprimer"), C::btn_IMPRIMER, s("Lancer l'impression (CTRL+P)"),
         s("print")},
        {C::JvCaptionButton2, s("Enregistrer"), C::SAVE_MODELE, s("Enregistrer le modèle (CTRL+S)"),
         s("save")},
        {C::capBtn_OpenJPG, s("Ouvrir"), C::OPEN_Modele,
         s("Ouvrir un modèle de formulaire (CTRL+O)"), s("open")},
        {C::CapBtn_HELP, s("Aide"), C::mnu_AideEnLigne, s("Aide en ligne"), s("help")},
    };
    return table;
}

// Works in two passes: it first counts the rows of each command over the three tables, then checks
// the links against those counts. The counts must be complete first, since a button may run a
// command from another table.
QStringList CommandTableProblems()
{
    // Indexed by the command's value, which must therefore lie between 0 and kCommandCount - 1.
    // The braces start each count at zero.
    std::array<int, kCommandCount> entries{};
    const auto count = [&entries](Command command) { ++entries[static_cast<int>(command)]; };
    for (const ActionSpec &spec : ActionTable())
        count(spec.name);
    for (const MenuEntrySpec &spec : MenuTable()) {
        if (spec.name)
            count(*spec.name);
    }
    for (const ToolButtonSpec &spec : ToolBarTable())
        count(spec.name);

    QStringList problems;
    const auto has = [&entries](Command command) { return entries[static_cast<int>(command)] > 0; };
    // The count spans the tables, so a command listed once as an action and once as a button is
    // reported with 2 entries. In Commands the later row would replace the earlier one in the
    // array. A command in no table is reported with 0 entries.
    for (int i = 0; i < kCommandCount; ++i) {
        if (entries[i] != 1)
            problems.append(
                QStringLiteral("%1: %2 entries").arg(CommandName(Command(i))).arg(entries[i]));
    }
    // Tests that the targets exist, not where they stand: a submenu listed after its entries is
    // not reported here.
    for (const MenuEntrySpec &spec : MenuTable()) {
        const QString name = spec.name ? CommandName(*spec.name) : QStringLiteral("separator");
        if (spec.action && !has(*spec.action))
            problems.append(QStringLiteral("%1 runs %2, which has no entry")
                                .arg(name, CommandName(*spec.action)));
        if (spec.submenu && !has(*spec.submenu))
            problems.append(QStringLiteral("%1 lies in %2, which has no entry")
                                .arg(name, CommandName(*spec.submenu)));
        // Commands reads the name of any row that is not a separator without testing it, so a row
        // lacking one has to be reported.
        if (spec.kind != EntryKind::Separator && !spec.name)
            problems.append(QStringLiteral("an entry of %1 without a name").arg(spec.menu));
    }
    // A button has to run something: "runs" is not optional, so it is checked without a test for
    // presence.
    for (const ToolButtonSpec &spec : ToolBarTable()) {
        if (!has(spec.runs))
            problems.append(QStringLiteral("%1 runs %2, which has no entry")
                                .arg(CommandName(spec.name), CommandName(spec.runs)));
    }
    return problems;
}
