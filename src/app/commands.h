#pragma once

#include "app/commandid.h"

#include <QObject>
#include <array>
#include <functional>

class QAction;
class QKeySequence;
class QMainWindow;
class QMenu;
class QToolBar;

// Builds the actions, the menu bar and the tool bar of the main window from the command
// tables. Everything starts disabled; binding a handler enables it, so an entry whose work
// is not wired cannot be chosen. A debug build stops at once when the tables and the list
// of commands disagree.
class Commands : public QObject
{
    Q_OBJECT

public:
    // Without bars (the program made for its page alone) there are no menus either, and the
    // tool buttons are in no tool bar: the entries are the same actions of the window, with
    // their names, shortcuts and handlers, but nothing shows them (Qt's menus would cost a
    // page run a quarter of a MiB).
    explicit Commands(QMainWindow *window, bool withBars = true);

    // An action, a menu entry or a tool button.
    QAction *get(Command command) const;
    // The same found by its component name, as a script names it; null for a name that is
    // no command's.
    QAction *get(const QString &name) const;
    QMenu *submenu(Command command) const;          // null without bars
    QToolBar *toolBar() const { return m_toolBar; } // null without bars

    void bind(Command command, std::function<void()> handler);
    // Whether a handler was bound to the command itself, not through the entry it runs.
    bool isBound(Command command) const;

    // Runs the handlers of an enabled entry without changing its tick.
    void run(Command command);

    bool isChecked(Command command) const;
    void setChecked(Command command, bool checked);

protected:
    // The command table's shortcuts win over a field's own editing keys (Ctrl+E is "end of
    // line" to a line edit): whatever has the focus in the window, they run their command.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isCommandShortcut(const QKeySequence &keys) const;

    void forward(QAction *from, QAction *to);

    std::array<QAction *, kCommandCount> m_actions{};
    std::array<QMenu *, kCommandCount> m_submenus{};
    std::array<bool, kCommandCount> m_bound{};
    QToolBar *m_toolBar = nullptr;
    QMainWindow *m_window = nullptr;
};
