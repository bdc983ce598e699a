// Where the program's own modules, loaded when first needed, are looked for.
#pragma once

#include <QStringList>

// In order: the executable's own folder (a build, whose executable lies at the top of the
// build tree, or a portable copy), then the folder the install rules put the modules in,
// relative to the installed executable.
QStringList Module_Folders();

// The path of `file` in the first of `folders` that holds it; empty when none does.
QString Module_Find(const QStringList &folders, const QString &file);

// The folders as a message names them, where a module was looked for.
QString Module_FoldersText(const QStringList &folders);
