#pragma once

#include "app/partcontext.h"

#include <QObject>

class QAction;
class QMenu;
class StampLabel;

// The stamp of the sheet and its pop-up menu: hiding it, its font, its nine orientations
// and its texts, and the "Montrer Tampon" entry of the form image's menu. SetStampAngle is
// shared with the presentation window.
class StampCommands : public QObject
{
    Q_OBJECT

public:
    explicit StampCommands(const PartContext &context);

    QMenu *menu() const { return m_menu; }

    // Degrees counter-clockwise; a negative angle is taken plus 360.
    void SetStampAngle(int degrees);

    void hideStampTriggered();
    void NOTEDblClick();
    void mnuPoP_ShowTamponClick();
    void stampFontTriggered();
    // The chosen entry's caption, without its "&" marks, becomes the stamp's text.
    void presetTextClick(const QAction *entry);
    void freeStampTextTriggered();

private:
    QAction *addEntry(QMenu *menu, const char *name, const char *caption);
    QAction *action(const char *name) const;

    const PartContext &m_context;
    StampLabel *m_note;
    QMenu *m_menu = nullptr;
};
