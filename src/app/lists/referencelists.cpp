#include "app/lists/referencelists.h"

#include "app/lists/picklist.h"
#include "app/partcontext.h"
#include "app/rules/identityaids.h"
#include "sheet/sheet.h"

ReferenceLists::ReferenceLists(const PartContext &context, MRControl *mr) : QObject(context.window)
{
    setObjectName(QStringLiteral("ReferenceLists"));
    Sheet *sheet = context.sheet;
    m_cities = new PickList(context, mr, sheet->edit(QStringLiteral("VILLE")),
                            sheet->list(QStringLiteral("LISTE_VILLES")),
                            {"PopupMenu_VILLES", "mnu_VilleDelete", "Fermer1"},
                            /*menuOnField=*/false, /*clickToggles=*/false);
    m_funds = new PickList(context, mr, sheet->edit(QStringLiteral("CPAM")),
                           sheet->list(QStringLiteral("Liste_CPAMS")),
                           {"PopupMenu_CPAM", "Supprimer1", "Fermer2"},
                           /*menuOnField=*/true, /*clickToggles=*/true);
    m_aids = new IdentityAids(context);
}
