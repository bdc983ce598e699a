// The sheet's fonts on Windows: a family the system lacks, or has only as a bitmap font,
// prints in a TrueType family the system has, and the layout keeps the practice's family.
#include "document/printablefont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A TrueType family the system has: the first family that resolves to itself with glyf
// outlines, or an empty string.
QString someTrueTypeFamily()
{
    for (const QString &family : QFontDatabase::families()) {
        const QRawFont raw = QRawFont::fromFont(QFont(family));
        if (raw.familyName() == family && !raw.fontTable("glyf").isEmpty())
            return family;
    }
    return QString();
}

} // namespace

class TestPrintableFont : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void missingFamilyPrintsInTrueType_data();
    void missingFamilyPrintsInTrueType();
    void installedTrueTypeFamilyIsKept();
};

void TestPrintableFont::initTestCase()
{
#ifndef Q_OS_WIN
    QSKIP("only Windows chooses the substitute itself; fontconfig's own is kept elsewhere");
#endif
}

void TestPrintableFont::missingFamilyPrintsInTrueType_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("hint");
    QTest::newRow("unknown family")
        << s("Famille Absente Sorelane") << false << int(QFont::AnyStyle);
    QTest::newRow("unknown family, bold")
        << s("Famille Absente Sorelane") << true << int(QFont::AnyStyle);
    QTest::newRow("unknown serif family")
        << s("Autre Famille Absente") << false << int(QFont::Serif);
}

void TestPrintableFont::missingFamilyPrintsInTrueType()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(int, hint);
    QFont font(family);
    font.setPointSize(12);
    font.setBold(bold);
    font.setStyleHint(QFont::StyleHint(hint));
    QVERIFY(!QFontDatabase::hasFamily(family));

    const QFont printable = PrintableFont(font);
    QCOMPARE(printable.family(), family);
    QCOMPARE(printable.bold(), bold);
    QCOMPARE(printable.pointSize(), 12);
    const QRawFont raw = QRawFont::fromFont(printable);
    QVERIFY2(!raw.fontTable("glyf").isEmpty(),
             qPrintable(QStringLiteral("%1 drawn in %2, not TrueType")
                            .arg(family, QFontInfo(printable).family())));
}

void TestPrintableFont::installedTrueTypeFamilyIsKept()
{
    const QString family = someTrueTypeFamily();
    if (family.isEmpty())
        QSKIP("no TrueType family on this system");
    QFont font(family);
    font.setPointSize(10);
    const QFont printable = PrintableFont(font);
    QCOMPARE(printable.families(), QStringList{family});
    QCOMPARE(QFontInfo(printable).family(), family);
}

QTEST_MAIN(TestPrintableFont)
#include "tst_sheet_printablefont.moc"
