#pragma once

#include "core/textfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Plain one-entry-a-line files (VILLES.TXT, CPAMS.TXT, TAMPONS.TXT, HISTORIQUE.TXT).

// Lines split on CR LF, CR or LF; Windows-1252 unless a byte-order mark says otherwise or
// the file is valid UTF-8 beyond ASCII.
// A missing file reads as an empty list.
QStringList ListFile_Read(const QString &path);

// Each entry followed by CR LF, replaced atomically. Keeps the encoding of the file being
// replaced (UTF-8 read without a mark is written without one); Windows-1252 otherwise,
// UTF-8 with a mark when Windows-1252 cannot hold an entry.
// Throws Error("Impossible d'écrire dans <path> : <reason>").
void ListFile_Write(const QString &path, const QStringList &lines);

// The same without the files: the lines of a file's bytes (and the encoding they were in),
// and the bytes that write lines over a file that was in `previous`.
QStringList ListFile_Parse(QByteArrayView bytes, TextEncoding *encoding = nullptr);
QByteArray ListFile_Format(const QStringList &lines, TextEncoding previous);

// In two steps, for a reader that sorts the lines before it keeps them: the decoded text
// of the file (false, and no text, when it cannot be read), then its lines as views.
bool ListFile_ReadText(const QString &path, QString *text);
QList<QStringView> ListFile_Lines(QStringView text);
