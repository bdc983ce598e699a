/*
 * Moves the font dialog's choice between fonts without losing what the dialog does not handle.
 * FontWithFace copies a whole face over a base, while FontDialogChoice copies only the attributes
 * that differ between opening and answer.
 */
#include "app/dialogs/fontface.h"

#include "document/printablefont.h"

QFont FontWithFace(const QFont &base, const QFont &face)
{
    QFont font = base;
    font.setFamily(face.family());
    // A font sized in pixels reports a point size of -1, so whichever unit `face` uses is the one
    // copied.
    if (face.pointSizeF() > 0)
        font.setPointSizeF(face.pointSizeF());
    else if (face.pixelSize() > 0)
        font.setPixelSize(face.pixelSize());
    font.setBold(face.bold());
    font.setItalic(face.italic());
    font.setUnderline(face.underline());
    font.setStrikeOut(face.strikeOut());
    return PrintableFont(font);
}

QFont FontFace(const QFont &font)
{
    return FontWithFace(QFont(font.family()), font);
}

QFont FontDialogChoice(const QFont &font, const QFont &shown, const QFont &chosen)
{
    // Shown at 10 points and chosen at 12, the size becomes 12; left at 10, `font` keeps its own
    // size, even 10.5.
    QFont result = font;
    if (chosen.family() != shown.family())
        result.setFamily(chosen.family());
    if (chosen.pointSizeF() != shown.pointSizeF() && chosen.pointSizeF() > 0)
        result.setPointSizeF(chosen.pointSizeF());
    if (chosen.weight() != shown.weight())
        result.setWeight(chosen.weight());
    if (chosen.style() != shown.style())
        result.setStyle(chosen.style());
    if (chosen.underline() != shown.underline())
        result.setUnderline(chosen.underline());
    if (chosen.strikeOut() != shown.strikeOut())
        result.setStrikeOut(chosen.strikeOut());
    return result;
}
