/*
 * Looks up a text of Qt in a small fixed table and gives its French, or a null string when it is
 * not there. Qt asks its installed translators in turn until one answers with a string that is not
 * null, so a miss here lets the search go on.
 */
#include "app/dialogs/qtfrenchgaps.h"

#include <cstring>

namespace {

// Context and source together are the key: the context is the name Qt's code translates under,
// usually a class.
struct Gap
{
    const char *context;
    const char *source;
    const char *french;
};

// Both keys must match Qt's text to the letter, full stops included. A "%1" has to stay in the
// French, as Qt fills it in afterwards. The last row is no visible text: Qt reads the reading
// direction from it, and "LTR" means left to right.
const Gap kGaps[] = {
    {"QAbstractFileIconProvider", "Folder", "Dossier"},
    // Qt's name of a folder's type on Windows, Explorer's there.
    {"QAbstractFileIconProvider", "File Folder", "Dossier de fichiers"},
    {"QAbstractFileIconProvider", "Drive", "Lecteur"},
    {"QAbstractFileIconProvider", "File", "Fichier"},
    {"QAbstractFileIconProvider", "%1 File", "Fichier %1"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Impression recto verso"},
    {"QPrintSettingsOutput", "Off", "Non"},
    {"QPrintSettingsOutput", "Long side binding", "Reliure sur le bord long"},
    {"QPrintSettingsOutput", "Short side binding", "Reliure sur le bord court"},
    {"QPrintSettingsOutput", "Pages", "Pages"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
     "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Indiquez des pages ou des suites de pages séparées par des virgules ; une suite se note "
     "par deux numéros séparés par un tiret. Par exemple, 3,5-7,9 imprime les pages 3, 5, 6, 7 "
     "et 9."},
    {"QPrintPropertiesDialog", "Printer Properties", "Propriétés de l'imprimante"},
    {"QPrintPropertiesWidget", "Advanced", "Avancé"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Certaines options se contredisent : corrigez-les."},
    {"QCommandLineParser", "Displays help on commandline options.",
     "Affiche l'aide sur les options de la ligne de commande."},
    {"QCommandLineParser", "Displays help including Qt specific options.",
     "Affiche l'aide, options propres à Qt comprises."},
    {"QGuiApplication", "QT_LAYOUT_DIRECTION", "LTR"},
};

} // namespace

// The disambiguation and the number are ignored, so one French text serves each use of a source in
// its context.
QString QtFrenchGaps::translate(const char *context, const char *sourceText, const char *,
                                int) const
{
    // strcmp must not be given a null pointer.
    if (!context || !sourceText)
        return QString();
    for (const Gap &gap : kGaps) {
        if (std::strcmp(gap.context, context) == 0 && std::strcmp(gap.source, sourceText) == 0)
            return QString::fromUtf8(gap.french);
    }
    return QString();
}
