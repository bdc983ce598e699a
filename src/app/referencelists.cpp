/*
 * Ties the VILLE and CPAM fields to their lists through one PickList each, then creates the
 * identity aids. The object is a child of the window and is destroyed with it.
 */
#include "app/referencelists.h"

#include "app/identityaids.h"
#include "app/mainwindow.h"
#include "app/picklist.h"
#include "sheet/sheet.h"

ReferenceLists::ReferenceLists(MainWindow *window) : QObject(window)
{
    setObjectName(QStringLiteral("ReferenceLists"));
    Sheet *sheet = window->sheet();
    m_cities = new PickList(window, sheet->edit(QStringLiteral("VILLE")),
                            sheet->list(QStringLiteral("LISTE_VILLES")),
                            {"PopupMenu_VILLES", "mnu_VilleDelete", "Fermer1"},
                            /*menuOnField=*/false, /*clickToggles=*/false);
    // The two flags are the reverse of those for VILLE: here both are true.
    m_funds = new PickList(window, sheet->edit(QStringLiteral("CPAM")),
                           sheet->list(QStringLiteral("Liste_CPAMS")),
                           {"PopupMenu_CPAM", "Supprimer1", "Fermer2"},
                           /*menuOnField=*/true, /*clickToggles=*/true);
    m_aids = new IdentityAids(window);
}
