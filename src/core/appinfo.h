#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

// What the settings depend on: the application folder, the user, the executable.

// Ends with the separator: "/" here, "\\" on Windows, where it is lower-cased as the Windows
// program names it; SORELANE_HOME wins when set (made at its first use in the run, not
// again). Otherwise chosen once a run.
QString App_Folder();
// For a run that writes nothing: App_Folder() names the folder without making it.
void App_LeaveFolderUnmade();
// True when `path` lies in the per-user data folder that the program took as its application
// folder, whose files are for the user alone. Never under SORELANE_HOME, which a user may
// share on purpose, nor on Windows, where %APPDATA% is the user's already.
bool App_FolderIsPrivate(const QString &path);
// The next App_Folder() chooses again, for an executable lying in `executableFolder` (empty:
// the test's own), as at the start of a new run.
void App_ChooseFolderAgainForTests(const QString &executableFolder);
QString Get_UserName(); // "Inconnu" when none can be found
QString Exe_Name(bool upper);
QString Exe_Date(); // "dd-mm-yy" of the executable, empty when unknown
// "a.b.c.d": on Windows from the executable's version resource, else the project version.
QString File_Version();
// The file version of `file`'s version resource; empty without one (always, off Windows).
QString File_VersionOf(const QString &file);
QString Caption_Line(const QString &freeText);

// The application folder of an executable lying in `executableFolder`, SORELANE_HOME aside:
// that folder when it is writable and not an installation, else the per-user data folder
// (%APPDATA%\Sorelane on Windows).
QString App_FolderFor(const QString &executableFolder);
// The file, relative to the executable's folder, that the install rules put there: its
// presence marks an installation. Empty when the build has no install rules.
QString Installed_Mark();
QString App_Id(); // the desktop entry's name, without ".desktop"

// Writes the version file; returns the message to show ("ERR:wk_ini | Version_LOG =>...")
// when it fails, an empty text otherwise.
QString Version_LOG(const QString &text, const QString &file = QString());

QStringList Split_String(QString text, const QString &separator);

// Window geometry as "left:top:width:height".
QString Geometry_ToText(const QRect &geometry);
// The stored geometry applied to `current`, kept inside `workArea`. Fewer than four parts
// keeps `current`; a part that is not an integer throws Error and leaves it too.
QRect Geometry_Restore(const QString &stored, const QRect &current, const QRect &workArea);
