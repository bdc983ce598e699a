/*
 * Builds damaged copies of one good file in memory: both files are read once, and each list line
 * that is not a comment gives a copy with its own bytes overwritten.
 */
#include "damagedjet.h"

#include "testfiles.h"

#include <QStringList>

QList<DamagedJet> DamagedJet_Files(const QString &goodFile, const QString &listFile)
{
    QList<DamagedJet> files;
    const QByteArray good = ReadBytes(goodFile);
    const QString list = QString::fromUtf8(ReadBytes(listFile));
    for (const QString &line : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        DamagedJet file{words.value(0), good};
        for (const QString &change : words.mid(1)) {
            const QStringList parts = change.split(QLatin1Char(':'));
            // The offset is decimal and the value hexadecimal: "16:ff" sets byte 16 to 0xFF.
            file.bytes[int(parts.at(0).toLongLong())] = char(parts.at(1).toInt(nullptr, 16));
        }
        files.append(file);
    }
    return files;
}
