#pragma once

#include "core/textfile.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// The text of one INI file, read and edited the way the Windows private-profile functions
// do it: an edit changes one line or adds one, and every other byte stays as it was.
// Until the first edit a read scans the file's bytes as they are, decoding only the value.
class IniDocument
{
public:
    IniDocument() = default; // a file that does not exist yet
    static IniDocument fromBytes(QByteArray bytes);
    QByteArray toBytes() const;

    // The value of the first such key in the first such section, quotes dropped.
    std::optional<QString> value(QStringView section, QStringView key) const;
    // Line breaks in the texts become blanks, so that a value cannot add lines.
    void setValue(QString section, QString key, QString value);

private:
    QByteArray m_bytes; // the file as read, while not edited
    QString m_text;     // once edited
    bool m_edited = false;
    TextEncoding m_encoding = TextEncoding::Windows1252;
};
