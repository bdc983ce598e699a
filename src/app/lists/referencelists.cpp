/*
 * Ties two of the sheet's lists to their text fields and makes the identity aids; from then on
 * each PickList works alone, through its own event filters.
 */
#include "app/lists/referencelists.h"

#include "app/lists/picklist.h"
#include "app/partcontext.h"
#include "app/rules/identityaids.h"
#include "sheet/sheet.h"

#include <QListView>

// The pick lists become children of the window, not of this object, so deleting this one does not
// delete them.
ReferenceLists::ReferenceLists(const PartContext &context, MRControl *mr) : QObject(context.window)
{
    setObjectName(QStringLiteral("ReferenceLists"));
    Sheet *sheet = context.sheet;
    // A sheet made for its page alone has no pick lists.
    if (QListView *cities = sheet->list(QStringLiteral("LISTE_VILLES")))
        m_cities = new PickList(context, mr, sheet->edit(QStringLiteral("VILLE")), cities,
                                {"PopupMenu_VILLES", "mnu_VilleDelete", "Fermer1"},
                                /*menuOnField=*/false, /*clickToggles=*/false);
    // Only this list toggles on clicks, so only here does `mr` count: a left release while it is
    // dragging toggles nothing.
    if (QListView *funds = sheet->list(QStringLiteral("Liste_CPAMS")))
        m_funds = new PickList(context, mr, sheet->edit(QStringLiteral("CPAM")), funds,
                               {"PopupMenu_CPAM", "Supprimer1", "Fermer2"},
                               /*menuOnField=*/true, /*clickToggles=*/true);
    // Outside both tests, so made even when the two lists stay null.
    m_aids = new IdentityAids(context);
}
