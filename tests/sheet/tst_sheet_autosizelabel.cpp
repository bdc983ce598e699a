// The auto-size label, as the sheet's "orienté" label uses it.
#include "sheet/autosizelabel.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"

#include <QFontMetrics>
#include <QTest>

class TestAutoSizeLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTextAndFont();
    void orienteShowsItsWholeText();
    void textGivenThroughQLabelIsFollowed();
};

void TestAutoSizeLabel::followsTextAndFont()
{
    QWidget host;
    AutoSizeLabel label(&host);
    // A width of 39 is far too small for the text set next, so the check shows that setText()
    // resized the label. The host is not shown, so this has to work without waiting for events.
    label.setGeometry(91, 638, 39, 14);
    label.setText(QStringLiteral("orienté par le médecin traitant"));
    const QFontMetrics metrics(label.font());
    QVERIFY(label.width() >= metrics.horizontalAdvance(label.text()));
    QCOMPARE(label.pos(), QPoint(91, 638));

    const int narrow = label.width();
    QFont larger = label.font();
    larger.setPixelSize(30);
    label.setFont(larger);
    QVERIFY(label.width() > narrow);
    QVERIFY(label.height() >= QFontMetrics(larger).height());
    QCOMPARE(label.pos(), QPoint(91, 638));

    label.setText(QStringLiteral("o"));
    // One letter at 30 pixels must be narrower than the sentence was in the first font: the label
    // shrinks as well as grows.
    QVERIFY(label.width() < narrow);
}

void TestAutoSizeLabel::orienteShowsItsWholeText()
{
    QWidget host;
    ImagePanel panel(&host);
    Sheet sheet(&panel);
    AutoSizeLabel *oriente = sheet.oriente();
    QVERIFY(oriente->width() >= oriente->fontMetrics().horizontalAdvance(oriente->text()));
    oriente->setText(QStringLiteral("orienté par le Dr Martin"));
    QVERIFY(oriente->width() >= oriente->fontMetrics().horizontalAdvance(oriente->text()));
}

void TestAutoSizeLabel::textGivenThroughQLabelIsFollowed()
{
    QWidget host;
    host.resize(400, 100);
    auto *label = new AutoSizeLabel(&host);
    label->setText(QStringLiteral("o"));
    // setText() is not virtual in QLabel, so a call through this pointer bypasses any setText() of
    // AutoSizeLabel, and the label must notice the new text some other way.
    QLabel *plain = label;
    plain->setText(QStringLiteral("orienté par le médecin traitant"));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // QTRY_VERIFY keeps events running until the width fits, since the adjustment may come with a
    // later event.
    QTRY_VERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
    plain->setText(QStringLiteral("orienté par le médecin traitant, le Dr Martin"));
    QTRY_VERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
}

QTEST_MAIN(TestAutoSizeLabel)
#include "tst_sheet_autosizelabel.moc"
