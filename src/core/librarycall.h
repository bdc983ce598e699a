#pragma once

#include <QLibrary>
#include <QString>

// Takes the call `name` of a loaded library into `function`. False when the library lacks
// it, with why in `why` (French) when asked.
template <typename Function>
bool Library_Resolve(QLibrary &library, const char *name, Function *function,
                     QString *why = nullptr)
{
    *function = reinterpret_cast<Function>(library.resolve(name));
    if (!*function && why)
        *why = QStringLiteral("la bibliothèque %1 ne contient pas %2")
                   .arg(library.fileName(), QString::fromLatin1(name));
    return *function != nullptr;
}
