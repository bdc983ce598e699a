#pragma once

#include <QString>

// One patient of the practice database, each column read as text.
struct PatientRecord
{
    int code = 0;
    bool found = false; // false: no row has this code, and every text is empty
    QString nom;
    QString prenom;
    QString dateNaissance; // "dd/MM/yyyy" when the database holds a date
    QString numeroSecuriteSocial;
    QString adresse; // may hold line breaks (CR LF)
    QString codePostal;
    QString ville;
};
