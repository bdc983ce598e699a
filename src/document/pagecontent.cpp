#include "document/pagecontent.h"

#include "document/designtext.h"

void PageContent::addText(PageText text)
{
    if (text.text.isEmpty() || text.clip.isEmpty())
        return;
    text.text = DesignFittingPart(text.text, text.box.width());
    texts.append(std::move(text));
}

void PageContent::addStamp(const PageStamp &stamp)
{
    if (stamp.text.isEmpty() || stamp.clip.isEmpty())
        return;
    stamps.append(stamp);
}
