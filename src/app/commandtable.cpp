#include "app/commandtable.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

MenuEntrySpec entry(const char *menu, const char *name, const char *caption,
                    const char *shortcut = "", EntryKind kind = EntryKind::Command,
                    const char *action = "")
{
    return {s(menu), QString(), s(name), s(caption), s(shortcut), kind, s(action)};
}

MenuEntrySpec check(const char *menu, const char *name, const char *caption)
{
    return entry(menu, name, caption, "", EntryKind::Check);
}

MenuEntrySpec separator(const char *menu)
{
    return {s(menu), QString(), QString(), QString(), QString(), EntryKind::Separator, QString()};
}

} // namespace

const std::vector<ActionSpec> &ActionTable()
{
    static const std::vector<ActionSpec> table = {
        {s("INI_SAVE"), s("ini"), s("Enregistrer la configuration"), QString(), QString()},
        {s("INI_GET"), s("ini"), s("INI_GET"), QString(), QString()},
        {s("form_OPEN"), s("BTN"), s("&Charger l'image d'un formulaire"),
         s("Charger l'image JPG A4 d'un formulaire"), QString()},
        {s("btn_IMPRIMER"), s("BTN"), s("&Imprimer"), QString(), s("Ctrl+P")},
        {s("FileExit1"), s("Fichier"), s("&Quitter"), s("Quitter|Quitter l'application"),
         s("Ctrl+Q")},
        {s("SAVE_MODELE"), s("BTN"), s("&Enregistrer le modèle"), s("Enregistrer le modèle"),
         s("Ctrl+S")},
        {s("OPEN_Modele"), s("BTN"), s("&Choisir un modèle d'Acte pour ce formulaire"), QString(),
         s("Ctrl+O")},
        {s("OPEN_CONFIG"), s("BTN"), s("&Configurer l'image"), QString(), QString()},
        {s("EDIT_IMAGE"), s("BTN"), s("Editer l'image"), QString(), QString()},
        {s("EditPaste1"), s("Edition"), s("Co&ller"),
         s("Coller|Insérer le contenu du Presse-papiers"), s("Ctrl+V")},
        {s("Calcule_Total"), s("ini"), s("Calcule &Total"), QString(), QString()},
        {s("btn_EPREUVE"), s("BTN"), s("Épreuve sur le formulaire"),
         s("Épreuve|Aperçu et impression de la feuille sur l'image du formulaire, pour vérifier "
           "le cadrage sur papier blanc"),
         QString()},
        {s("btn_CALIBRAGE"), s("BTN"), s("Imprimer la page de calibrage"),
         s("Page de calibrage|Imprimer la page qui mesure le décalage et l'échelle de "
           "l'imprimante"),
         QString()},
        {s("btn_REGLAGE_IMPRIMANTE"), s("BTN"), s("Réglage de l'imprimante…"),
         s("Réglage de l'imprimante|Décalage et échelle propres à chaque imprimante"), QString()},
        {s("PLACER_CADRES"), s("placement"), s("Placer les champs sur les cadres"),
         s("Placer sur les cadres|Mettre chaque champ non verrouillé dans le cadre de l'image "
           "qu'il recouvre le plus"),
         QString()},
        {s("PLACER_CLAVIER"), s("placement"), s("Placer au clavier"),
         s("Placer au clavier|Flèches : déplacer le champ (Maj : de 10) ; Ctrl+flèches : sa "
           "largeur ou sa hauteur ; Échap : fin"),
         s("Ctrl+K")},
        {s("ANNULER_PLACEMENT"), s("placement"), s("Annuler le placement"),
         s("Annuler le placement|Remettre le dernier champ déplacé ou redimensionné comme il "
           "était"),
         s("Ctrl+Alt+Z")},
        {s("RETABLIR_PLACEMENT"), s("placement"), s("Rétablir le placement"),
         s("Rétablir le placement|Refaire le dernier placement annulé"), s("Ctrl+Alt+Y")},
    };
    return table;
}

const std::vector<MenuEntrySpec> &MenuTable()
{
    using K = EntryKind;
    static const std::vector<MenuEntrySpec> table = [] {
        // Each menu with an Alt letter of its own; "&Acte" and "&Afficher" would share one.
        const char *f = "&Fichier";
        const char *a = "A&cte";
        const char *e = "&Editer";
        const char *v = "&Afficher";
        const char *o = "&Outils";
        const char *h = "&?";
        std::vector<MenuEntrySpec> t = {
            entry(f, "ChargeruneImage1", "&Charger l'image d'un formulaire", "", K::Command,
                  "form_OPEN"),
            entry(f, "Configurer1", "Cadrer l'image", "Ctrl+I", K::Command, "OPEN_CONFIG"),
            entry(f, "Editerlimage1", "Editer l'image", "Ctrl+E", K::Command, "EDIT_IMAGE"),
            entry(f, "Enregistrerlaconfiguration1", "Enregistrer la configuration", "Ctrl+W",
                  K::Command, "INI_SAVE"),
            separator(f),
            entry(f, "mnu_ToutEffacer", "Tout effacer", "Ctrl+Y"),
            separator(f),
            entry(f, "Imprimer1", "&Imprimer", "Ctrl+P", K::Command, "btn_IMPRIMER"),
            entry(f, "Apercuavantimpression1", "Aperçu avant impression"),
            entry(f, "Epreuvesurleformulaire1", "Épreuve sur le formulaire", "", K::Command,
                  "btn_EPREUVE"),
            entry(f, "Imprimerlapagedecalibrage1", "Imprimer la page de calibrage", "", K::Command,
                  "btn_CALIBRAGE"),
            entry(f, "Reglagedelimprimante1", "Réglage de l'imprimante…", "", K::Command,
                  "btn_REGLAGE_IMPRIMANTE"),
            separator(f),
            entry(f, "Quitter1", "&Quitter", "Ctrl+Q", K::Command, "FileExit1"),
            entry(a, "ChoisirunmodledActe1", "&Choisir un modèle d'Acte pour ce formulaire",
                  "Ctrl+O", K::Command, "OPEN_Modele"),
            entry(a, "Enregistrerlemodle1", "&Enregistrer le modèle", "Ctrl+S", K::Command,
                  "SAVE_MODELE"),
            entry(e, "mnu_POLICE", "&Police"),
            check(e, "mnu_Border", "&Encadrer"),
            check(e, "mnu_3D", "3D"),
            separator(e),
            entry(e, "mnu_Add_CompoEdit", "&Ajouter un champ texte", "Ctrl+T"),
            separator(e),
            entry(e, "Placerleschampssurlescadres1", "Placer les champs sur les cadres", "",
                  K::Command, "PLACER_CADRES"),
            entry(e, "Placerauclavier1", "Placer au clavier", "Ctrl+K", K::Check, "PLACER_CLAVIER"),
            entry(e, "Annulerleplacement1", "Annuler le placement", "Ctrl+Alt+Z", K::Command,
                  "ANNULER_PLACEMENT"),
            entry(e, "Rtablirleplacement1", "Rétablir le placement", "Ctrl+Alt+Y", K::Command,
                  "RETABLIR_PLACEMENT"),
            separator(e),
            check(e, "mnu_VERROU", "Verrouiller/déverrouiller les champs"),
            check(v, "mnu_CacheImage", "&Texte seul"),
            check(v, "mnu_Note_Show", "Tampon"),
            check(v, "mnu_Oriente_Show", "MT: Remplacer \"envoyé\" par \"orienté\""),
            separator(v),
            check(v, "Hide_NAME", "Masquer le &Nom"),
            check(v, "Hide_DATES", "Masquer les &Dates"),
            separator(v),
            entry(v, "Ajusterlahauteurdelcran1", "Ajuster à la hauteur de l'écran"),
            entry(v, "MAxi1", "Maxi"),
            separator(v),
            entry(v, "Historique1", "&Historique des actes"),
            entry(v, "Co1", "&Configuration"),
            entry(o, "Explorer", "Explorer les modèles"),
            separator(o),
            entry(o, "VariablesProgramme1", "Trace Variables"),
            check(o, "chk_OpenActe", "Choisir un acte à l'ouverture"),
            check(o, "chk_AutoKorvane", "Placer le nom du patient actuel dans &Korvane"),
            entry(h, "AMELI1", "&AMELI ...", "", K::Submenu),
            entry(h, "rouverunacte1", "Trouver un acte sur le site AMELI"),
            entry(h, "Lafeuilledesoins1", "La feuille de soins"),
            entry(h, "mnu_Notes", "&Notes perso"),
            separator(h),
            entry(h, "mnu_AideEnLigne", "&Manuel en ligne", "Ctrl+F1"),
            entry(h, "Dplacerleschamps1", "Déplacer les champs", "F1"),
            separator(h),
            entry(h, "Merci1", "Remerciements/Thank's"),
            separator(h),
            entry(h, "Rechercherunenouvelleversion1", "Rechercher une nouvelle version ..."),
            entry("", "mnu_KORVANE", "&KORVANE_MAJ"),
        };
        for (MenuEntrySpec &spec : t) {
            if (spec.name == QLatin1String("rouverunacte1") ||
                spec.name == QLatin1String("Lafeuilledesoins1"))
                spec.submenu = s("AMELI1");
            spec.hidden = spec.name == QLatin1String("MAxi1") ||
                          spec.name == QLatin1String("VariablesProgramme1");
            spec.isDefault = spec.name == QLatin1String("mnu_POLICE");
        }
        return t;
    }();
    return table;
}

const std::vector<ToolButtonSpec> &ToolBarTable()
{
    static const std::vector<ToolButtonSpec> table = {
        {s("capBtn_OPTIONS"), s("Présentation"), s("OPEN_CONFIG"), s("Paramètres de présentation"),
         s("presentation")},
        {s("capBTN_PRINT"), s("Imprimer"), s("btn_IMPRIMER"), s("Lancer l'impression (CTRL+P)"),
         s("print")},
        {s("JvCaptionButton2"), s("Enregistrer"), s("SAVE_MODELE"),
         s("Enregistrer le modèle (CTRL+S)"), s("save")},
        {s("capBtn_OpenJPG"), s("Ouvrir"), s("OPEN_Modele"),
         s("Ouvrir un modèle de formulaire (CTRL+O)"), s("open")},
        {s("CapBtn_HELP"), s("Aide"), s("mnu_AideEnLigne"), s("Aide en ligne"), s("help")},
    };
    return table;
}
