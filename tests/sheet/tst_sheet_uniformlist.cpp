// The sheet's list boxes, laid out with one size for every entry, against a plain list box
// that asks each entry its size: the same rows and the same scrolling both ways.
#include "sheet/uniformlist.h"

#include <QListView>
#include <QListWidget>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>

// Both lists get the same entries and the same changes, and after each step their row counts,
// scroll ranges and sampled row rectangles must agree.
class TestUniformList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void laidOutAsAPlainList_data();
    void laidOutAsAPlainList();
};

namespace {

// The fixed seed makes every call draw the same sequence, so names(10) is the first ten entries of
// names(20). A name joins 1 to 8 parts, and the same name may come twice.
QStringList names(int count)
{
    const char *const parts[] = {"Saint-", "Val-d'", "mont", "ville", "É", "Œ",   "ière",
                                 "AV",     "fi",     "ffl",  "W",     "ï", "lès", " "};
    QRandomGenerator random(7);
    QStringList list;
    for (int i = 0; i < count; ++i) {
        QString name;
        const int n = 1 + random.bounded(8);
        for (int p = 0; p < n; ++p)
            name += QString::fromUtf8(parts[random.bounded(int(std::size(parts)))]);
        list.append(name);
    }
    return list;
}

// The two lists side by side in one window. host is declared first because the other members are
// built as its children, and it deletes them with itself.
struct Pair
{
    QWidget host;
    QListWidget *plain = new QListWidget(&host);
    QListView *uniform = UniformListDelegate::newList(&host);
    QStringListModel *model = new QStringListModel(&host);
    Pair()
    {
        uniform->setModel(model);
        // The frame takes room from the viewport, so it counts in the scroll bars' maxima, as does
        // the size given to both lists.
        plain->setFrameShape(QFrame::Box);
        plain->setGeometry(0, 0, 105, 97);
        uniform->setGeometry(200, 0, 105, 97);
    }
    void compare() const
    {
        // Views put off their layout to the event loop; until it runs, scroll ranges and
        // rectangles can still be those of the previous entries.
        QApplication::processEvents();
        QCOMPARE(uniform->model()->rowCount(), plain->count());
        QCOMPARE(uniform->horizontalScrollBar()->maximum(),
                 plain->horizontalScrollBar()->maximum());
        QCOMPARE(uniform->verticalScrollBar()->maximum(), plain->verticalScrollBar()->maximum());
        // First, middle and last row: 0, 10 and 19 of 20. A wrong row height adds up down the list
        // and shows most at the last. The list must not be empty.
        for (int row : {0, int(plain->count()) / 2, int(plain->count()) - 1})
            QCOMPARE(uniform->visualRect(uniform->model()->index(row, 0)),
                     plain->visualRect(plain->model()->index(row, 0)));
    }
    // Asks the plain list for each entry's own width; of equal widths the first row wins.
    int widestRow() const
    {
        int widest = 0;
        for (int row = 1; row < plain->count(); ++row) {
            if (plain->sizeHintForIndex(plain->model()->index(row, 0)).width() >
                plain->sizeHintForIndex(plain->model()->index(widest, 0)).width())
                widest = row;
        }
        return widest;
    }
};

} // namespace

void TestUniformList::laidOutAsAPlainList_data()
{
    // At least 4, since the test rewrites row 3 and ends with count / 2 - 1 entries, 9 for 20.
    QTest::addColumn<int>("count");
    QTest::newRow("a few entries") << 20;
    QTest::newRow("many entries") << 5000;
}

void TestUniformList::laidOutAsAPlainList()
{
    QFETCH(int, count);
    Pair pair;
    const QStringList entries = names(count);
    pair.plain->addItems(entries);
    pair.model->setStringList(entries);
    pair.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pair.host));
    pair.compare();

    // The widest taken away, then a wider one put in the middle.
    const int widest = pair.widestRow();
    // takeItem() hands the item over to the caller, hence the delete.
    delete pair.plain->takeItem(widest);
    pair.model->removeRows(widest, 1);
    pair.compare();
    // A name has at most 48 characters, 8 parts of 6; this one runs to 200.
    const QString wider = entries.join(QString()).left(200);
    pair.plain->insertItem(count / 2, wider);
    // The row comes in empty and gets its text next, so the list must follow a changed entry as
    // well as an inserted one.
    pair.model->insertRows(count / 2, 1);
    pair.model->setData(pair.model->index(count / 2), wider);
    pair.compare();
    // Text changed in place, with no row added or removed.
    pair.plain->item(3)->setText(wider + wider);
    pair.model->setData(pair.model->index(3), wider + wider);
    pair.compare();

    // Another model put behind the list: its own entries decide.
    const QStringList others = names(count / 2).mid(1);
    pair.plain->clear();
    pair.plain->addItems(others);
    // The view does not own its model: host keeps both the old and the new one until the end.
    pair.uniform->setModel(new QStringListModel(others, &pair.host));
    pair.compare();
}

QTEST_MAIN(TestUniformList)
#include "tst_sheet_uniformlist.moc"
