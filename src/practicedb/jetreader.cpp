// Built only with the library's header; without it MdbPracticeSource says so itself.
#ifdef SORELANE_HAVE_LIBMDB

#include "practicedb/jetreader.h"

#include "core/asciicase.h"
#include "practicedb/datetext.h"
#include "practicedb/mdblibrary.h"
#include "practicedb/practiceerror.h"

#include <QFile>
#include <array>
#include <memory>

namespace {

// Both readers look these names up through openTable: a failure on the patient table ends the
// call, while one on the pregnancy table is only reported to the caller.
const char *const kPatients = "GLB PATIENT";
const char *const kPregnancies = "SA GROSSESSE";

// Turns the null that MdbLibrary_Get gives for a library that cannot be loaded into a
// PracticeError, so the code below never tests for it. The File and Table deleters keep the
// address of this result, so it has to outlive them.
const MdbLibrary &library()
{
    QString why;
    if (const MdbLibrary *calls = MdbLibrary_Get(&why))
        return *calls;
    throw PracticeError(QStringLiteral("pilote MDBTools absent"), why);
}

// Each keeps the calls of the library that made what it frees.
struct CloseFile
{
    const MdbLibrary *mdbtools;
    void operator()(MdbHandle *mdb) const { mdbtools->close(mdb); }
};
struct FreeTable
{
    const MdbLibrary *mdbtools;
    void operator()(MdbTableDef *table) const { mdbtools->freeTable(table); }
};
using File = std::unique_ptr<MdbHandle, CloseFile>;
using Table = std::unique_ptr<MdbTableDef, FreeTable>;

// The handle goes into its File before any check, so a catalogue that cannot be read still closes
// it when the exception leaves.
File openFile(const MdbLibrary &mdbtools, const QString &path)
{
    File mdb(mdbtools.open(QFile::encodeName(path).constData(), MDB_NOFLAGS), {&mdbtools});
    if (!mdb || !mdbtools.readCatalog(mdb.get(), MDB_TABLE)) {
        // This second opening only picks the reason: if Qt can open the file, its content is at
        // fault, otherwise the system's own error text is given.
        QFile file(path);
        throw PracticeError(QStringLiteral("fichier illisible"),
                            file.open(QIODevice::ReadOnly)
                                ? QStringLiteral("MDBTools ne sait pas lire ce fichier Jet")
                                : file.errorString());
    }
    // Both formats are set on the handle before any row is fetched, so a date column arrives as
    // day, month and year without a time: 5 March 1980 is read as "05/03/1980".
    mdbtools.setDateFormat(mdb.get(), "%d/%m/%Y");
    mdbtools.setShortDateFormat(mdb.get(), "%d/%m/%Y");
    return mdb;
}

// Jet compares table and column names without regard to case.
bool sameName(const char *a, const char *b)
{
    return Ascii_SameText(QString::fromLatin1(a), QString::fromLatin1(b));
}

Table openTable(const MdbLibrary &mdbtools, MdbHandle *mdb, const char *name)
{
    const QString shownName = QString::fromLatin1(name);
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !sameName(entry->object_name, name))
            continue;
        // The definition is owned before its columns are read, so the throw below frees it. The
        // caller must keep the file open for as long as it uses the table.
        Table table(mdbtools.readTable(entry), {&mdbtools});
        if (!table || !mdbtools.readColumns(table.get()))
            throw PracticeError(QStringLiteral("table \"%1\" illisible").arg(shownName), QString());
        return table;
    }
    throw PracticeError(QStringLiteral("table \"%1\" introuvable").arg(shownName), QString());
}

// A column of the table, its value copied as text into `buffer` at every fetched row.
struct BoundColumn
{
    const char *name;
    QByteArray buffer;
    int length = 0;

    QString value() const
    {
        // The library ends the text with a zero; a length past the buffer is never trusted.
        const int end = int(qstrnlen(buffer.constData(), uint(buffer.size())));
        // The length is held between 0 and the first zero byte: with "DURAND" in the buffer, a
        // length of 40 gives 6 bytes and a length of -1 gives none.
        return QString::fromUtf8(buffer.constData(), qBound(0, length, end));
    }
};

// Leaves the library holding pointers into `column`, so the column must not move and its buffer
// must not be resized while rows are being fetched.
void bind(const MdbLibrary &mdbtools, MdbTableDef *table, BoundColumn &column)
{
    for (unsigned int i = 0; i < table->num_cols; ++i) {
        const auto *candidate = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        if (!sameName(candidate->name, column.name))
            continue;
        column.buffer = QByteArray(int(table->entry->mdb->bind_size), '\0');
        // The library numbers columns from 1, so index 0 is bound as column 1.
        mdbtools.bindColumn(table, int(i) + 1, column.buffer.data(), &column.length);
        return;
    }
    throw PracticeError(
        QStringLiteral("Champ \"%1\" introuvable").arg(QString::fromLatin1(column.name)),
        QString());
}

} // namespace

void JetReader_Open(const QString &path)
{
    // The returned File is a temporary, closed at the end of this statement; only an exception
    // tells the caller anything.
    openFile(library(), path);
}

void JetReader_OpenTables(const QString &path, QString *failedWhat, QString *failedReason)
{
    const MdbLibrary &mdbtools = library();
    const File mdb = openFile(mdbtools, path);
    openTable(mdbtools, mdb.get(), kPatients);
    try {
        openTable(mdbtools, mdb.get(), kPregnancies);
    } catch (const PracticeError &error) {
        *failedWhat = error.whatFailed();
        *failedReason = error.reason();
    }
}

// Walks the rows from the first and stops at the first one with this code. Without a match, the
// record comes back with `code` set and `found` false.
PatientRecord JetReader_Patient(const QString &path, int code)
{
    PatientRecord record;
    record.code = code;
    try {
        const MdbLibrary &mdbtools = library();
        const File mdb = openFile(mdbtools, path);
        const Table table = openTable(mdbtools, mdb.get(), kPatients);
        // A fixed array, because bind hands out the address of each buffer and length. The indexes
        // used below follow this order.
        std::array<BoundColumn, 8> columns = {{
            {"CODE PATIENT", {}},
            {"NOM", {}},
            {"PRENOM", {}},
            {"DATE NAISSANCE", {}},
            {"NUMERO SECURITE SOCIAL", {}},
            {"ADRESSE", {}},
            {"CODE POSTAL", {}},
            {"VILLE", {}},
        }};
        for (BoundColumn &column : columns)
            bind(mdbtools, table.get(), column);
        mdbtools.rewindTable(table.get());
        while (mdbtools.fetchRow(table.get())) {
            bool isNumber = false;
            // toInt gives 0 for text that is no number, so without `isNumber` a search for code 0
            // would accept an empty cell.
            if (columns[0].value().trimmed().toInt(&isNumber) != code || !isNumber)
                continue;
            record.found = true;
            record.nom = columns[1].value();
            record.prenom = columns[2].value();
            record.dateNaissance = Practice_DateText(columns[3].value());
            record.numeroSecuriteSocial = columns[4].value();
            record.adresse = columns[5].value();
            record.codePostal = columns[6].value();
            record.ville = columns[7].value();
            break;
        }
    } catch (const PracticeError &error) {
        throw PracticeError(
            QStringLiteral("Lecture du patient %1 impossible dans la base \"KORVANE.MDB\"")
                .arg(code),
            error.reason().isEmpty() ? error.whatFailed()
                                     : error.whatFailed() + QStringLiteral(" : ") + error.reason());
    }
    return record;
}

#endif
