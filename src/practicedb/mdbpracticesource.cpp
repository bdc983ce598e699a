#include "practicedb/mdbpracticesource.h"

#include "practicedb/practiceerror.h"

#ifdef SORELANE_HAVE_LIBMDB

#include <QFile>
#include <array>
#include <mdbtools.h>
#include <memory>

namespace {

struct CloseFile
{
    void operator()(MdbHandle *mdb) const { mdb_close(mdb); }
};
struct FreeTable
{
    void operator()(MdbTableDef *table) const { mdb_free_tabledef(table); }
};
using File = std::unique_ptr<MdbHandle, CloseFile>;
using Table = std::unique_ptr<MdbTableDef, FreeTable>;

const char *const kPatients = "GLB PATIENT";
const char *const kPregnancies = "SA GROSSESSE";

File openFile(const QString &path)
{
    File mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!mdb || !mdb_read_catalog(mdb.get(), MDB_TABLE)) {
        QFile file(path);
        throw PracticeError(QStringLiteral("fichier illisible"),
                            file.open(QIODevice::ReadOnly)
                                ? QStringLiteral("MDBTools ne sait pas lire ce fichier Jet")
                                : file.errorString());
    }
    mdb_set_date_fmt(mdb.get(), "%d/%m/%Y");
    mdb_set_shortdate_fmt(mdb.get(), "%d/%m/%Y");
    return mdb;
}

// Jet compares table and column names without regard to case.
bool sameName(const char *a, const char *b)
{
    return g_ascii_strcasecmp(a, b) == 0;
}

Table openTable(MdbHandle *mdb, const char *name)
{
    const QString shownName = QString::fromLatin1(name);
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !sameName(entry->object_name, name))
            continue;
        Table table(mdb_read_table(entry));
        if (!table || !mdb_read_columns(table.get()))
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
        return QString::fromUtf8(buffer.constData(), qBound(0, length, end));
    }
};

void bind(MdbTableDef *table, BoundColumn &column)
{
    for (unsigned int i = 0; i < table->num_cols; ++i) {
        const auto *candidate = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        if (!sameName(candidate->name, column.name))
            continue;
        column.buffer = QByteArray(int(table->entry->mdb->bind_size), '\0');
        mdb_bind_column(table, int(i) + 1, column.buffer.data(), &column.length);
        return;
    }
    throw PracticeError(
        QStringLiteral("Champ \"%1\" introuvable").arg(QString::fromLatin1(column.name)),
        QString());
}

} // namespace

bool MdbPracticeSource::available()
{
    return true;
}

MdbPracticeSource::MdbPracticeSource(QString path) : m_path(std::move(path)) {}

void MdbPracticeSource::open()
{
    openFile(m_path);
}

void MdbPracticeSource::openTables()
{
    const File mdb = openFile(m_path);
    openTable(mdb.get(), kPatients);
    m_patientsOpen = true;
    openTable(mdb.get(), kPregnancies);
}

PatientRecord MdbPracticeSource::patient(int code)
{
    PatientRecord record;
    record.code = code;
    try {
        const File mdb = openFile(m_path);
        const Table table = openTable(mdb.get(), kPatients);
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
            bind(table.get(), column);
        mdb_rewind_table(table.get());
        while (mdb_fetch_row(table.get())) {
            bool isNumber = false;
            if (columns[0].value().trimmed().toInt(&isNumber) != code || !isNumber)
                continue;
            record.found = true;
            record.nom = columns[1].value();
            record.prenom = columns[2].value();
            record.dateNaissance = columns[3].value();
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

#else // without libmdb

bool MdbPracticeSource::available()
{
    return false;
}

MdbPracticeSource::MdbPracticeSource(QString path) : m_path(std::move(path)) {}

void MdbPracticeSource::open()
{
    throw PracticeError(QStringLiteral("pilote MDBTools absent"),
                        QStringLiteral("ce programme a été construit sans la bibliothèque libmdb"));
}

void MdbPracticeSource::openTables()
{
    open();
}

PatientRecord MdbPracticeSource::patient(int)
{
    open();
    return PatientRecord();
}

#endif

void MdbPracticeSource::storeNumber(int, const QString &)
{
    throw PracticeError(
        QStringLiteral("La base \"KORVANE.MDB\" ne peut être que lue sur ce système"), QString());
}
