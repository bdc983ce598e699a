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
    void textStaysAtItsStartWhileTheUserIsElsewhere();
    void menusAndOtherWindowsLeaveTheUserInTheField_data();
    void menusAndOtherWindowsLeaveTheUserInTheField();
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

// Nothing the program does while the user is elsewhere brings the end of a text into view:
// neither the same text set again (a tick rule does that to its partner) nor a focus given
// to another field while the window was in the background.
void TestSheetEdit::textStaysAtItsStartWhileTheUserIsElsewhere()
{
    QWidget window;
    auto *edit = new SheetEdit(&window);
    auto *other = new SheetEdit(&window);
    edit->setGeometry(10, 10, 120, 24);
    other->setGeometry(10, 40, 120, 24);
    QWidget tool;
    tool.setGeometry(400, 10, 100, 50);
    window.show();
    tool.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tool));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    other->setFocus();
    edit->setText(kLong);
    edit->setText(kLong);
    QCOMPARE(edit->cursorPosition(), 0);

    // Typed into, then another window: the user is still in the field.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    tool.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&tool));
    QCOMPARE(edit->cursorPosition(), int(kLong.size()));
    // A click on the sheet gives the window back with another field in it.
    other->setFocus(Qt::MouseFocusReason);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(other->hasFocus());
    QCOMPARE(edit->cursorPosition(), 0);
}

void TestSheetEdit::menusAndOtherWindowsLeaveTheUserInTheField_data()
{
    QTest::addColumn<int>("reason");
    QTest::newRow("pop-up menu") << int(Qt::PopupFocusReason);
    QTest::newRow("menu bar") << int(Qt::MenuBarFocusReason);
    QTest::newRow("other window") << int(Qt::ActiveWindowFocusReason);
}

void TestSheetEdit::menusAndOtherWindowsLeaveTheUserInTheField()
{
    QFETCH(int, reason);
    QWidget window;
    auto *edit = new SheetEdit(&window);
    auto *other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    edit->setGeometry(10, 10, 120, 24);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClicks(edit, kLong);
    other->setFocus(Qt::FocusReason(reason));
    edit->setFocus(Qt::FocusReason(reason));
    QCOMPARE(edit->cursorPosition(), int(kLong.size()));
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
