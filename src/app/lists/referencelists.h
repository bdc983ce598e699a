#pragma once

#include "app/partcontext.h"

#include <QObject>

class IdentityAids;
class MRControl;
class PickList;

// The city and fund pick lists of the insured person's identity, and the aids of the
// identity and date fields.
//
// - LISTE_VILLES serves VILLE, its pop-up menu PopupMenu_VILLES on the list itself.
// - Liste_CPAMS serves CPAM, its pop-up menu PopupMenu_CPAM on the field; a click in CPAM
//   shows or hides the list as entering it does, so a click that also enters the field
//   leaves the list as it was.
//
// The lists' files are read and written by the layout load and save.
class ReferenceLists : public QObject
{
    Q_OBJECT

public:
    // A click in a list is no move or resize of `mr`.
    ReferenceLists(const PartContext &context, MRControl *mr);

    PickList *cities() const { return m_cities; }
    PickList *funds() const { return m_funds; }
    IdentityAids *identityAids() const { return m_aids; }

private:
    PickList *m_cities = nullptr;
    PickList *m_funds = nullptr;
    IdentityAids *m_aids = nullptr;
};
