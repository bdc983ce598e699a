#pragma once

#include "core/pathstate.h"

#include <QString>

// The paths that follow from a form image: its models folder and its layout file.

// The file name's extension (from its last ".") replaced by `replacement`; appended when
// the name has none. A "." in a folder name does not count.
QString Path_ReplaceExtension(const QString &path, const QString &replacement);

// The image path of the settings, with the application folder put in front of a bare file
// name.
QString FormImage_FromSetting(const QString &setting, const QString &appFolder);

// Whether `path` names a Windows drive ("C:\\...", "C:/...") or share ("\\\\server\\..."),
// which a settings file carried over from Windows may hold; never on Windows itself.
bool Path_IsOnWindowsDrive(const QString &path);

// The application folder, other than `appFolder`, that `path` lies in: the nearest folder
// above it holding a settings file named `settingsName`. Empty when `path` lies in
// `appFolder` or in no application folder.
QString Path_OtherAppFolder(const QString &path, const QString &appFolder,
                            const QString &settingsName);

// FORM_IMAGE, DOSSIER_MODELES, NOM_MODELES and FORM_INI for `image` and `user`; the layout
// file lies beside its image. ACTE_COURANT is left to the caller.
PathState FormPaths(const QString &image, const QString &user);
