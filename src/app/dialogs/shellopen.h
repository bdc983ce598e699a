#pragma once

#include <QString>

class QUrl;

// Hands a web address, a file or a folder to the program the system associates with it,
// without waiting for it: the Windows shell's "open", the desktop's elsewhere.
bool Shell_Open(const QUrl &url);

// Opens a text file in Notepad on Windows, in the desktop's text editor elsewhere.
bool Shell_OpenTextFile(const QString &path);

// `argument` as one argument of a Windows command line: quoted, with the backslashes and
// quotes it holds escaped as the C library's parser undoes them.
QString Shell_QuotedArgument(const QString &argument);
