// Where the program's own modules, loaded when first needed, are looked for.
#pragma once

#include <QStringList>

// In order: the executable's own folder (a build, whose executable lies at the top of the
// build tree, or a portable copy), then the folder the install rules put the modules in,
// relative to the installed executable.
QStringList Module_Folders();
