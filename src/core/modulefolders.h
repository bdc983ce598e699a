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

// A module found in the first of the folders that holds its file, and its factory.
struct LoadedModule
{
    enum class Failure
    {
        None,
        Missing,    // in none of the folders
        Unloadable, // found, but the loader refused it: `reason` says why
        NotOurs     // loaded, but without the factory
    };
    Failure failure = Failure::Missing;
    QString path;
    QString reason;
    void *factory = nullptr;
};

// Loads `file` from the first of `folders` that holds it and takes its function `factory`.
// Once loaded, a module is kept for the same file and folders and never unloaded (what its
// factory made may outlive the caller); a failure is tried again at the next call.
LoadedModule Module_Load(const QStringList &folders, const QString &file, const char *factory);
