/*
 * Checks decimal text in, exact sums and rounded text out, using Qt Test tables. An amount is a
 * signed 64-bit count of ten-thousandths, so rounding can happen twice: to four decimals when text
 * is read, then to two when a total is written. The reading and writing steps are tested alone,
 * and Total_Compute is tested end to end on ordinary tariffs and on sums at the edge of the 64-bit
 * range. Each table function fills the rows that the test of the same base name then fetches by
 * column name, one row per run.
 */
#include "core/amount.h"

#include <QTest>

#include <limits>

namespace {

// Bounds of the count itself, in ten-thousandths: as an amount, Highest reads 922337203685477,5807
// and Lowest -922337203685477,5808.
constexpr qint64 Highest = std::numeric_limits<qint64>::max();
constexpr qint64 Lowest = std::numeric_limits<qint64>::min();

// Builds the expected message around the text exactly as typed, with surrounding spaces kept, so
// the comparison also proves that the input is quoted unaltered.
QString conversionError(const QString &text)
{
    return QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte.").arg(text);
}

} // namespace

// Qt Test finds the tests through the private slots and pairs X with X_data by name. Renaming one
// of a pair without the other leaves the test without its rows.
class TestAmount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void total_data();
    void total();
    void fromText_data();
    void fromText();
    void format_data();
    void format();
    void totalBeyondRange_data();
    void totalBeyondRange();
};

void TestAmount::total_data()
{
    QTest::addColumn<QStringList>("tariffs");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("error");

    // An empty string serves in both result columns: no error for a row that succeeds, no total
    // for a row that fails.
    const QString none;
    // Pads the list to four entries with empty strings. Those blanks must count as zero in a
    // total, although Amount_FromText rejects an empty text when called directly.
    auto tariffs = [](QString a, QString b = {}, QString c = {}, QString d = {}) {
        return QStringList{a, b, c, d};
    };

    QTest::newRow("23, 3 and 2") << tariffs(QStringLiteral("23"), QStringLiteral("3"),
                                            QStringLiteral("2"))
                                 << QStringLiteral("28,00") << none;
    QTest::newRow("10,5 and 0,25") << tariffs(QStringLiteral("10,5"), QStringLiteral("0,25"))
                                   << QStringLiteral("10,75") << none;
    // These two rows pin half-to-even rounding: 12,345 lies midway and goes down to the even
    // 12,34, while 12,355 goes up to the even 12,36.
    QTest::newRow("12,345") << tariffs(QStringLiteral("12,345")) << QStringLiteral("12,34") << none;
    QTest::newRow("12,355") << tariffs(QStringLiteral("12,355")) << QStringLiteral("12,36") << none;
    QTest::newRow("-5") << tariffs(QStringLiteral("-5")) << QStringLiteral("-5,00") << none;
    QTest::newRow("1E2") << tariffs(QStringLiteral("1E2")) << QStringLiteral("100,00") << none;
    QTest::newRow("spaces around 7")
        << tariffs(QStringLiteral(" 7 ")) << QStringLiteral("7,00") << none;
    QTest::newRow("comma alone") << tariffs(QStringLiteral(",")) << QStringLiteral("0,00") << none;
    // A point typed is the decimal separator too; the total keeps the comma.
    QTest::newRow("10.50 with a point")
        << tariffs(QStringLiteral("10.50")) << QStringLiteral("10,50") << none;
    QTest::newRow("points and commas mixed")
        << tariffs(QStringLiteral("10.5"), QStringLiteral("0,25"), QStringLiteral("."))
        << QStringLiteral("10,75") << none;

    // Beyond the examples: the tariff order and blank texts.
    QTest::newRow("all empty") << tariffs({}) << QStringLiteral("0,00") << none;
    // Spaces around digits are accepted, but spaces with no digits are a conversion error, unlike
    // a truly empty entry.
    QTest::newRow("spaces only are not empty")
        << tariffs(QStringLiteral("5"), QStringLiteral("   ")) << none
        << conversionError(QStringLiteral("   "));
    // Two entries are invalid here, and the message must name the earlier one, abc, not x,y.
    QTest::newRow("first bad text is named")
        << tariffs(QStringLiteral("5"), QStringLiteral("abc"), QStringLiteral("x,y")) << none
        << conversionError(QStringLiteral("abc"));
    QTest::newRow("a comma and a point in one tariff")
        << tariffs(QStringLiteral("1.000,50")) << none
        << conversionError(QStringLiteral("1.000,50"));
}

void TestAmount::total()
{
    QFETCH(QStringList, tariffs);
    QFETCH(QString, total);
    QFETCH(QString, error);

    const TotalResult result = Total_Compute(tariffs);
    // Success is derived from the error column: a row with an empty expected error must return ok,
    // and every other row must not.
    QCOMPARE(result.ok, error.isEmpty());
    QCOMPARE(result.text, total);
    QCOMPARE(result.error, error);
}

void TestAmount::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<qint64>("count");

    auto good = [](const char *name, const char *text, qint64 count) {
        QTest::newRow(name) << QString::fromLatin1(text) << true << count;
    };
    // The count of 0 is a filler that fromText doesn't compare for rejected texts. UTF-8 decoding
    // is needed for the euro sign in one row; the accepted texts are plain ASCII.
    auto bad = [](const char *name, const char *text) {
        QTest::newRow(name) << QString::fromUtf8(text) << false << qint64(0);
    };

    good("four decimals", "12,3456", 123456);
    good("plus sign", "+1", 10000);
    good("minus separator fraction", "-,5", -5000);
    good("trailing separator", "5,", 50000);
    good("signed separator alone", "-,", 0);
    good("many leading zeros", "0000000000000000000000001", 10000);
    good("many trailing zeros", "1,00000000000000000000000", 10000);
    good("point as separator", "1.5", 15000);
    good("a point is never a thousands separator", "1.000", 10000);
    good("point alone", ".", 0);
    good("point with an exponent", "-2.5e1", -250000);

    // One count is 0,0001, so these texts fall between counts: 0,00005 is 0.5 and goes to 0,
    // 0,00015 is 1.5 and goes to 2, 0,00025 is 2.5 and goes back to 2. Any digit beyond the half,
    // as in 0,000251, breaks the tie upwards to 3.
    good("half at fifth decimal to even 0", "0,00005", 0);
    good("half at fifth decimal to even 2 up", "0,00015", 2);
    good("half at fifth decimal to even 2 down", "0,00025", 2);
    good("beyond half", "0,000251", 3);
    good("below half", "0,000049999", 0);
    good("negative half to even", "-0,00015", -2);

    good("lower-case exponent", "1e-2", 100);
    good("signed exponent", "1,5E+1", 150000);
    // The exponent applies before rounding: 15E-5 is 1.5 counts and becomes 2, while 2E-5 is 0.2
    // and becomes 0.
    good("exponent to a half", "15E-5", 2);
    good("exponent below the count", "2E-5", 0);
    good("separator alone with exponent", ",E2", 0);
    // These exponents don't fit in 64 bits themselves, yet the texts are valid: zero stays zero at
    // any scale, and a vanishing value rounds to 0.
    good("huge exponent on zero", "0E99999999999999999999", 0);
    good("huge negative exponent", "1E-99999999999999999999", 0);

    good("highest count", "922337203685477,5807", Highest);
    good("lowest count", "-922337203685477,5808", Lowest);
    // The range applies to the rounded count. Here the count ends in 5807.4 and drops to Highest;
    // in the next row it ends in 5808.5 and ties to the even 5808, which is Lowest.
    good("rounded down to the highest", "922337203685477,58074", Highest);
    good("half to even at the lowest", "-922337203685477,58085", Lowest);
    good("exponent near the bound", "9E14", 9000000000000000000);

    bad("empty", "");
    bad("sign alone", "-");
    bad("two signs", "+-1");
    bad("thousands separator", "1 000");
    bad("point after a comma", "1,2.3");
    bad("comma after a point", "1.2,3");
    bad("two points", "1.2.3");
    bad("currency sign", "12€");
    bad("letters", "abc");
    bad("hexadecimal", "0x10");
    bad("two separators", "1,2,3");
    bad("tab before", "\t7");
    bad("tab after", "7\t");
    bad("exponent without digits", "1E");
    bad("exponent sign without digits", "1E+");
    bad("exponent without mantissa", "E2");
    bad("fraction in exponent", "1E2,5");
    bad("space inside", "- 1");

    bad("above the highest", "922337203685477,5808");
    // The count ends in 5807.5, and the tie goes to the even 5808, one above Highest, so rounding
    // alone pushes the text out of range.
    bad("rounded up above the highest", "922337203685477,58075");
    bad("below the lowest", "-922337203685477,5809");
    bad("twenty digits", "99999999999999999999");
    // 1E15 would need a count of 10^19, above the maximum of about 9.22 × 10^18, whereas 9E14
    // needs 9 × 10^18 and fits.
    bad("exponent beyond", "1E15");
    bad("huge exponent", "1E99999999999999999999");
}

void TestAmount::fromText()
{
    QFETCH(QString, text);
    QFETCH(bool, converts);
    QFETCH(qint64, count);

    const std::optional<Amount> amount = Amount_FromText(text);
    QCOMPARE(amount.has_value(), converts);
    // A rejected text holds no amount to read, so the count is compared just for conversions that
    // succeed.
    if (amount)
        QCOMPARE(amount->tenThousandths, count);
}

void TestAmount::format_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");

    QTest::newRow("0,125 to even") << qint64(1250) << QStringLiteral("0,12");
    QTest::newRow("0,135 to even") << qint64(1350) << QStringLiteral("0,14");
    QTest::newRow("beyond half") << qint64(1251) << QStringLiteral("0,13");
    QTest::newRow("negative half") << qint64(-1250) << QStringLiteral("-0,12");
    // 999950 is 9999.5 hundredths; the tie goes to 10000, so the carry must pass through both
    // decimals into the units.
    QTest::newRow("carry into units") << qint64(999950) << QStringLiteral("100,00");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("0,00");
    // The sign follows the rounded value: -50 is half a hundredth and ties to zero, shown without
    // a minus, while -51 rounds to -0,01.
    QTest::newRow("negative rounding to zero") << qint64(-50) << QStringLiteral("0,00");
    QTest::newRow("smallest negative shown") << qint64(-51) << QStringLiteral("-0,01");
    QTest::newRow("no thousands separator") << qint64(12345670000) << QStringLiteral("1234567,00");
    QTest::newRow("highest") << Highest << QStringLiteral("922337203685477,58");
    // Lowest has no positive counterpart in qint64, so this row catches formatting that simply
    // negates the count to get its digits.
    QTest::newRow("lowest") << Lowest << QStringLiteral("-922337203685477,58");
}

void TestAmount::format()
{
    QFETCH(qint64, count);
    QFETCH(QString, text);

    // Builds the amount straight from the count, so a parsing failure can't disturb the formatting
    // results.
    QCOMPARE(Amount_Format(Amount{count}), text);
}

void TestAmount::totalBeyondRange_data()
{
    QTest::addColumn<QStringList>("tariffs");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("error");

    const QString highest = QStringLiteral("922337203685477,5807");
    const QString lowest = QStringLiteral("-922337203685477,5808");
    const QString tooLarge = QStringLiteral("Le total des tarifs est trop grand.");

    // A tariff out of range on its own is reported as a conversion error naming that text; the
    // too-large message is for valid tariffs whose sum doesn't fit.
    QTest::newRow("one huge tariff")
        << QStringList{QStringLiteral("1"), QStringLiteral("99999999999999999999")} << QString()
        << conversionError(QStringLiteral("99999999999999999999"));
    QTest::newRow("sum above the highest")
        << QStringList{highest, QStringLiteral("0,0001")} << QString() << tooLarge;
    QTest::newRow("sum below the lowest")
        << QStringList{lowest, QStringLiteral("-0,0001")} << QString() << tooLarge;
    // Four times Highest is 2^65 - 4, which wraps to -4 in 64 bits and would print as a plausible
    // 0,00, so overflow must be detected, not inferred from the result.
    QTest::newRow("four large tariffs")
        << QStringList{highest, highest, highest, highest} << QString() << tooLarge;
    // The sum is exact: a partial sum beyond the range does not matter when the total fits.
    QTest::newRow("partial sum beyond, total within")
        << QStringList{highest, highest, QStringLiteral("-") + highest, QString()}
        << QStringLiteral("922337203685477,58") << QString();
    // The exact sum is -1 count, which rounds to zero and must lose its minus sign.
    QTest::newRow("lowest plus highest")
        << QStringList{lowest, highest} << QStringLiteral("0,00") << QString();
}

void TestAmount::totalBeyondRange()
{
    QFETCH(QStringList, tariffs);
    QFETCH(QString, total);
    QFETCH(QString, error);

    const TotalResult result = Total_Compute(tariffs);
    QCOMPARE(result.ok, error.isEmpty());
    QCOMPARE(result.text, total);
    QCOMPARE(result.error, error);
}

// Runs the tests without a GUI application. The moc output is included below because the Q_OBJECT
// class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestAmount)
#include "tst_core_amount.moc"
