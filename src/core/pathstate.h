#pragma once

#include <QString>

// Where the current form lives: set by the layout load and the act commands, read by the
// commands that open, save and show files of the form.
struct PathState
{
    QString FORM_IMAGE;                          // the form image
    QString FORM_INI;                            // its layout file for this user
    QString DOSSIER_MODELES;                     // its models folder, ending with a separator
    QString NOM_MODELES;                         // that folder's name in capitals
    QString ACTE_COURANT = QStringLiteral("CS"); // the current act model
};
