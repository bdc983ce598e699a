#pragma once

#include <QFont>
#include <QList>
#include <QMetaObject>
#include <QSize>
#include <QStyledItemDelegate>

class QAbstractItemModel;
class QListView;
class QStyle;
class QWidget;

// Lays a list box of single-line entries out without asking every entry its size: the
// rows share one height and the width of the widest entry, so that a list of a million
// entries drops down at once, and scrolls sideways as far as it would otherwise. The
// entries of a long list are read from other threads while this one waits: the model's
// data() must change nothing.
class UniformListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // A list box of the sheet, laid out so; it shows the model it is given.
    static QListView *newList(QWidget *parent);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    explicit UniformListDelegate(QListView *list);
    void follow(const QAbstractItemModel *model) const;
    QSize widest(const QStyleOptionViewItem &option) const;

    QListView *m_list;
    mutable const QAbstractItemModel *m_model = nullptr; // the one whose changes are followed
    mutable QList<QMetaObject::Connection> m_followed;
    mutable QSize m_size; // invalid once the entries changed
    mutable QFont m_font; // the font and style m_size was found with
    mutable const QStyle *m_style = nullptr;
};
