#include "app/dialogs/fontface.h"

QFont FontWithFace(const QFont &base, const QFont &face)
{
    QFont font = base;
    font.setFamily(face.family());
    if (face.pointSizeF() > 0)
        font.setPointSizeF(face.pointSizeF());
    else if (face.pixelSize() > 0)
        font.setPixelSize(face.pixelSize());
    font.setBold(face.bold());
    font.setItalic(face.italic());
    font.setUnderline(face.underline());
    font.setStrikeOut(face.strikeOut());
    return font;
}

QFont FontFace(const QFont &font)
{
    return FontWithFace(QFont(font.family()), font);
}
