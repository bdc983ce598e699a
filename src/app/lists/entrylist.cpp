/*
 * A flat list model over one sorted string list. Filling it, from a list or a file, is announced
 * as a reset, while single additions and removals are announced as row changes, so attached views
 * stay in step. The sort order is set on the way in, which lets addIfAbsent() search by halves and
 * writeFile() write the entries as they stand.
 */
#include "app/lists/entrylist.h"

#include "app/dialogs/dialogs.h"
#include "app/lists/listreadahead.h"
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
    // The whole list is scanned because this equality is not the comparison that sorts, so the
    // search by halves below could miss a match.
    for (const QString &entry : std::as_const(m_entries)) {
        if (Ascii_SameText(entry, text))
            return false;
    }
    // After the entries that sort before it or with it.
    qsizetype low = 0;
    qsizetype high = m_entries.size();
    // Adding "Metz" to Albi, Lyon, Nice: middle 1 (Lyon) moves low to 2, middle 2 (Nice) moves
    // high to 2, so it goes in at row 2.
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

void EntryList::removeAt(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_entries.removeAt(row);
    endRemoveRows();
}

bool EntryList::readFile(const QString &path, ListReadAhead *readAhead)
{
    if (!QFileInfo::exists(path))
        return false;
    beginResetModel();
    // Read ahead, the sorted lines come a part at a time, each added as it comes.
    const bool taken =
        readAhead && readAhead->take(path, [this](const QStringList &part, bool fresh) {
            // `fresh` marks the first part of an ordering; when the worker starts over, the lines
            // of the abandoned one are dropped here.
            if (fresh)
                m_entries.clear();
            m_entries.append(part);
        });
    if (!taken) {
        // Sorted as views into the file's text, so that each entry's string is made once.
        QString text;
        ListFile_ReadText(path, &text);
        // The lines point into `text`, which must stay alive and unchanged until the sort returns.
        m_entries = FrenchOrder_Sorted(ListFile_Lines(text));
    }
    endResetModel();
    return true;
}

void EntryList::writeFile(const QString &path) const
{
    ListFile_Write(path, m_entries);
}

int EntryList::rowCount(const QModelIndex &parent) const
{
    // Entries have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant EntryList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return m_entries.at(index.row());
}
