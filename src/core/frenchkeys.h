#pragma once

#include <QList>
#include <QStringView>

#include <vector>

// Cheap sort keys for the lists' French order: each character's collation weights are
// asked of the collation library once and kept in a table, and an entry's key is built
// from the table, far faster than the collator makes its own keys. Made for the common
// case, a list in one alphabet: a list the table cannot weigh character by character
// (combining marks, surrogates, more than 255 distinct weights, or no collation library)
// gets no order here.

struct FrenchKeysOrder
{
    // Indexes into the items, in sorted order; entries whose keys are equal keep the order
    // they came in. Empty when the table could not weigh the items.
    std::vector<qsizetype> order;
    // For each place of `order` after the first: whether its key equals the previous one.
    std::vector<bool> tiedWithPrevious;
};

// The keys only model the collator, which stays the judge: a caller that relies on the
// order checks it against the collator.
FrenchKeysOrder FrenchKeys_Order(const QList<QStringView> &items);
