/*
 * Makes one QAction for each row of the command tables, separators aside, and keeps it in an array
 * indexed by command. The constructor takes the actions first, then the menu entries, then the
 * tool buttons, because a row can be linked only to an entry that already exists. Triggering a
 * linked entry triggers its target, while the enabled state travels the other way, so binding a
 * handler to the target also wakes the entries that run it. An event filter on the application
 * gives the commands' shortcuts priority over the focused widget's own keys.
 */
#include "app/commands.h"

#include "app/commandtable.h"
#include "app/icons.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtDebug>
#include <algorithm>

namespace {

// Splits at the first bar: "Quitter|Quitter l'application" gives the tool tip "Quitter" and the
// status tip "Quitter l'application". Without a bar, both tips get the whole text.
void setHint(QAction *action, const QString &hint)
{
    const int bar = hint.indexOf(QLatin1Char('|'));
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

} // namespace

Commands::Commands(QMainWindow *window, bool withBars) : QObject(window), m_window(window)
{
#ifndef QT_NO_DEBUG
    // A command the tables do not make would be bound or run in vain.
    if (const QStringList problems = CommandTableProblems(); !problems.isEmpty())
        qFatal("The command tables disagree with the commands: %s",
               qPrintable(problems.join(QStringLiteral("; "))));
#endif
    // Set on the application, not the window, because a key event is delivered to the focused
    // widget and would not pass through a filter on the window first.
    qApp->installEventFilter(this);
    setObjectName(QStringLiteral("ActionList1"));
    // Returns a reference to the array's pointer, so that assigning to slot(...) stores the
    // action.
    const auto slot = [this](Command command) -> QAction *& {
        return m_actions[static_cast<int>(command)];
    };
    for (const ActionSpec &spec : ActionTable()) {
        auto *action = new QAction(spec.caption, window);
        action->setObjectName(CommandName(spec.name));
        action->setProperty("category", spec.category);
        if (!spec.hint.isEmpty())
            setHint(action, spec.hint);
        // An action's shortcut does nothing until the action is added to a widget. That is why
        // btn_IMPRIMER and the menu entry Imprimer1 can both carry Ctrl+P without clashing: only
        // the entry is put in a menu here.
        action->setShortcut(QKeySequence(spec.shortcut));
        action->setEnabled(false);
        slot(spec.name) = action;
    }
    // Paste has no menu entry: its shortcut works on the window itself.
    window->addAction(get(Command::EditPaste1));

    QMenuBar *bar = withBars ? window->menuBar() : nullptr;
    if (bar)
        bar->setObjectName(QStringLiteral("MainMenu1"));
    QHash<QString, QMenu *> menus;
    for (const MenuEntrySpec &spec : MenuTable()) {
        QMenu *menu = nullptr;
        if (!spec.menu.isEmpty()) {
            // Menus are found by caption and made at the first row that names them, so the order
            // of the rows sets the order of the menu bar.
            menu = menus.value(spec.menu);
            if (!menu && bar) {
                menu = bar->addMenu(spec.menu);
                menu->setObjectName(QStringLiteral("menu_") +
                                    QString(spec.menu).remove(QLatin1Char('&')));
                menus.insert(spec.menu, menu);
            }
            // Replaces the top-level menu found above. The submenu's own row must come earlier in
            // the table: otherwise this gives null and the entry would land on the menu bar
            // itself.
            if (spec.submenu)
                menu = submenu(*spec.submenu);
        }
        if (spec.kind == EntryKind::Separator) {
            if (menu)
                menu->addSeparator();
            // Also keeps separators, which have no name, from reaching the uses of *spec.name
            // below.
            continue;
        }
        QAction *entry = nullptr;
        if (spec.kind == EntryKind::Submenu && !menu) {
            entry = new QAction(spec.caption, window);
        } else if (spec.kind == EntryKind::Submenu) {
            QMenu *sub = menu->addMenu(spec.caption);
            sub->setObjectName(CommandName(*spec.name) + QStringLiteral("_menu"));
            m_submenus[static_cast<int>(*spec.name)] = sub;
            // The submenu's own action stands for the command. Unlike ordinary entries it is not
            // disabled, so the submenu opens even while its entries are still unbound.
            entry = sub->menuAction();
        } else {
            entry = new QAction(spec.caption, window);
            entry->setCheckable(spec.kind == EntryKind::Check);
            entry->setShortcut(QKeySequence(spec.shortcut));
            entry->setEnabled(false);
            if (menu)
                menu->addAction(entry);
            else if (bar)
                bar->addAction(entry);
        }
        entry->setObjectName(CommandName(*spec.name));
        entry->setVisible(!spec.hidden);
        if (spec.isDefault) {
            QFont font = entry->font();
            font.setBold(true);
            entry->setFont(font);
        }
        slot(*spec.name) = entry;
        if (spec.action)
            forward(entry, get(*spec.action));
    }

    if (bar) {
        // F10 takes the keyboard to the menu bar, as on Windows: its first menu opens on its
        // first entry, as with the menu's Alt letter.
        auto *menuKey = new QAction(window);
        menuKey->setObjectName(QStringLiteral("MenuBarKey"));
        menuKey->setShortcut(QKeySequence(Qt::Key_F10));
        window->addAction(menuKey);
        QObject::connect(menuKey, &QAction::triggered, bar, [bar] {
            // Hidden or disabled entries and separators are passed over, so the highlight starts
            // on something that can be chosen.
            const auto usable = [](const QAction *a) {
                return a->isVisible() && a->isEnabled() && !a->isSeparator();
            };
            const QList<QAction *> menus = bar->actions();
            const auto first = std::find_if(menus.begin(), menus.end(), usable);
            if (first == menus.end())
                return;
            bar->setActiveAction(*first);
            // An entry placed directly on the bar, such as mnu_KORVANE, has no menu to open and is
            // just made active.
            if (QMenu *menu = (*first)->menu()) {
                const QList<QAction *> entries = menu->actions();
                const auto entry = std::find_if(entries.begin(), entries.end(), usable);
                if (entry != entries.end())
                    menu->setActiveAction(*entry);
            }
        });
    }

    if (withBars) {
        m_toolBar = new QToolBar(QStringLiteral("Commandes"), window);
        m_toolBar->setObjectName(QStringLiteral("CaptionButtons"));
        m_toolBar->setMovable(false);
        window->addToolBar(Qt::TopToolBarArea, m_toolBar);
    }
    for (const ToolButtonSpec &spec : ToolBarTable()) {
        auto *button = new QAction(spec.caption, window);
        button->setObjectName(CommandName(spec.name));
        // Without bars nothing shows the icons: a page alone decodes none.
        if (withBars)
            button->setIcon(CommandIcon(spec.icon));
        button->setToolTip(spec.hint);
        button->setEnabled(false);
        if (m_toolBar)
            m_toolBar->addAction(button);
        slot(spec.name) = button;
        forward(button, get(spec.runs));
    }
}

// A trigger goes from "from" to "to", the enabled state from "to" to "from": binding btn_IMPRIMER
// enables Imprimer1 and capBTN_PRINT as well. Ticks are not passed on.
void Commands::forward(QAction *from, QAction *to)
{
    if (!from || !to)
        return;
    connect(from, &QAction::triggered, to, [to] { to->trigger(); });
    connect(to, &QAction::enabledChanged, from, &QAction::setEnabled);
    // enabledChanged reports later changes only, so the present state is copied once here.
    from->setEnabled(to->isEnabled());
}

QAction *Commands::get(Command command) const
{
    return m_actions[static_cast<int>(command)];
}

QAction *Commands::get(const QString &name) const
{
    const std::optional<Command> command = CommandNamed(name);
    return command ? get(*command) : nullptr;
}

QMenu *Commands::submenu(Command command) const
{
    return m_submenus[static_cast<int>(command)];
}

// Handlers add up: binding a command twice runs both, in the order they were bound. Qt flips the
// tick of a checkable entry before it emits triggered, so a handler that calls isChecked() reads
// the new state.
void Commands::bind(Command command, std::function<void()> handler)
{
    QAction *action = get(command);
    if (!action) {
        // Only tables that disagree with the commands, which a debug build stops on.
        qWarning("Commands::bind: no entry for %s", qPrintable(CommandName(command)));
        return;
    }
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    action->setEnabled(true);
    m_bound[static_cast<int>(command)] = true;
}

bool Commands::isBound(Command command) const
{
    return m_bound[static_cast<int>(command)];
}

void Commands::run(Command command)
{
    QAction *action = get(command);
    if (action && action->isEnabled())
        Q_EMIT action->triggered(action->isChecked());
}

bool Commands::isChecked(Command command) const
{
    const QAction *action = get(command);
    return action && action->isChecked();
}

// Does not run the bound handlers: setChecked() emits toggled, and they listen to triggered.
void Commands::setChecked(Command command, bool checked)
{
    if (QAction *action = get(command))
        action->setChecked(checked);
}

// A disabled command does not claim its keys, which then stay with the focused field. F10 is not
// claimed either, as its action is not in m_actions.
bool Commands::isCommandShortcut(const QKeySequence &keys) const
{
    for (const QAction *action : m_actions) {
        if (!action)
            continue;
        // Only those the window reacts to: its menus' entries and its own actions.
        if (action->isEnabled() && action->shortcuts().contains(keys) &&
            !action->associatedObjects().isEmpty())
            return true;
    }
    return false;
}

bool Commands::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends ShortcutOverride before the key press, to let the focused widget keep a key that is
    // also a shortcut. Other events pass untouched.
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *widget = qobject_cast<QWidget *>(watched);
    // Fields in a dialog or another top-level window keep their editing keys.
    if (!widget || widget->window() != m_window)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isCommandShortcut(QKeySequence(key->keyCombination())))
        return false;
    // Left unclaimed, the key goes to the shortcut and not to the field.
    event->ignore();
    // Stops the event before the widget can accept it. With Editerlimage1 enabled, Ctrl+E in a
    // line edit thus runs the command instead of moving the cursor.
    return true;
}
