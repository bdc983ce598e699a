// The sheet's widgets as views of its document: what the program does to a shown field
// reaches the document at once, before any save copies anything.
#include "document/sheetdocument.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QTest>

class TestDocumentViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shownFieldChangesReachTheDocument_data();
    void shownFieldChangesReachTheDocument();
};

void TestDocumentViews::shownFieldChangesReachTheDocument_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("text field") << QStringLiteral("NOM");
    QTest::newRow("tick field") << QStringLiteral("COCHE_MALADIE");
    QTest::newRow("date field") << QStringLiteral("DDN");
    QTest::newRow("free field") << QStringLiteral("NOUVEAU_1");
}

void TestDocumentViews::shownFieldChangesReachTheDocument()
{
    QFETCH(QString, name);
    QWidget host;
    host.resize(800, 1100);
    ImagePanel panel(&host);
    Sheet sheet(&panel);
    sheet.createFreeField(1, QStringLiteral("NOUVEAU"), QString(), 40, 50, 120);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QWidget *field = sheet.field(name);
    QVERIFY(field);
    const SheetDocument *doc = sheet.document();

    // As the mouse or a placing command moves and sizes it.
    field->setGeometry(field->geometry().translated(13, -7).adjusted(0, 0, 21, 3));
    QCOMPARE(doc->field(name)->rect, field->geometry());
    field->move(field->pos() + QPoint(-5, 9));
    QCOMPARE(doc->field(name)->rect, field->geometry());

    QFont font = field->font();
    font.setPointSizeF(font.pointSizeF() + 3);
    font.setBold(!font.bold());
    field->setFont(font);
    QCOMPARE(doc->field(name)->font.pointSizeF(), field->font().pointSizeF());
    QCOMPARE(doc->field(name)->font.bold(), field->font().bold());

    // The stamp likewise.
    StampLabel *note = sheet.note();
    note->setGeometry(note->geometry().translated(30, 40));
    QCOMPARE(doc->stamp().rect, note->geometry());
}

QTEST_MAIN(TestDocumentViews)
#include "tst_sheet_documentviews.moc"
