#pragma once

#include <QString>
#include <QStringList>

// Plain one-entry-a-line files (VILLES.TXT, CPAMS.TXT, TAMPONS.TXT, HISTORIQUE.TXT).

// Lines split on CR LF, CR or LF; Windows-1252 unless a byte-order mark says otherwise.
// A missing file reads as an empty list.
QStringList ListFile_Read(const QString &path);

// Each entry followed by CR LF, replaced atomically. Keeps the encoding of the byte-order
// mark of the file being replaced; Windows-1252 otherwise, UTF-8 with a mark when
// Windows-1252 cannot hold an entry. Throws Error("Impossible d'écrire dans <path>").
void ListFile_Write(const QString &path, const QStringList &lines);
