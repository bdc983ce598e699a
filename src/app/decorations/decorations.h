#pragma once

#include "app/partcontext.h"

#include <QObject>

// The looks of the sheet fields and what shows of the sheet: the field font, frames and 3D
// look of the "&Editer" menu, and the "&Afficher" entries that hide the image, the name or
// the dates and show the stamp or the "orienté" label. Each check entry has toggled its
// tick when its handler runs.
class Decorations : public QObject
{
    Q_OBJECT

public:
    explicit Decorations(const PartContext &context);

    // Every single-line edit and the four date editors take the name, size and style of
    // the font chosen; Cancel gives them NOM's font. Their colour never changes.
    void mnu_POLICEClick();
    void mnu_BorderClick();
    // The date editors keep their look.
    void mnu_3DClick();
    void mnu_CacheImageClick();
    void mnu_Note_ShowClick();
    void mnu_Oriente_ShowClick();
    void Hide_NAMEClick();
    void Hide_DATESClick();

private:
    bool ticked(Command command) const;

    const PartContext &m_context;
};
