#pragma once

#include "document/combcells.h"
#include "document/fieldcatalogue.h"

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QRect>
#include <QString>

// What one field of the sheet is, without its widget.
struct FieldState
{
    QString name;
    FieldKind kind = FieldKind::Text;
    QString text;
    QRect rect; // panel coordinates at 96 pixels per inch
    QFont font;
    QColor colour = Qt::black;
    bool border = true; // text and tick fields
    bool threeD = false;
    bool hidden = false;
    // Printed one character a cell; none: as one line.
    CombCells combCells;
    // Printed condensed, then smaller, rather than cut when wider than its box.
    bool fitted = false;

    // A tick field is ticked by an exact "X", nothing else.
    bool ticked() const { return kind == FieldKind::Tick && text == QLatin1String("X"); }
};

enum class FieldAspect
{
    Text = 0x1,
    Place = 0x2,
    Font = 0x4,
    Colour = 0x8,
    Frame = 0x10, // border and 3D look
    Hiding = 0x20,
    Print = 0x40, // how its text is laid out on the page
};
Q_DECLARE_FLAGS(FieldAspects, FieldAspect)
Q_DECLARE_OPERATORS_FOR_FLAGS(FieldAspects)

// The stamp label: its text, place, font, colour and angle.
struct StampState
{
    QString text;
    QRect rect;
    QFont font;
    QColor colour = Qt::black;
    int angle = 0; // degrees
    bool visible = true;

    bool operator==(const StampState &o) const
    {
        return text == o.text && rect == o.rect && font == o.font && colour == o.colour &&
               angle == o.angle && visible == o.visible;
    }
    bool operator!=(const StampState &o) const { return !(*this == o); }
};

// The three ticks of the view: fields locked in place, framed, with the 3D look.
struct ViewOptions
{
    bool locked = false;
    bool framed = true;
    bool threeD = false;

    bool operator==(const ViewOptions &o) const
    {
        return locked == o.locked && framed == o.framed && threeD == o.threeD;
    }
    bool operator!=(const ViewOptions &o) const { return !(*this == o); }
};

// Where the form's picture, and every field on it, lies in the window, and whether the
// picture is shown.
struct Presentation
{
    QRect panel{0, -10, 772, 1110};
    bool imageShown = true;

    bool operator==(const Presentation &o) const
    {
        return panel == o.panel && imageShown == o.imageShown;
    }
    bool operator!=(const Presentation &o) const { return !(*this == o); }
};

// The patient imported from the practice database, and the identity the import wrote: the
// sheet still shows that patient while the name and the birth date are the ones written.
struct IdentityLink
{
    QString code;
    QString nom;
    QString ddn;
    QString matricule;

    bool isEmpty() const { return code.isEmpty(); }
    bool operator==(const IdentityLink &o) const
    {
        return code == o.code && nom == o.nom && ddn == o.ddn && matricule == o.matricule;
    }
    bool operator!=(const IdentityLink &o) const { return !(*this == o); }
};
