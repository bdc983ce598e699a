/*
 * Gathers a page's texts and stamps, dropping those with nothing to show and shortening or fitting
 * a text before it is stored.
 */
#include "document/pagecontent.h"

#include "document/designtext.h"
#include "document/textfit.h"

void PageContent::addText(PageText text)
{
    if (text.text.isEmpty() || text.clip.isEmpty())
        return;
    text.text = DesignFittingPart(text.text, text.box.width());
    // A comb text keeps its font, as its cells place the characters one by one.
    if (text.fit && text.cells.isEmpty() && text.isLine()) {
        const TextFit fit = FitText(text.font, text.text, text.box.width());
        text.font = fit.font;
        text.fitted = fit.result != TextFit::Result::AsIs;
    }
    texts.append(std::move(text));
}

void PageContent::addStamp(const PageStamp &stamp)
{
    if (stamp.text.isEmpty() || stamp.clip.isEmpty())
        return;
    stamps.append(stamp);
}
