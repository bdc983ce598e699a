#pragma once

#include <QString>

class QUrl;

// Hands a web address, a file or a folder to the program the system associates with it,
// without waiting for it: the Windows shell's "open", the desktop's elsewhere. False when it
// could not be handed over, or no program takes a file of its type.
bool Shell_Open(const QUrl &url);

// Whether the desktop has a program for the type of the file: false only when it says it
// has none (xdg-mime); on Windows, and when it cannot tell, true: the shell or the
// launcher then says for itself.
bool Shell_HasProgramFor(const QString &path);

// Opens a text file in Notepad on Windows, in the desktop's text editor elsewhere.
bool Shell_OpenTextFile(const QString &path);

// `argument` as one argument of a Windows command line: quoted, with the backslashes and
// quotes it holds escaped as the C library's parser undoes them.
QString Shell_QuotedArgument(const QString &argument);
