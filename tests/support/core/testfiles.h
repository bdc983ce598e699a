#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>

// Small helpers of the file tests.

// A QStringList from UTF-8 literals.
QStringList Texts(std::initializer_list<const char *> items);
// The file's bytes, or "<missing>" when it cannot be read.
QByteArray ReadBytes(const QString &path);
// Writes the bytes as they are; fails the running test when it cannot.
void WriteBytes(const QString &path, const QByteArray &bytes);
// The text as UTF-16 with its byte-order mark, little- or big-endian.
QByteArray Utf16Le(const QString &text);
QByteArray Utf16Be(const QString &text);
// What a write error says after the path: " : ", the French reason, then the system's own
// text of that error number in brackets.
QString WriteReason(const char *french, int error);
