#pragma once

#include "core/pathstate.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class SheetDocument;

// What the layout file and the program settings keep of the sheet, as one table of
// sections and keys: the save writes each key from its getter, the load reads it with
// the getter's value (or the key's own) as default and hands it to its setter, so the two
// mirror each other by construction.

// The tool windows, as the save finds them; the load does not read them back here.
struct LayoutToolWindows
{
    bool hasOptions = false;
    bool optionsShown = false;
    QPoint optionsPlace;
    bool hasHistory = false;
    bool historyShown = false;
};

struct LayoutState
{
    SheetDocument *document = nullptr;
    const PathState *paths = nullptr;
    LayoutToolWindows tools;
    // Makes the free text field number n at `rect` (its height following its font), and
    // reports its own errors.
    std::function<void(int n, const QRect &rect)> createFreeField;
};

enum class LayoutFile
{
    Settings, // the program settings file
    Layout    // the form's layout file
};

enum class LayoutValue
{
    Text,
    Integer,
    Coordinate, // kept to a sane range on reading
    Size,
    FontSize,
    Bool,
};

struct LayoutKey
{
    LayoutFile file;
    QString section;
    QString key;
    LayoutValue type;
    // What the save writes, and the load's default unless `absent` is given.
    std::function<QVariant(const LayoutState &)> get;
    // What the load does with the value read; none for a key the load does not read here.
    std::function<void(LayoutState &, const QVariant &)> set;
    QVariant absent;
    // Whether the save writes it; none: always.
    std::function<bool(const LayoutState &)> written;
};

// The table's parts, each read by one step of the load; the save writes them in this order.
enum class LayoutPart
{
    Settings,  // the image and layout paths, the identity, the act of the models folder
    ActValues, // the last act values
    Options,   // the lock, the tool windows, the stamp's visibility
    Image,     // the picture's place
    Texts,     // the shared font and frame of the text and tick fields
    Dates,
    Stamp,
    Oriente,
    Edits, // every text and tick field's place, and the record of the free text fields
};

// The part's keys for the document as it is (the edits and free fields it has).
std::vector<LayoutKey> LayoutKeys(LayoutPart part, const LayoutState &state);

// Reads the part into the document. The free text fields are read by LoadFreeFields.
void LoadLayoutPart(LayoutPart part, LayoutState &state);
// Re-creates the free text fields the layout file records.
void LoadFreeFields(LayoutState &state);
// Writes every part, in order, through the INI functions (which the caller may batch).
void SaveLayout(const LayoutState &state);
