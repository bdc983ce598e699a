#pragma once

#include <QHash>
#include <QObject>
#include <functional>

class QAction;
class QKeySequence;
class QMainWindow;
class QMenu;
class QToolBar;

// Builds the actions, the menu bar and the tool bar of the main window from the command
// tables. Everything starts disabled; binding a handler enables it, so an entry whose work
// is not wired cannot be chosen.
class Commands : public QObject
{
    Q_OBJECT

public:
    // Without bars (the program made for its page alone) there are no menus either, and the
    // tool buttons are in no tool bar: the entries are the same actions of the window, with
    // their names, shortcuts and handlers, but nothing shows them (Qt's menus would cost a
    // page run a quarter of a MiB).
    explicit Commands(QMainWindow *window, bool withBars = true);

    // An action, a menu entry or a tool button, by its component name.
    QAction *get(const QString &name) const;
    QMenu *submenu(const QString &name) const;      // null without bars
    QToolBar *toolBar() const { return m_toolBar; } // null without bars

    void bind(const QString &name, std::function<void()> handler);

    // Runs the handlers of an enabled entry without changing its tick.
    void run(const QString &name);

    bool isChecked(const QString &name) const;
    void setChecked(const QString &name, bool checked);

protected:
    // The command table's shortcuts win over a field's own editing keys (Ctrl+E is "end of
    // line" to a line edit): whatever has the focus in the window, they run their command.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isCommandShortcut(const QKeySequence &keys) const;

    void forward(QAction *from, QAction *to);

    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_submenus;
    QToolBar *m_toolBar = nullptr;
    QMainWindow *m_window = nullptr;
};
