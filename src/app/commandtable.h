#pragma once

#include "app/commandid.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The commands of the main window as data: its actions, its menu entries in menu order and
// the buttons of its tool bar.

struct ActionSpec
{
    Command name;
    QString category;
    QString caption;
    QString hint; // "short|long" where the two differ
    QString shortcut;
};

enum class EntryKind
{
    Command,
    Check,
    Separator,
    Submenu
};

struct MenuEntrySpec
{
    QString menu; // caption of the top-level menu; empty for an entry of the menu bar
    std::optional<Command> submenu; // the submenu entry that holds it, if any
    std::optional<Command> name;    // none for a separator
    QString caption;
    QString shortcut;
    EntryKind kind;
    std::optional<Command> action; // the action it runs, when it runs one
    bool hidden = false;
    bool isDefault = false;
};

struct ToolButtonSpec
{
    Command name;
    QString caption;
    Command runs; // an action or a menu entry
    QString hint;
    QString icon; // one of the program's icons: see CommandIcon
};

const std::vector<ActionSpec> &ActionTable();
const std::vector<MenuEntrySpec> &MenuTable();
const std::vector<ToolButtonSpec> &ToolBarTable();

// What is wrong with the tables, one line each: a command without an entry or with more
// than one, an entry that runs or lies in a command that has none. Empty when they agree.
QStringList CommandTableProblems();
