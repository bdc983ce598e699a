// A sheet field shows what prints: its text from the start when the user is not in it,
// and a red outline while its text is wider than the field.
#include "sheet/sheetedit.h"

#include <QApplication>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Red pixels on the field's outline.
int redPixels(SheetEdit *edit)
{
    const QImage image = edit->grab().toImage();
    int red = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (const int y : {1, image.height() - 2}) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
        }
    }
    return red;
}

const QString kLong = QStringLiteral("DURAND ÉLISE MARIE-CHRISTINE DE LA TOUR DU PIN");

} // namespace

class TestSheetEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textShowsFromItsStartOutsideTheField();
    void overflowIsOutlinedInRed();
};

void TestSheetEdit::textShowsFromItsStartOutsideTheField()
{
    QWidget window;
    auto *edit = new SheetEdit(&window);
    auto *other = new SheetEdit(&window);
    edit->setGeometry(10, 10, 120, 24);
    other->setGeometry(10, 40, 120, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Set by the program (a file, a model) while the user is elsewhere.
    other->setFocus();
    edit->setText(kLong);
    QCOMPARE(edit->cursorPosition(), 0);

    // Typed: the end shows while the user is in the field, the start once they leave it.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, s(" CHAMBLY"));
    QCOMPARE(edit->cursorPosition(), int(edit->text().size()));
    QCOMPARE(edit->text(), kLong + s(" CHAMBLY"));
    other->setFocus();
    QCOMPARE(edit->cursorPosition(), 0);
}

void TestSheetEdit::overflowIsOutlinedInRed()
{
    QWidget window;
    auto *edit = new SheetEdit(&window);
    edit->setGeometry(10, 10, 120, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    edit->setText(s("DURAND"));
    QVERIFY(!edit->textOverflows());
    QCOMPARE(redPixels(edit), 0);
    edit->setText(kLong);
    QVERIFY(edit->textOverflows());
    QVERIFY(redPixels(edit) > 100);
    // The outline shows with or without the frame, and goes once the text fits.
    edit->setBorder(false);
    QVERIFY(redPixels(edit) > 100);
    edit->setText(s("DURAND"));
    QCOMPARE(redPixels(edit), 0);
}

QTEST_MAIN(TestSheetEdit)
#include "tst_sheet_sheetedit.moc"
