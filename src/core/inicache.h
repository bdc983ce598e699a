#pragma once

#include "core/inidocument.h"
#include "core/textfile.h"

#include <QString>
#include <vector>

// Settings files already read, so that a read that finds the file unchanged costs one
// stat. An entry serves only while the file has the stamp it was read with, and only when
// the file had not changed in the seconds before that read: time stamps are coarse, and a
// change made within the same tick as the one we read must still be seen.
class IniFileCache
{
public:
    static IniFileCache &instance();

    // The file's text as it is on the disk now; empty when the file cannot be read, and
    // then `unreadable` tells whether it exists all the same.
    IniDocument document(const QString &path, bool *unreadable = nullptr);
    void forget(const QString &path);

    // How long a file must have been left alone before an entry is kept (3 s; tests
    // shorten it to stay quick). Returns the previous time.
    static qint64 setSettleTimeForTests(qint64 ms);

private:
    struct Entry
    {
        QString path;
        FileStamp stamp;
        IniDocument document;
    };
    std::vector<Entry> m_entries; // the most recently read first
};
