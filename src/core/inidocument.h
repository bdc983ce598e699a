#pragma once

#include "core/textfile.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

// The text of one INI file, read and edited the way the Windows private-profile functions
// do it: an edit changes one line or adds one, and every other byte stays as it was.
// The file is read once into lines with an index of its sections and keys, so that a read
// or an edit costs the same whatever the size of the file. Copies share the text until
// one of them is edited.
class IniDocument
{
public:
    IniDocument(); // a file that does not exist yet
    static IniDocument fromBytes(QByteArray bytes);
    QByteArray toBytes() const;

    // The value of the first such key in the first such section, quotes dropped.
    std::optional<QString> value(QStringView section, QStringView key) const;
    // Line breaks in the texts become blanks, so that a value cannot add lines.
    void setValue(QString section, QString key, QString value);

    struct Data; // the lines and the index, known to inidocument.cpp only

private:
    std::shared_ptr<Data> d;
};
