#pragma once

#include "document/fieldid.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

// The fixed fields of the care sheet, as the main window is built with them.

enum class FieldKind
{
    Text,
    Tick,
    Date,
    List,
    Label,
    Stamp
};

// Design font of a field; the layout load later gives every text and tick field the name
// and size of one shared font, keeping each field's own style and colour.
enum class FieldFont
{
    Sheet,       // "MS Sans Serif" 12 pt bold
    Sheet10,     // the same at 10 pt
    Panel,       // the image panel's "Arial" 12 pt bold black
    Date,        // "Verdana" 12 pt bold black
    List,        // "Arial" 10 pt regular black
    OrienteFont, // "Arial" 8 pt bold black
    StampFont,   // "Verdana" 14 pt bold black
};

QFont DesignFont(FieldFont font);

struct FieldSpec
{
    FieldId id;
    QString name;
    FieldKind kind;
    QRect rect; // panel coordinates at 96 pixels per inch
    QString hint;
    QString firstValue;
    bool upperCase;
    FieldFont font;
    bool flatButton; // date editors only
    bool hidden;     // hidden at design time
    QString label;   // what the user calls it, in French: for messages and screen readers
    QString where;   // the part of the form it lies in
};

// In the design order of the window: the text and tick fields among them are the order in
// which the window owns its single-line edits.
const std::vector<FieldSpec> &FieldCatalogue();
const FieldSpec *FindField(const QString &name);
const FieldSpec &Field(FieldId id);

// What is wrong between the identifiers, the catalogue and the lists of names that come
// with it (tab order, identity): empty when nothing. Checked at start in a debug build.
QStringList FieldCatalogueProblems();
void CheckFieldCatalogue();

// How messages and screen readers name a field, fixed or free, and where it lies on the
// form; never the internal name, which is the files' own.
QString FieldLabel(const QString &name);
QString FieldPlace(const QString &name);

// Keyboard order of the fields.
const QStringList &FieldTabOrder();

// The seven fields that Esc empties, in the order it empties them.
const QStringList &IdentityFields();

inline const QString kTickHint = QStringLiteral("Appuyer sur BARRE ESPACE");
