/*
 * Reads and writes single settings by section and key, on top of the parsed documents that
 * IniFileCache hands out. A read looks first in the open batches, innermost outwards, and only
 * then in the cache. A write outside a batch loads, edits and saves the file at once; inside one
 * it edits a copy held by the innermost batch until commit(). All of this hangs on one plain
 * global, currentBatch, so batches must end in the reverse order of their creation.
 */
#include "core/ini.h"

#include "core/appinfo.h"
#include "core/error.h"
#include "core/inicache.h"
#include "core/inidocument.h"
#include "core/strtoint.h"
#include "core/systemerror.h"
#include "core/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <utility>
#include <vector>

struct IniBatch::Private
{
    struct Pending
    {
        QString path; // as first given, for the write and its message
        QString id;   // the same file however it was named
        IniDocument document;
    };

    // Not owned: the batch that was current when this one began, null for the outermost.
    Private *outer = nullptr;
    std::vector<Pending> files; // in the order they were first written
    // Counts successful saves only, so it stays 0 in a nested batch, whose files go to the
    // enclosing one.
    int filesWritten = 0;

    // The pointer holds only until the next push_back on `files`, which may move the elements.
    Pending *find(const QString &id)
    {
        for (Pending &p : files) {
            if (p.id == id)
                return &p;
        }
        return nullptr;
    }
};

namespace {

IniBatch::Private *currentBatch = nullptr;

QString resolve(const QString &file)
{
    return file.isEmpty() ? Ini_FileName() : file;
}

// The same file however it is named; Windows' names ignore case and either separator.
QString fileId(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
#ifdef Q_OS_WIN
    // So "C:\A\x.ini" and "c:/a/X.INI" give one id, and a batch keeps a single document for both.
    return QDir::cleanPath(QDir::fromNativeSeparators(absolute)).toCaseFolded();
#else
    return absolute;
#endif
}

IniDocument load(const QString &path)
{
    return IniFileCache::instance().document(path);
}

// A file that is there but cannot be read is not replaced by one holding a single value.
IniDocument loadForWrite(const QString &path)
{
    bool unreadable = false;
    IniDocument document = IniFileCache::instance().document(path, &unreadable);
    if (unreadable) {
        const int failure = TextFile_ReadFailure(path);
        throw Error(TextFile_WriteError(path, failure != 0
                                                  ? SystemError_Text(failure)
                                                  : QStringLiteral("il n'a pas pu être lu")));
    }
    return document;
}

void save(const QString &path, const IniDocument &document)
{
    IniFileCache &cache = IniFileCache::instance();
    const QByteArray bytes = document.toBytes();
    cache.forget(path); // a failed write leaves a file we know nothing of
    TextFile_Write(path, bytes);
    cache.wrote(path, document, bytes);
}

// The gathered, not yet written, text of a file, looking through enclosing batches.
const IniDocument *pendingDocument(const QString &path)
{
    if (!currentBatch)
        return nullptr;
    const QString id = fileId(path);
    // Innermost first: its copy started from the outer one's and has received every write since.
    for (IniBatch::Private *b = currentBatch; b; b = b->outer) {
        if (const IniBatch::Private::Pending *p = b->find(id))
            return &p->document;
    }
    return nullptr;
}

std::optional<QString> readValue(const QString &section, const QString &key, const QString &file)
{
    const QString path = resolve(file);
    // The pending document is the whole file, so a key missing from it is missing, with no second
    // look at the disk.
    if (const IniDocument *pending = pendingDocument(path))
        return pending->value(section, key);
    return load(path).value(section, key);
}

void writeValue(const QString &section, const QString &key, const QString &value,
                const QString &file)
{
    const QString path = resolve(file);
    if (!currentBatch) {
        IniDocument document = loadForWrite(path);
        document.setValue(section, key, value);
        save(path, document);
        return;
    }
    const QString id = fileId(path);
    IniBatch::Private::Pending *p = currentBatch->find(id);
    if (!p) {
        // Starting from the outer batch's text keeps its unwritten values, and working on a copy
        // lets this batch be dropped without touching them.
        const IniDocument *outer = pendingDocument(path);
        currentBatch->files.push_back({path, id, outer ? *outer : loadForWrite(path)});
        p = &currentBatch->files.back();
    }
    p->document.setValue(section, key, value);
}

} // namespace

QString Ini_FileName()
{
    return App_Folder() + Exe_Name(false) + QStringLiteral(".INI");
}

QString Ini_ReadString(const QString &section, const QString &key, const QString &def,
                       const QString &file)
{
    // A key present with an empty value counts as found and gives an empty string, not the
    // default.
    if (std::optional<QString> value = readValue(section, key, file))
        return *std::move(value);
    // As Windows gives a default: without its trailing blanks.
    qsizetype size = def.size();
    while (size > 0 && def[size - 1] == u' ')
        --size;
    return def.first(size);
}

void Ini_WriteString(const QString &section, const QString &key, const QString &value,
                     const QString &file)
{
    writeValue(section, key, value, file);
}

int Ini_ReadInteger(const QString &section, const QString &key, int def, const QString &file)
{
    const std::optional<QString> text = readValue(section, key, file);
    // Stays the default when the key is absent.
    int value = def;
    if (text)
        StrToInt(*text, &value);
    return value;
}

void Ini_WriteInteger(const QString &section, const QString &key, int value, const QString &file)
{
    writeValue(section, key, QString::number(value), file);
}

bool Ini_ReadBool(const QString &section, const QString &key, bool def, const QString &file)
{
    // Any number but 0 reads as true, so "2" and "-1" do too.
    return Ini_ReadInteger(section, key, def ? 1 : 0, file) != 0;
}

void Ini_WriteBool(const QString &section, const QString &key, bool value, const QString &file)
{
    writeValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"), file);
}

IniBatch::IniBatch() : d(std::make_unique<Private>())
{
    d->outer = currentBatch;
    currentBatch = d.get();
}

IniBatch::~IniBatch()
{
    Q_ASSERT(currentBatch == d.get()); // batches nest as scopes do
    currentBatch = d->outer;
}

void IniBatch::commit()
{
    // Emptied before any write, so a second commit() neither repeats these files nor retries one
    // that failed.
    std::vector<Private::Pending> files = std::exchange(d->files, {});
    if (d->outer) { // an enclosing batch writes them
        for (Private::Pending &p : files) {
            // Replacing the whole document loses nothing: it grew from the outer one, which takes
            // no writes while this batch is current.
            if (Private::Pending *mine = d->outer->find(p.id))
                mine->document = std::move(p.document);
            else
                d->outer->files.push_back(std::move(p));
        }
        return;
    }
    std::optional<Error> failure;
    for (const Private::Pending &p : files) {
        try {
            save(p.path, p.document);
            ++d->filesWritten;
        } catch (const Error &e) {
            // With three files and the second failing, the first and third are still saved,
            // filesWritten grows by 2, and the second's error is thrown after the loop.
            if (!failure)
                failure = e;
        }
    }
    if (failure)
        throw *failure;
}

int IniBatch::filesWritten() const
{
    return d->filesWritten;
}
