/*
 * Runs a query and keeps a copy of its first row, from which text() then answers without touching
 * the database. The query object lives only inside open(), which is what frees the file.
 */
#include "practicedb/practicetable.h"

#include "core/error.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

void PracticeTable::open(const QString &sql)
{
    // Closing first means that a query that fails leaves the table inactive, without the former
    // row.
    close();
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw Error(query.lastError().text());
    m_hasRow = query.next();
    m_row = query.record(); // the columns, with the row's values when there is one
    m_active = true;
}

void PracticeTable::close()
{
    m_active = false;
    m_hasRow = false;
    m_row.clear();
}

QString PracticeTable::text(const QString &column) const
{
    const int index = m_row.indexOf(column);
    // A misspelt column must not pass for an empty one, so it throws, whereas a null value gives
    // an empty text.
    if (index < 0)
        throw Error(QStringLiteral("Champ \"%1\" introuvable").arg(column));
    const QVariant value = m_row.value(index);
    if (value.isNull())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return value.toString();
    }
}
