#pragma once

#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>

class QListWidget;
class QStyle;
class QWidget;

// Lays a list box of single-line entries out without asking every entry its size: the
// rows share one height and the width of the widest entry, so that a list of a million
// entries drops down at once, and scrolls sideways as far as it would otherwise.
class UniformListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // A list box of the sheet, laid out so.
    static QListWidget *newList(QWidget *parent);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    explicit UniformListDelegate(QListWidget *list);
    QSize widest(const QStyleOptionViewItem &option) const;

    QListWidget *m_list;
    mutable QSize m_size; // invalid once the entries changed
    mutable QFont m_font; // the font and style m_size was found with
    mutable const QStyle *m_style = nullptr;
};
