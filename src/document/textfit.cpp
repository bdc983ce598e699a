#include "document/textfit.h"

#include "document/designtext.h"
#include "document/pagecontent.h"

#include <QtMath>

TextFit FitText(const QFont &font, const QString &text, int boxWidth)
{
    // The room of a line in any alignment: inside the margins, the caret beside it.
    const qreal room = boxWidth - 2 * kFieldLineMarginX - kFieldCaretWidth;
    const qreal advance = DesignAdvance(font, text);
    if (text.isEmpty() || advance <= room)
        return {font, TextFit::Result::AsIs};

    QFont fitted = WindowPixelFont(font);
    // The stretch narrows the glyphs about in proportion; a step or two more for the rest.
    int stretch = qBound(kFitSmallestStretch, int(qFloor(100 * room / advance)), 99);
    fitted.setStretch(stretch);
    while (stretch > kFitSmallestStretch && DesignAdvance(fitted, text) > room)
        fitted.setStretch(--stretch);
    if (DesignAdvance(fitted, text) <= room)
        return {fitted, TextFit::Result::Fitted};

    const int size = fitted.pixelSize();
    const int smallest = qMin(size, qMax(6, (size + 1) / 2));
    for (int pixels = size - 1; pixels >= smallest; --pixels) {
        fitted.setPixelSize(pixels);
        if (DesignAdvance(fitted, text) <= room)
            return {fitted, TextFit::Result::Fitted};
    }
    return {fitted, TextFit::Result::StillCut};
}
