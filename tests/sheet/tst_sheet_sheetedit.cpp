// A sheet field shows what prints: its text from the start when the user is not in it,
// and a red outline while its text is wider than the field. Of a huge value its line edit
// holds only what can show, and the field answers for the whole.
#include "sheet/sheetedit.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMenu>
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

// A huge value in which every place reads differently: numbered words.
QString huge(qsizetype size)
{
    QString value;
    value.reserve(size + 8);
    for (int n = 0; value.size() < size; ++n)
        value += QStringLiteral("M%1 ").arg(n, 5, 10, QLatin1Char('0'));
    value.truncate(size);
    return value;
}

// What the line edit itself holds.
QString held(SheetEdit *edit)
{
    return static_cast<QLineEdit *>(edit)->text();
}

// Keys as QKeySequence names them, "Right*3" three times, "=text" typed.
void play(QWidget *edit, const QString &script)
{
    for (const QString &step : script.split(u' ', Qt::SkipEmptyParts)) {
        if (step.startsWith(u'=')) {
            QTest::keyClicks(edit, step.mid(1));
            continue;
        }
        const qsizetype star = step.indexOf(u'*');
        const int times = star > 0 ? step.mid(star + 1).toInt() : 1;
        const QKeyCombination key = QKeySequence(star > 0 ? step.left(star) : step)[0];
        for (int i = 0; i < times; ++i)
            QTest::keyClick(edit, key.key(), key.keyboardModifiers());
    }
}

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
    void hugeValueEditedWhole_data();
    void hugeValueEditedWhole();
    void hugeValueShowsAsTheSameTextWould();
    void pasteMakingAValueHugeIsUndone();
    void contextMenuActsOnTheWholeValue();
    void caretCrossesTheWindowAsInTheWholeText_data();
    void caretCrossesTheWindowAsInTheWholeText();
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

void TestSheetEdit::hugeValueEditedWhole_data()
{
    const QString big = huge(100000);
    const int n = int(big.size());
    const int mid = 50000;
    QTest::addColumn<int>("caret"); // where the user starts
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("caretAfter");
    QTest::addColumn<QString>("copied"); // null: not looked at

    QTest::newRow("End, typed") << 0 << QString() << s("End =XY") << big + s("XY") << n + 2
                                << QString();
    QTest::newRow("Home, typed") << n << QString() << s("Home =XY") << s("XY") + big << 2
                                 << QString();
    QTest::newRow("Ctrl+A, typed")
        << mid << QString() << s("Ctrl+A =XY") << s("XY") << 2 << QString();
    QTest::newRow("Ctrl+A, copied") << mid << s("avant") << s("Ctrl+A Ctrl+C") << big << n << big;
    QTest::newRow("Ctrl+A, erased, undone")
        << mid << QString() << s("Ctrl+A Del Ctrl+Z") << big << n << QString();
    QTest::newRow("Shift+End, cut")
        << mid << s("avant") << s("Shift+End Ctrl+X") << big.left(mid) << mid << big.mid(mid);
    QTest::newRow("Shift+Home, typed")
        << mid << QString() << s("Shift+Home =X") << s("X") + big.mid(mid) << 1 << QString();
    QTest::newRow("Shift+End, pasted over") << mid << s("COLLE") << s("Shift+End Ctrl+V")
                                            << big.left(mid) + s("COLLE") << mid + 5 << QString();
    QTest::newRow("Shift+End from the start, erased")
        << 0 << QString() << s("Shift+End Backspace") << QString() << 0 << QString();
    QTest::newRow("Right past the window, typed")
        << 0 << QString() << s("Right*1500 =X") << QString(big).insert(1500, u'X') << 1501
        << QString();
    QTest::newRow("Left past the window, Backspace")
        << n << QString() << s("Left*1500 Backspace") << QString(big).remove(n - 1501, 1)
        << n - 1501 << QString();
    QTest::newRow("Shift+Right past the window, copied")
        << 0 << QString() << s("Shift+Right*1500 Ctrl+C") << big << 1500 << big.left(1500);
    QTest::newRow("typed, undone") << n << QString() << s("=XYZ Ctrl+Z") << big << n << QString();
    QTest::newRow("typed, undone, redone")
        << n << QString() << s("=XYZ Ctrl+Z Ctrl+Shift+Z") << big + s("XYZ") << n + 3 << QString();
}

void TestSheetEdit::hugeValueEditedWhole()
{
    QFETCH(int, caret);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(QString, value);
    QFETCH(int, caretAfter);
    QFETCH(QString, copied);
    QWidget window;
    auto *edit = new SheetEdit(&window);
    edit->setGeometry(10, 10, 120, 24);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setValue(huge(100000));
    edit->setFocus();
    edit->setCursorPosition(caret);
    QApplication::clipboard()->setText(clipboard);

    play(edit, keys);
    QCoreApplication::processEvents();
    QCOMPARE(edit->value().size(), value.size());
    QVERIFY(edit->value() == value);
    QCOMPARE(edit->cursorPosition(), caretAfter);
    if (!copied.isNull())
        QVERIFY(QApplication::clipboard()->text() == copied);
    // The line edit holds what shows around the caret, not the whole.
    QVERIFY(held(edit).size() < 10000);
    QVERIFY(value.contains(held(edit)));
}

// The field paints as the line edit would paint the whole value: its start while the user is
// elsewhere, its end around the caret after End, with the red outline of a cut text.
void TestSheetEdit::hugeValueShowsAsTheSameTextWould()
{
    const QString big = huge(1 << 20);
    QWidget window;
    auto *edit = new SheetEdit(&window);
    auto *same = new SheetEdit(&window);
    edit->setGeometry(10, 10, 200, 24);
    same->setGeometry(10, 40, 200, 24);
    auto *elsewhere = new QWidget(&window);
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    elsewhere->setFocus();

    edit->setValue(big);
    same->setValue(big.left(3000));
    QVERIFY(edit->textOverflows());
    QVERIFY(held(edit).size() < 10000);
    QCOMPARE(edit->grab().toImage(), same->grab().toImage());
    // A screen reader reads what shows and around it, not a megabyte at each question.
    const QString read = QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Value);
    QVERIFY(read.size() > 1000 && read.size() < 10000);
    QVERIFY(big.startsWith(read));

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    const QImage atEnd = edit->grab().toImage();
    QCOMPARE(edit->cursorPosition(), int(big.size()));
    // Glyphs lie at fractions of a pixel from the start of the text: the same end is the
    // end of the same text.
    QVERIFY(big.endsWith(held(edit)));
    same->setValue(held(edit));
    same->setFocus();
    QTest::keyClick(same, Qt::Key_End);
    QCOMPARE(atEnd, same->grab().toImage());

    // Left for elsewhere: the start again, the value whole.
    elsewhere->setFocus();
    QCOMPARE(edit->cursorPosition(), 0);
    same->setValue(big.left(3000));
    QCOMPARE(edit->grab().toImage(), same->grab().toImage());
    QVERIFY(edit->text() == big);
}

// A paste can make a short value huge: the field keeps it from then on, and the paste is
// undone as one.
void TestSheetEdit::pasteMakingAValueHugeIsUndone()
{
    const QString big = huge(200000);
    QWidget window;
    auto *edit = new SheetEdit(&window);
    edit->setGeometry(10, 10, 120, 24);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setValue(s("DURAND"));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    QApplication::clipboard()->setText(big);

    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QVERIFY(edit->value() == s("DURAND") + big);
    QVERIFY(held(edit).size() < 10000);
    QTest::keyClicks(edit, s("FIN"));
    QVERIFY(edit->value() == s("DURAND") + big + s("FIN"));

    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->value(), s("DURAND"));
    QCOMPARE(held(edit), s("DURAND"));
}

// The field's menu: "Tout sélectionner" and "Copier" take the whole value, "Annuler" takes
// back what was typed over it.
void TestSheetEdit::contextMenuActsOnTheWholeValue()
{
    const QString big = huge(100000);
    QWidget window;
    auto *edit = new SheetEdit(&window);
    edit->setGeometry(10, 10, 120, 24);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setValue(big);
    edit->setFocus();
    const auto choose = [edit](const char *caption) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit, &event);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        const QString text = QCoreApplication::translate("QLineEdit", caption);
        for (QAction *action : menu ? menu->actions() : QList<QAction *>()) {
            if (action->text().section(u'\t', 0, 0) == text && action->isEnabled()) {
                action->trigger();
                menu->close();
                return true;
            }
        }
        return false;
    };
    QVERIFY(choose("Select All"));
    QVERIFY(edit->hasSelectedText());
    QVERIFY(edit->selectedText() == big);
    QVERIFY(choose("&Copy"));
    QVERIFY(QApplication::clipboard()->text() == big);
    QTest::keyClicks(edit, s("DURAND"));
    QCOMPARE(edit->value(), s("DURAND"));
    QVERIFY(choose("&Undo"));
    QVERIFY(edit->value() == big);
}

void TestSheetEdit::caretCrossesTheWindowAsInTheWholeText_data()
{
    QTest::addColumn<bool>("fromEnd");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("times"); // enough to move the window once at least
    QTest::newRow("Right from the start") << false << s("Right") << 600;
    QTest::newRow("Left from the end") << true << s("Left") << 300;
    QTest::newRow("typed at the end") << true << s("=W") << 1200;
    QTest::newRow("selecting leftwards") << true << s("Shift+Left") << 300;
}

// Where the field moves its window, the text does not jump: each key leaves the caret where
// a line edit holding the whole value leaves it, to a pixel.
void TestSheetEdit::caretCrossesTheWindowAsInTheWholeText()
{
    QFETCH(bool, fromEnd);
    QFETCH(QString, keys);
    QFETCH(int, times);
    const QString big = huge(16500);
    QWidget window;
    auto *edit = new SheetEdit(&window);
    auto *whole = new QLineEdit(&window);
    edit->setGeometry(10, 10, 60, 24);
    whole->setGeometry(10, 40, 60, 24);
    whole->setFrame(false);
    whole->setMaxLength(1 << 20);
    edit->setBorder(false);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setValue(big);
    whole->setText(big);
    QVERIFY(held(edit).size() < big.size());
    // The keys go to the field the user is in, and alike to the other.
    edit->setFocus();
    for (QWidget *w : {static_cast<QWidget *>(edit), static_cast<QWidget *>(whole)})
        QTest::keyClick(w, fromEnd ? Qt::Key_End : Qt::Key_Home);
    const auto caretX = [](QWidget *w) {
        w->repaint(); // a line edit scrolls its text as it paints
        return w->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    const QString heldFirst = held(edit);
    for (int i = 0; i < times; ++i) {
        play(edit, keys);
        play(whole, keys);
        const int x = caretX(edit);
        const int expected = caretX(whole);
        QVERIFY2(qAbs(x - expected) <= 1,
                 qPrintable(QStringLiteral("key %1: %2 for %3").arg(i).arg(x).arg(expected)));
    }
    // The window moved: what it holds no longer starts where it did.
    QVERIFY(!held(edit).startsWith(heldFirst.left(100)));
    QCOMPARE(edit->value(), whole->text());
}

QTEST_MAIN(TestSheetEdit)
#include "tst_sheet_sheetedit.moc"
