#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252, the 8-bit code page of the settings and list files. The five bytes the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for U+0081... as in
// Latin-1, so any byte sequence decodes and encodes back unchanged.

QString Cp1252_Decode(QByteArrayView bytes);
bool Cp1252_CanEncode(QStringView text);
// Characters the code page cannot hold become "?".
QByteArray Cp1252_Encode(QStringView text);
