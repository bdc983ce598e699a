#pragma once

#include <QSqlRecord>
#include <QString>
#include <utility>

// A query of the practice database as the import uses it: once open, it keeps the first
// row of its result (its current row) and lets go of the file at once, so that the
// practice program, which may hold the file open too, can go on writing to it.
class PracticeTable
{
public:
    explicit PracticeTable(QString connection) : m_connection(std::move(connection)) {}

    bool isActive() const { return m_active; }
    // Throws Error with the database's message; the table is then inactive.
    void open(const QString &sql);
    void close();

    bool hasRow() const { return m_hasRow; }
    // A column of the current row as text: empty when null or when there is no row. A date
    // reads as "dd/MM/yyyy". A column the query does not give throws Error.
    QString text(const QString &column) const;

private:
    QString m_connection;
    QSqlRecord m_row;
    bool m_active = false;
    bool m_hasRow = false;
};
