// The lists' French order, run in the C locale of a fresh machine.
#include "core/frenchkeys.h"
#include "core/frenchorder.h"
#include "testfiles.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QCoreApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <numeric>
#include <vector>

namespace {

QCollator frenchCollator()
{
    QCollator c{QLocale(QLocale::French, QLocale::France)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// The order the lists had before they were sorted by cheap keys: a stable sort by the
// collator's own sort keys. Indexes into `items`.
std::vector<qsizetype> collatorKeyOrder(const QStringList &items)
{
    const QCollator c = frenchCollator();
    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
#ifdef Q_OS_WIN
    // On Windows the order is the system's comparison; Qt's sort keys there are not.
    std::stable_sort(order.begin(), order.end(), [&items, &c](qsizetype a, qsizetype b) {
        return c.compare(items[a], items[b]) < 0;
    });
#else
    std::vector<QCollatorSortKey> keys;
    for (const QString &item : items)
        keys.push_back(c.sortKey(item));
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
    });
#endif
    return order;
}

// Without ICU (Windows) there is no table of weights: the collator sorts alone.
#ifdef Q_OS_WIN
constexpr bool kCheapKeys = false;
#else
constexpr bool kCheapKeys = true;
#endif

QStringList inOrder(const QStringList &items, const std::vector<qsizetype> &order)
{
    QStringList sorted;
    for (qsizetype i : order)
        sorted.append(items[i]);
    return sorted;
}

QList<QStringView> views(const QStringList &items)
{
    return QList<QStringView>(items.cbegin(), items.cend());
}

// Entries made of the given pieces, in every case, with as many equal ones as a hand-kept
// list may hold.
QStringList generated(const QStringList &pieces, int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QStringList items;
    for (int i = 0; i < count; ++i) {
        QString item;
        for (int n = random.bounded(6); n >= 0; --n)
            item += pieces[random.bounded(int(pieces.size()))];
        switch (random.bounded(4)) {
        case 0:
            item = item.toUpper();
            break;
        case 1:
            item = item.toLower();
            break;
        default:
            break;
        }
        items.append(item);
    }
    return items;
}

// What a French city or fund list holds: letters with and without their accents, the
// ligatures, blanks, hyphens, apostrophes, digits, and a few marks the lists may carry.
QStringList frenchPieces()
{
    return Texts({"a", "à", "â", "ä", "b",      "c",      "ç",       "d", "e",  "é",
                  "è", "ê", "ë", "f", "g",      "h",      "i",       "î", "ï",  "l",
                  "m", "n", "o", "ô", "ö",      "œ",      "Œ",       "æ", "p",  "q",
                  "r", "s", "ß", "t", "u",      "ù",      "û",       "ü", "v",  "w",
                  "x", "y", "ÿ", "Ÿ", "z",      "Saint-", "Sainte-", " ", "  ", "-",
                  "'", "’", "0", "1", "9",      "12",     "\u00A0",  ".", "(",  ")",
                  "/", "&", "€", "°", "\u00AD", "\t",     "\u0001"});
}

} // namespace

class TstCoreFrenchOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // What the rows below are worth: the locale's own collator gets them wrong here.
        // Windows' own gets this one right.
#ifndef Q_OS_WIN
        QVERIFY(QCollator().compare(QStringLiteral("Évry"), QStringLiteral("zoo")) > 0);
#endif
    }

    void sorted_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("accents with their letter")
            << Texts({"Zurich", "Évry", "Ecully", "eaubonne", "Ézanville", "Étampes"})
            << Texts({"eaubonne", "Ecully", "Étampes", "Évry", "Ézanville", "Zurich"});
        QTest::newRow("accent after the bare letter")
            << Texts({"côte", "cote", "Coté", "coter"})
#ifdef Q_OS_WIN
            // Windows' French compares the accents from the end of the word.
            << Texts({"cote", "côte", "Coté", "coter"});
#else
            << Texts({"cote", "Coté", "côte", "coter"});
#endif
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

    // Whatever the list holds, its order is the one the collator's own keys give.
    void sameOrderAsCollatorKeys_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::newRow("French names") << generated(frenchPieces(), 20000, 1);
        // Long enough to be made in two halves, with pairs the collator reads as one.
        QTest::newRow("long, with l·") << generated(frenchPieces() + Texts({"l·"}), 30000, 5);
        QTest::newRow("few pieces, many equal entries")
            << generated(Texts({"e", "é", "E", "É", "ê", " ", "-"}), 3000, 2);
        QTest::newRow("empty, blank and ignorable")
            << Texts({"b", "", "\u00AD", "a", "", "\u0001", " ", "\u00ADa", "a\u00AD", "\t", ""});
        QTest::newRow("combining marks")
            << Texts({"e\u0301", "é", "e", "E\u0301\u0323", "\u1EB9\u0301", "f", "e\u0323"});
        QTest::newRow("middle dot") << Texts({"l·b", "la", "L·A", "lb", "l·", "paral·lel"});
        QTest::newRow("Greek, Cyrillic, signs beyond 16 bits") << generated(
            Texts({"α", "Ω", "ά", "ж", "Ж", "ё", "е", "a", "\U0001F600", "\U0001D400"}), 2000, 3);
    }
    void sameOrderAsCollatorKeys()
    {
        QFETCH(QStringList, items);
        const QStringList expected = inOrder(items, collatorKeyOrder(items));
        QCOMPARE(FrenchOrder_Sorted(items), expected);
        QCOMPARE(FrenchOrder_Sorted(views(items)), expected);
    }

    // Handed out in parts: each part as long as asked, the last shorter, and together the
    // order; a check that fails once parts went out starts the order anew.
    void sortedParts_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("partSize");
        QTest::addColumn<bool>("madeAnew");
        QTest::newRow("nothing") << QStringList() << 4 << false;
        QTest::newRow("in order") << Texts({"a", "b", "c", "d", "e"}) << 2 << false;
        QTest::newRow("French names") << generated(frenchPieces(), 30000, 6) << 1000 << false;
        QTest::newRow("with l·, made anew")
            << generated(frenchPieces() + Texts({"l·"}), 30000, 7) << 100 << kCheapKeys;
    }
    void sortedParts()
    {
        QFETCH(QStringList, items);
        QFETCH(int, partSize);
        QFETCH(bool, madeAnew);
        QStringList handed;
        int parts = 0;
        int partsBeforeRestart = -1;
        bool shortPart = false;
        FrenchOrder_SortedParts(
            views(items), partSize,
            [&](QStringList part) {
                QVERIFY(!shortPart); // only the last part is short
                QVERIFY(part.size() <= partSize);
                shortPart = part.size() < partSize;
                handed.append(part);
                ++parts;
            },
            [&] {
                partsBeforeRestart = parts;
                handed.clear();
                shortPart = false;
            });
        QCOMPARE(handed, inOrder(items, collatorKeyOrder(items)));
        QVERIFY(parts >= 1);
        QCOMPARE(partsBeforeRestart > 0, madeAnew);
    }

    // Many ideographs: more distinct weights than the cheap keys hold, sorted all the same.
    void manyDistinctWeights()
    {
        QStringList items;
        for (char16_t c = 0x4E00 + 600; c > 0x4E00; --c)
            items.append(QString(QChar(c)) + QStringLiteral("a"));
        QVERIFY(FrenchKeys_Order(views(items)).order.empty());
        QCOMPARE(FrenchOrder_Sorted(items), inOrder(items, collatorKeyOrder(items)));
    }

    // The cheap keys give the collator's order where they are made, and tell which entries
    // the collator holds equal.
    void cheapKeys_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("made");
        QTest::newRow("French names") << generated(frenchPieces(), 5000, 4) << kCheapKeys;
        QTest::newRow("equal but for case")
            << Texts({"PARIS", "paris", "Paris", "pâris"}) << kCheapKeys;
        QTest::newRow("Greek and Cyrillic") << Texts({"Ω", "ж", "α", "Ж", "a", "ё"}) << kCheapKeys;
        QTest::newRow("a combining mark") << Texts({"e\u0301", "f"}) << false;
        QTest::newRow("beyond 16 bits") << Texts({"\U0001F600", "f"}) << false;
    }
    void cheapKeys()
    {
        QFETCH(QStringList, items);
        QFETCH(bool, made);
        const FrenchKeysOrder cheap = FrenchKeys_Order(views(items));
        QCOMPARE(!cheap.order.empty(), made);
        if (!made)
            return;
        const std::vector<qsizetype> expected = collatorKeyOrder(items);
        QCOMPARE(inOrder(items, cheap.order), inOrder(items, expected));
        const QCollator c = frenchCollator();
        for (size_t i = 1; i < expected.size(); ++i) {
            const bool equal =
                c.sortKey(items[expected[i - 1]]).compare(c.sortKey(items[expected[i]])) == 0;
            QCOMPARE(bool(cheap.tiedWithPrevious[i]), equal);
        }
    }

    // Where the table of single characters misjudges a pair the collator reads as one, the
    // check against the collator still gives the collator's order.
    void checkedAgainstTheCollator()
    {
        if (!kCheapKeys)
            QSKIP("no table of weights without ICU: nothing to check against the collator");
        const QStringList items = Texts({"l·b", "la"});
        QVERIFY2(FrenchOrder_Compare(items[0], items[1]) > 0, "the collator reads l· as one");
        const FrenchKeysOrder cheap = FrenchKeys_Order(views(items));
        QVERIFY2(cheap.order == std::vector<qsizetype>({0, 1}), "what the table alone gives");
        QCOMPARE(FrenchOrder_Sorted(items), Texts({"la", "l·b"}));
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
