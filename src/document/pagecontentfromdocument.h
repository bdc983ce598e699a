#pragma once

#include "document/pagecontent.h"

#include <QImage>
#include <QString>

class SheetDocument;

// The printed page of a sheet built from its document alone, with no widget: the page the
// window gives for the same sheet, in the window's look for paper (no frames, no date
// buttons, the pregnancy date only when its box is ticked). `formPicture`, when given, lies
// under the texts as on a proof.
PageContent PageContentFromDocument(const SheetDocument &document,
                                    const QImage &formPicture = QImage());

// What a date editor shows for a stored text: a loose date written out in full, a text
// without a digit as nothing, any other text through the editor's mask "99/99/9999".
QString DateFieldDisplay(const QString &text);
