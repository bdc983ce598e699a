#pragma once

#include "core/inidocument.h"
#include "core/textfile.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Settings files already read or written, so that a read that finds the file unchanged
// costs one stat and no parse. An entry serves while the file has the stamp it was read
// with. Time stamps are coarse, so a file changed just before it was read might change
// again without its stamp showing it: until it has been left alone longer than its stamps'
// granularity, a read compares the bytes on the disk with the entry's instead, which still
// spares the parse.
class IniFileCache
{
public:
    static IniFileCache &instance();

    // The file's text as it is on the disk now; empty when the file cannot be read, and
    // then `unreadable` tells whether it exists all the same.
    IniDocument document(const QString &path, bool *unreadable = nullptr);
    // After `bytes`, the text of `document`, were written to the file.
    void wrote(const QString &path, const IniDocument &document, const QByteArray &bytes);
    void forget(const QString &path);

    // How long a file must have been left alone before its stamp is trusted: 3 s for
    // stamps in whole seconds, 50 ms for finer ones (tests shorten it to stay quick).
    // Returns the previous time.
    static qint64 setSettleTimeForTests(qint64 ms);

private:
    struct Entry
    {
        QString path;      // absolute
        QByteArray native; // the same, for the system calls
        FileStamp stamp;   // settled only by one taken before `bytes` were found again
        bool settled = false;
        QByteArray bytes;
        IniDocument document;
    };
    bool stillHolds(Entry &entry, bool forWrite);
    void keep(Entry entry);

    std::vector<Entry> m_entries; // the most recently read first
    std::vector<char> m_buffer;   // what stillHolds() reads, kept from one read to the next
};
