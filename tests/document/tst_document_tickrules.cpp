#include "document/documenttickrules.h"
#include "document/sheetdocument.h"

#include <QGuiApplication>
#include <QTest>

// The tick rules on a document without widgets: the pairs keep one box of each ticked, and
// the fields that depend on a box show or hide with it.
class TestDocumentTickRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tickRulesFollowEachChange_data();
    void tickRulesFollowEachChange();
};

void TestDocumentTickRules::tickRulesFollowEachChange_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("partnerText");
    QTest::addColumn<QString>("dependent"); // a field shown or hidden by the rule, or none
    QTest::addColumn<bool>("dependentHidden");
    const QString x = QStringLiteral("X");
    const QString none;
    QTest::newRow("maternity ticked")
        << QStringLiteral("COCHE_MATERNITE") << x << QStringLiteral("COCHE_MALADIE") << none
        << QStringLiteral("DDG") << false;
    QTest::newRow("illness ticked")
        << QStringLiteral("COCHE_MALADIE") << x << QStringLiteral("COCHE_MATERNITE") << none
        << QStringLiteral("DDG") << true;
    QTest::newRow("illness cleared")
        << QStringLiteral("COCHE_MALADIE") << none << QStringLiteral("COCHE_MATERNITE") << x
        << QStringLiteral("DDG") << false;
    QTest::newRow("not long-term") << QStringLiteral("COCHE_ALD_0") << x
                                   << QStringLiteral("COCHE_ALD_1") << none << none << false;
    QTest::newRow("long-term") << QStringLiteral("COCHE_ALD_1") << x
                               << QStringLiteral("COCHE_ALD_0") << none << none << false;
    QTest::newRow("long-term cleared") << QStringLiteral("COCHE_ALD_1") << none
                                       << QStringLiteral("COCHE_ALD_0") << x << none << false;
    // Not a tick meaning "ticked": any text takes the doctor's name away.
    QTest::newRow("direct access")
        << QStringLiteral("COCHE_ACCES") << QStringLiteral("x") << QStringLiteral("COCHE_ACCES")
        << QStringLiteral("x") << QStringLiteral("MEDECIN") << true;
    QTest::newRow("direct access cleared")
        << QStringLiteral("COCHE_ACCES") << none << QStringLiteral("COCHE_ACCES") << none
        << QStringLiteral("MEDECIN") << false;
}

void TestDocumentTickRules::tickRulesFollowEachChange()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, partner);
    QFETCH(QString, partnerText);
    QFETCH(QString, dependent);
    QFETCH(bool, dependentHidden);
    SheetDocument document;
    new DocumentTickRules(&document);
    // From the other state, so that the change is one.
    document.setText(field, text.isEmpty() ? QStringLiteral("X") : QString());
    if (!dependent.isEmpty())
        document.setHidden(dependent, !dependentHidden);
    document.setText(field, text);
    QCOMPARE(document.field(field)->text, text);
    QCOMPARE(document.field(partner)->text, partnerText);
    if (!dependent.isEmpty())
        QCOMPARE(document.field(dependent)->hidden, dependentHidden);
}

QTEST_MAIN(TestDocumentTickRules)
#include "tst_document_tickrules.moc"
