// "Placer au clavier": the focused field moved and resized with the arrow keys.
#pragma once

#include "app/partcontext.h"

#include <QObject>
#include <QPointer>

class BoxOutline;
class Placement;
class QKeyEvent;

// A mode, switched by the check entry of "&Editer" (Ctrl+K), shown by an outline around the
// focused field and a word in the caption. While it lasts, the arrows move the focused
// unlocked field by 1 pixel, with Shift by 10; Ctrl+arrows make it wider or narrower
// (right/left) and, for a text field, taller or lower (down/up) by 1, Ctrl+Shift+arrows by
// 10. Tab goes to the next field as usual; Ctrl+Z and Ctrl+Y undo and redo placing. Esc or
// Ctrl+K ends the mode, and so does typing: the key then goes to the field. No key with
// Alt is taken, as desktops keep Ctrl+Alt+arrows and Shift+Alt+arrows for themselves.
//
// The keys are read by an application event filter installed when the mode starts, so it
// sees them before the field and before the window's own handling of Esc.
class KeyboardPlacement : public QObject
{
    Q_OBJECT

public:
    KeyboardPlacement(const PartContext &context, Placement *placement);

    bool isActive() const { return m_active; }
    void start();
    void stop();
    // The field the arrows place now; none when the focus is on no placeable field.
    QWidget *target() const;
    BoxOutline *outline() const { return m_outline; }

    // Added to the window's caption while the mode lasts.
    static QString captionWord();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void entryChosen();
    void updateEntry();
    void follow();
    bool isFromWindow(QObject *watched) const;
    bool handleKey(QKeyEvent *key);
    void nudge(QWidget *field, int dx, int dy, int dw, int dh, bool held);
    void showWord();
    void hideWord();

    const PartContext &m_context;
    Placement *m_placement;
    BoxOutline *m_outline;
    QPointer<QWidget> m_followed;
    bool m_active = false;
    bool m_settingTitle = false;
};
