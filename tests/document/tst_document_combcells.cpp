/*
 * Checks the text form of comb cells through ParseCombCells and FormatCombCells, and the spreading
 * of a typed text over the cells through CombCharacters and CombOverflows. Each _data slot fills a
 * table, and Qt Test runs the slot of the same name once per row, where QFETCH takes the columns
 * by name and must ask for the type they were declared with.
 */
#include "document/combcells.h"

#include <QTest>

// The cells of a comb box as the layout file keeps them, and the characters each receives.
class TestDocumentCombCells : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readAndWritten_data();
    void readAndWritten();
    void charactersForTheCells_data();
    void charactersForTheCells();
};

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Splitting on an empty separator gives each UTF-16 unit, with an empty string at both ends that
// SkipEmptyParts drops. A surrogate pair would come apart here.
QStringList each(const char *text)
{
    return s(text).split(QString(), Qt::SkipEmptyParts);
}

} // namespace

void TestDocumentCombCells::readAndWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<CombCells>("cells");
    QTest::addColumn<QString>("written");
    QTest::newRow("cells") << s("2+18 20+18 -4+9") << CombCells{{2, 18}, {20, 18}, {-4, 9}}
                           << s("2+18 20+18 -4+9");
    QTest::newRow("spaces around")
        << s("  2+18   20+18 ") << CombCells{{2, 18}, {20, 18}} << s("2+18 20+18");
    QTest::newRow("empty") << QString() << CombCells{} << QString();
    // One bad entry voids the whole value: the good 2+18 before it is not kept.
    QTest::newRow("a word") << s("2+18 abc") << CombCells{} << QString();
    QTest::newRow("no width") << s("2+0") << CombCells{} << QString();
    QTest::newRow("no plus") << s("2 18") << CombCells{} << QString();
    QTest::newRow("too wide") << s("2+99999") << CombCells{} << QString();
}

void TestDocumentCombCells::readAndWritten()
{
    QFETCH(QString, text);
    QFETCH(CombCells, cells);
    QFETCH(QString, written);
    QCOMPARE(ParseCombCells(text), cells);
    // Formats the table's cells, not the parsed ones, so each direction is checked on its own.
    QCOMPARE(FormatCombCells(cells), written);
}

void TestDocumentCombCells::charactersForTheCells_data()
{
    // The social-security number's cells as the paper form groups them: 1 3 2 2 2 3 3, then
    // the key's 2.
    CombCells number;
    int left = 0;
    for (int group : {1, 3, 2, 2, 2, 3, 3, 2}) {
        for (int i = 0; i < group; ++i) {
            number.append({left, 16});
            left += 15; // neighbours share their dividing line
        }
        // Leaves a gap after each group: the first cell starts at 0, the second at 15 + 12 = 27,
        // then 42 and 57. With these cells typed spaces are expected to vanish; the evenly spaced
        // row below keeps them.
        left += 12;
    }
    const CombCells row{{0, 16}, {15, 16}, {30, 16}, {45, 16}};
    const QString pair = QString::fromUtf16(u"\U0001F600");

    QTest::addColumn<CombCells>("cells");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("characters");
    QTest::addColumn<bool>("overflows");
    QTest::newRow("number typed in its groups")
        << number << s("1 850 27 51 23 456 789 12") << each("185027512345678912") << false;
    QTest::newRow("number typed without spaces")
        << number << s("185027512345678912") << each("185027512345678912") << false;
    QTest::newRow("number too long")
        << number << s("1850275123456789123") << each("1850275123456789123") << true;
    QTest::newRow("row keeps spaces") << row << s("A B") << each("A B") << false;
    QTest::newRow("row full") << row << s("ABCD") << each("ABCD") << false;
    // Four cells give five characters: the first one too many is returned, the others are not.
    QTest::newRow("row overflows") << row << s("ABCDEFGH") << each("ABCDE") << true;
    QTest::newRow("surrogate pair is one")
        << row << pair + s("A") << QStringList{pair, s("A")} << false;
    QTest::newRow("empty") << row << QString() << QStringList{} << false;
}

void TestDocumentCombCells::charactersForTheCells()
{
    QFETCH(CombCells, cells);
    QFETCH(QString, text);
    QFETCH(QStringList, characters);
    QFETCH(bool, overflows);
    QCOMPARE(CombCharacters(text, cells), characters);
    QCOMPARE(CombOverflows(text, cells), overflows);
}

QTEST_APPLESS_MAIN(TestDocumentCombCells)
#include "tst_document_combcells.moc"
