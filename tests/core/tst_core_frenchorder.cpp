// The lists' French order, run in the C locale of a fresh machine.
#include "core/frenchorder.h"
#include "testfiles.h"

#include <QCollator>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTest>

class TstCoreFrenchOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // What the rows below are worth: the locale's own collator gets them wrong here.
        QVERIFY(QCollator().compare(QStringLiteral("Évry"), QStringLiteral("zoo")) > 0);
    }

    void sorted_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("accents with their letter")
            << Texts({"Zurich", "Évry", "Ecully", "eaubonne", "Ézanville", "Étampes"})
            << Texts({"eaubonne", "Ecully", "Étampes", "Évry", "Ézanville", "Zurich"});
        QTest::newRow("accent after the bare letter")
            << Texts({"côte", "cote", "Coté", "coter"}) << Texts({"cote", "Coté", "côte", "coter"});
        QTest::newRow("cedilla and ligature")
            << Texts({"Cuers", "Çà", "Cazals", "Oyonnax", "Œuilly", "Oeting"})
            << Texts({"Çà", "Cazals", "Cuers", "Oeting", "Œuilly", "Oyonnax"});
        QTest::newRow("case ignored, equal ones in their order")
            << Texts({"b", "ABC", "a", "abc", "Abc", "B"})
            << Texts({"a", "ABC", "abc", "Abc", "b", "B"});
        QTest::newRow("empty and blank")
            << Texts({"b", "", " a", "a"}) << Texts({"", " a", "a", "b"});
        QTest::newRow("already in order") << Texts({"Agen", "Albi", "Évian", "Nîmes"})
                                          << Texts({"Agen", "Albi", "Évian", "Nîmes"});
        QTest::newRow("nothing") << QStringList() << QStringList();
    }
    void sorted()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, expected);
        QCOMPARE(FrenchOrder_Sorted(items), expected);
        for (qsizetype i = 1; i < expected.size(); ++i)
            QVERIFY(FrenchOrder_Compare(expected[i - 1], expected[i]) <= 0);
    }

    // A long list sorted by keys agrees with the comparison, and keeps equal entries in
    // their order.
    void longList()
    {
        const char *const parts[] = {"é", "e", "E", "É", "a", "à", "Z",
                                     "ç", "c", "œ", "o", "-", " "};
        QRandomGenerator random(75);
        QStringList items;
        for (int i = 0; i < 5000; ++i) {
            QString item;
            for (int n = 1 + random.bounded(5); n > 0; --n)
                item += QString::fromUtf8(parts[random.bounded(int(std::size(parts)))]);
            items.append(item + QStringLiteral("#%1").arg(i, 4, 10, QLatin1Char('0')));
        }
        const QStringList sorted = FrenchOrder_Sorted(items);
        QCOMPARE(sorted.size(), items.size());
        for (qsizetype i = 1; i < sorted.size(); ++i) {
            const int order = FrenchOrder_Compare(sorted[i - 1], sorted[i]);
            QVERIFY2(order <= 0, qPrintable(sorted[i - 1] + QStringLiteral(" / ") + sorted[i]));
        }
        QStringList again = sorted;
        std::sort(again.begin(), again.end());
        QStringList original = items;
        std::sort(original.begin(), original.end());
        QCOMPARE(again, original);
        QCOMPARE(FrenchOrder_Sorted(sorted), sorted);
    }
};

int main(int argc, char **argv)
{
    // A fresh machine without any locale.
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    qunsetenv("LANGUAGE");
    QCoreApplication app(argc, argv);
    TstCoreFrenchOrder test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_core_frenchorder.moc"
