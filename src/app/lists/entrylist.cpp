#include "app/lists/entrylist.h"

#include "app/dialogs/dialogs.h"
#include "core/asciicase.h"
#include "core/frenchorder.h"
#include "core/listfile.h"

#include <QFileInfo>

EntryList::EntryList(QObject *parent) : QAbstractListModel(parent) {}

void EntryList::setEntries(const QStringList &items)
{
    beginResetModel();
    m_entries = FrenchOrder_Sorted(items);
    endResetModel();
}

bool EntryList::addIfAbsent(const QString &text, Dialogs *announce)
{
    if (text.isEmpty())
        return false;
    for (const QString &entry : std::as_const(m_entries)) {
        if (Ascii_SameText(entry, text))
            return false;
    }
    // After the entries that sort before it or with it.
    qsizetype low = 0;
    qsizetype high = m_entries.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (FrenchOrder_Compare(text, m_entries.at(middle)) < 0)
            high = middle;
        else
            low = middle + 1;
    }
    const int row = int(low);
    beginInsertRows(QModelIndex(), row, row);
    m_entries.insert(row, text);
    endInsertRows();
    if (announce)
        announce->information(QStringLiteral("\"%1\" ajouté à la liste").arg(text));
    return true;
}

bool EntryList::readFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    QString text;
    ListFile_ReadText(path, &text);
    beginResetModel();
    m_entries = FrenchOrder_Sorted(ListFile_Lines(text));
    endResetModel();
    return true;
}

void EntryList::writeFile(const QString &path) const
{
    ListFile_Write(path, m_entries);
}

int EntryList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant EntryList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return m_entries.at(index.row());
}
