#pragma once

#include <QAbstractListModel>
#include <QStringList>

class Dialogs;
class ListReadAhead;

// The entries of one of the program's sorted lists, kept in French alphabetical order
// without regard to case, whatever the process locale; entries that compare equal keep the
// order they came in. Whoever fills or changes the list changes this model; the list boxes
// that show it follow.
class EntryList : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit EntryList(QObject *parent = nullptr);

    const QStringList &entries() const { return m_entries; }
    // Replaces the entries by `items`, sorted.
    void setEntries(const QStringList &items);
    // Adds `text` in its sorted place unless it is empty or an entry already equals it, the
    // letters a to z compared without case (blanks and accented letters count as they are).
    // When `announce` is given it tells the user "\"<text>\" ajouté à la liste". Returns
    // whether the text was added.
    bool addIfAbsent(const QString &text, Dialogs *announce = nullptr);
    void removeAt(int row);

    // The list's plain list file: read when it exists (a missing file leaves the entries as
    // they are; returns whether it was read), and written whole (throws Error). Lines of
    // the file that `readAhead` holds serve instead of a read while the file holds them.
    bool readFile(const QString &path, ListReadAhead *readAhead = nullptr);
    void writeFile(const QString &path) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_entries;
};
