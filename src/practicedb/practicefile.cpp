/*
 * Tells SQLite and Jet files apart by the signature at their start, whatever the file is called.
 */
#include "practicedb/practicefile.h"

#include "core/error.h"

#include <QFile>

PracticeFileKind PracticeFile_Kind(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(file.errorString());
    // Twenty bytes reach the end of the Jet name, 4 + 16. A shorter or empty file matches neither
    // signature and is Other.
    const QByteArray head = file.read(20);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return PracticeFileKind::SQLite;
    // The Jet header names its engine after a four-byte page signature.
    const QByteArray engine = head.mid(4, 16);
    if (engine == QByteArrayLiteral("Standard Jet DB\0") ||
        engine == QByteArrayLiteral("Standard ACE DB\0"))
        return PracticeFileKind::Jet;
    return PracticeFileKind::Other;
}
