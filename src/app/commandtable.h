#pragma once

#include <QString>
#include <vector>

// The commands of the main window as data: its actions, its menu entries in menu order and
// the buttons of its tool bar.

struct ActionSpec
{
    QString name;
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
    QString menu;    // caption of the top-level menu; empty for an entry of the menu bar
    QString submenu; // name of the submenu entry that holds it, if any
    QString name;
    QString caption;
    QString shortcut;
    EntryKind kind;
    QString action; // the action it runs, when it runs one
    bool hidden = false;
    bool isDefault = false;
};

struct ToolButtonSpec
{
    QString name;
    QString caption;
    QString runs; // an action or a menu entry
    QString hint;
    QString icon; // one of the program's icons: see CommandIcon
};

const std::vector<ActionSpec> &ActionTable();
const std::vector<MenuEntrySpec> &MenuTable();
const std::vector<ToolButtonSpec> &ToolBarTable();
