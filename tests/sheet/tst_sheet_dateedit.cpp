/*
 * Drives a DateEdit as a user would, with keys, mouse, focus changes and its calendar, and checks
 * the text, the date, the signals and the painted pixels that result. Each test gets a fresh
 * window from init(), holding the date field and a plain line edit that takes the focus away from
 * it. Today is pinned to a fixed day for the length of a test, because the field falls back on it
 * whenever its text is no valid date. Looks are checked by grabbing the widget into an image and
 * examining its pixels.
 */
#include "core/clock.h"
#include "sheet/dateedit.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Differs from the valid dates used in the tests, so a result equal to it can only be the fallback
// to today.
const QDate kToday(2024, 3, 15);

// Records the mouse events that reach a watched widget, and takes them when told to.
class MouseRecorder : public QObject
{
public:
    explicit MouseRecorder(bool take) : m_take(take) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Paint, focus and other events pass untouched even when the recorder takes the mouse. The
        // check also makes the cast below valid, since these three types are carried by
        // QMouseEvent.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove &&
            event->type() != QEvent::MouseButtonRelease)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        types.append(event->type());
        positions.append(mouse->position().toPoint());
        modifiers.append(mouse->modifiers());
        return m_take;
    }
    QList<QEvent::Type> types;
    QList<QPoint> positions;
    QList<Qt::KeyboardModifiers> modifiers;

private:
    bool m_take;
};

// Returns the smallest rectangle around the dark pixels, or an empty one if there are none. It
// starts as a null rectangle, which the first union simply replaces. The area must lie inside the
// image, since pixels are read without a check.
QRect inkBox(const QImage &image, const QRect &within)
{
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Red pixels along the top and bottom of a widget.
int redPixels(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    int red = 0;
    for (int x = 0; x < image.width(); ++x) {
        // Row 1 and the last row but one lie just inside a frame one pixel wide. With two rows
        // read, the count can reach twice the widget's width.
        for (const int y : {1, image.height() - 2}) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
        }
    }
    return red;
}

} // namespace

class TestDateEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void emptyFieldShowsNothing();
    void dateDefaultsToToday_data();
    void dateDefaultsToToday();
    void setTextNormalises_data();
    void setTextNormalises();
    void typingCompleteDateAccepts_data();
    void typingCompleteDateAccepts();
    void leavingWithBadDateSignals_data();
    void leavingWithBadDateSignals();
    void leavingEmptyFieldHidesMask();
    void dateWiderThanTheFieldShowsItsStartInRed();
    void calendarPicksDate();
    void calendarIsFrenchWhateverTheLocale();
    void buttonCanBeHidden();
    void buttonShowsItsIcon();
    void frameLooks();
    void textRectHoldsPaintedText_data();
    void textRectHoldsPaintedText();
    void mouseReachesFiltersOnTheField_data();
    void mouseReachesFiltersOnTheField();
    void keysAndDoubleClickAreAnnounced();
    void twoQuickClicksAreADoubleClick();
    void cursorShowsOverChildren();

private:
    QWidget *m_host = nullptr;
    DateEdit *m_date = nullptr;
    QLineEdit *m_other = nullptr;
};

// Today is set before the field exists, so the field cannot see the real date. The window must be
// active before focus is moved, or the focus changes the tests depend on would not happen. Focus
// then starts on the other edit, so a test decides for itself when the date field is entered.
void TestDateEdit::init()
{
    SetTodayForTests(kToday);
    m_host = new QWidget;
    m_host->resize(300, 100);
    m_date = new DateEdit(m_host);
    m_date->setGeometry(10, 10, 136, 24);
    m_other = new QLineEdit(m_host);
    m_other->setGeometry(10, 50, 100, 24);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host));
    m_other->setFocus();
}

void TestDateEdit::cleanup()
{
    // The host owns the widgets made in init() and those a test adds to it, so they go with it.
    // The invalid date then ends the pinning of today.
    delete m_host;
    m_host = nullptr;
    SetTodayForTests(QDate());
}

void TestDateEdit::emptyFieldShowsNothing()
{
    QCOMPARE(m_date->text(), QString());
    // text() alone would not show whether the mask's slashes are on display, so the line edit's
    // own display text is compared too.
    QCOMPARE(m_date->lineEdit()->displayText(), QString());
    m_date->setDate(QDate(2020, 1, 2));
    m_date->clear();
    QCOMPARE(m_date->text(), QString());
    QCOMPARE(m_date->lineEdit()->displayText(), QString());
}

void TestDateEdit::dateDefaultsToToday_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("empty") << QString() << kToday;
    QTest::newRow("valid") << QStringLiteral("25/12/2023") << QDate(2023, 12, 25);
    // Text with the right shape is not enough: 2023 has no 31 February, so date() gives today.
    // 29/02/2024 below is accepted because 2024 is a leap year.
    QTest::newRow("no such day") << QStringLiteral("31/02/2023") << kToday;
    QTest::newRow("partial") << QStringLiteral("12/0") << kToday;
    QTest::newRow("leap day") << QStringLiteral("29/02/2024") << QDate(2024, 2, 29);
}

void TestDateEdit::dateDefaultsToToday()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    m_date->setText(text);
    QCOMPARE(m_date->date(), date);
}

void TestDateEdit::setTextNormalises_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    QTest::newRow("full") << QStringLiteral("05/03/2020") << QStringLiteral("05/03/2020");
    QTest::newRow("short day and month")
        << QStringLiteral("5/3/2020") << QStringLiteral("05/03/2020");
    QTest::newRow("blank mask of a stored empty date") << QStringLiteral("  /  /    ") << QString();
    // Text that is not a full date is kept with its blanks in place, so the digits stay in their
    // positions under the mask. Only text without any digit becomes empty.
    QTest::newRow("partial keeps its blanks")
        << QStringLiteral("12/0 /    ") << QStringLiteral("12/0 /    ");
    QTest::newRow("no digit") << QStringLiteral("abc") << QString();
    QTest::newRow("no such day, as the field writes it")
        << QStringLiteral("31/02/1990") << QStringLiteral("31/02/1990");
    QTest::newRow("short, with blanks around")
        << QStringLiteral(" 5/3/2020 ") << QStringLiteral("05/03/2020");
}

void TestDateEdit::setTextNormalises()
{
    QFETCH(QString, given);
    QFETCH(QString, shown);
    QSignalSpy changed(m_date, &DateEdit::textChanged);
    m_date->setText(given);
    QCOMPARE(m_date->text(), shown);
    // The field starts empty, so text that ends up empty is no change and sends nothing. Otherwise
    // one signal is expected, even when the text is rewritten on the way, as with 5/3/2020.
    QCOMPARE(changed.count(), shown.isEmpty() ? 0 : 1);
}

void TestDateEdit::typingCompleteDateAccepts_data()
{
    QTest::addColumn<QString>("keys");
    QTest::newRow("digits only") << QStringLiteral("25122023");
    QTest::newRow("with slashes") << QStringLiteral("25/12/2023");
}

void TestDateEdit::typingCompleteDateAccepts()
{
    QFETCH(QString, keys);
    QSignalSpy accepted(m_date, &DateEdit::dateAccepted);
    QSignalSpy picked(m_date, &DateEdit::datePicked);
    QTest::mouseClick(m_date->lineEdit(), Qt::LeftButton, {}, QPoint(3, 12));
    QVERIFY(m_date->lineEdit()->hasFocus());
    // Four keys leave the date unfinished in both rows, 2512 or 25/1, and nothing may be accepted
    // yet. The remaining keys complete it, and the signal must come once, with focus still in the
    // field.
    QTest::keyClicks(m_date->lineEdit(), keys.left(4));
    QCOMPARE(accepted.count(), 0);
    QTest::keyClicks(m_date->lineEdit(), keys.mid(4));
    QCOMPARE(m_date->text(), QStringLiteral("25/12/2023"));
    QCOMPARE(m_date->date(), QDate(2023, 12, 25));
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(accepted.at(0).at(0).toDate(), QDate(2023, 12, 25));
    QCOMPARE(picked.count(), 0); // typing is no pick from the calendar
}

// A date that does not exist and one that stops after the month are treated alike: both are
// reported when focus leaves. A valid one is not.
void TestDateEdit::leavingWithBadDateSignals_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("invalid");
    QTest::newRow("no such day") << QStringLiteral("31022023") << true;
    QTest::newRow("partial") << QStringLiteral("1203") << true;
    QTest::newRow("valid") << QStringLiteral("28022023") << false;
}

void TestDateEdit::leavingWithBadDateSignals()
{
    QFETCH(QString, keys);
    QFETCH(bool, invalid);
    QSignalSpy bad(m_date, &DateEdit::invalidDate);
    m_date->setFocus();
    QTest::keyClicks(m_date->lineEdit(), keys);
    // No complaint while typing: an unfinished date is normal until the field is left. Moving the
    // focus to the other edit is what triggers the check.
    QCOMPARE(bad.count(), 0);
    m_other->setFocus();
    QCOMPARE(bad.count(), invalid ? 1 : 0);
    if (invalid) {
        QCOMPARE(bad.at(0).at(0).toString(), m_date->text());
        QCOMPARE(m_date->date(), kToday);
    }
    QVERIFY(!m_date->text().isEmpty()); // the text stays as typed
}

void TestDateEdit::leavingEmptyFieldHidesMask()
{
    m_date->setFocus();
    // The mask shows as soon as the field has focus, even with nothing typed. Typing a digit and
    // deleting it leaves the field edited but empty, which must count as empty and not as a bad
    // date.
    QCOMPARE(m_date->lineEdit()->displayText(), QStringLiteral("  /  /    "));
    QTest::keyClicks(m_date->lineEdit(), QStringLiteral("1"));
    QTest::keyClick(m_date->lineEdit(), Qt::Key_Backspace);
    QSignalSpy bad(m_date, &DateEdit::invalidDate);
    m_other->setFocus();
    QCOMPARE(m_date->lineEdit()->displayText(), QString());
    QCOMPARE(bad.count(), 0);
}

// As a page prints it: from its start, and outlined in red when it does not fit the field
// as it prints, without frame and button.
void TestDateEdit::dateWiderThanTheFieldShowsItsStartInRed()
{
    const QString date = QStringLiteral("01/12/2026");
    QFont font = m_date->font();
    font.setBold(true);
    font.setPointSize(20);
    m_date->setFont(font);
    m_date->setText(date);
    // A line edit scrolls to keep its cursor in view, so a cursor at 0 is what makes the start of
    // a too wide date visible.
    QCOMPARE(m_date->lineEdit()->cursorPosition(), 0);
    QVERIFY(m_date->textOverflows());
    QVERIFY(redPixels(m_date) > 50);

    m_date->setFocus();
    // Moves the cursor to the end, which scrolls the text, so that the return to 0 on leaving the
    // field is really tested.
    QTest::keyClick(m_date->lineEdit(), Qt::Key_End);
    QVERIFY(m_date->lineEdit()->cursorPosition() > 0);
    m_other->setFocus();
    QCOMPARE(m_date->lineEdit()->cursorPosition(), 0);
    QCOMPARE(m_date->text(), date);

    // Wider than the room beside the button, but not than the field, which the paper gives
    // it all.
    const int room = m_date->width() - DateEdit::kButtonWidth - 2;
    // Looks for a size whose text is too wide beside the button yet fits the whole field. Glyph
    // widths depend on the installed fonts, so it is searched from 20 points down: too wide goes
    // on, too narrow stops and fails the test, and the first size between the two is checked and
    // ends the test successfully.
    for (int points = 20; points > 6; --points) {
        font.setPointSize(points);
        const qreal width = QFontMetricsF(font).horizontalAdvance(date);
        if (width < room - 2)
            break;
        if (width > m_date->width() - 2)
            continue;
        m_date->setFont(font);
        QVERIFY(!m_date->textOverflows());
        QCOMPARE(redPixels(m_date), 0);
        return;
    }
    QFAIL("no font size between the two widths");
}

void TestDateEdit::calendarPicksDate()
{
    m_date->setCalendarTitle(QStringLiteral("Date des actes"));
    // Set before the spies are created, so their counts cover the calendar alone.
    m_date->setDate(QDate(2024, 1, 31));
    QSignalSpy accepted(m_date, &DateEdit::dateAccepted);
    QSignalSpy picked(m_date, &DateEdit::datePicked);
    QTest::mouseClick(m_date->button(), Qt::LeftButton);
    QVERIFY(m_date->isCalendarOpen());
    QCalendarWidget *calendar = m_date->calendar();
    QCOMPARE(calendar->windowTitle(), QStringLiteral("Date des actes"));
    QCOMPARE(calendar->selectedDate(), QDate(2024, 1, 31));
    // French whatever the process locale: January in French, weeks from Monday.
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
    QCOMPARE(calendar->locale().monthName(1), QStringLiteral("janvier"));
    auto *view = calendar->findChild<QTableView *>();
    QVERIFY(view);
    // One day right of 31 January is 1 February, so the key also carries the selection into the
    // next month. Return picks that day and closes the calendar. A pick sends both signals, while
    // typing a date sends only dateAccepted.
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(!m_date->isCalendarOpen());
    QCOMPARE(m_date->text(), QStringLiteral("01/02/2024"));
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.at(0).at(0).toDate(), QDate(2024, 2, 1));
    QCOMPARE(accepted.count(), 1);

    // An empty field opens on today.
    m_date->clear();
    m_date->openCalendar();
    QCOMPARE(calendar->selectedDate(), kToday);
}

void TestDateEdit::calendarIsFrenchWhateverTheLocale()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The default locale belongs to the whole process. The guard puts it back even if a failed
    // check returns early, so later tests do not run under the English one.
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    m_date->setText(QStringLiteral("07/03/2024"));
    // Read in the American order, 07/03 would be 3 July. The field must keep day before month
    // whatever the default locale.
    QCOMPARE(m_date->date(), QDate(2024, 3, 7));
    m_date->openCalendar();
    QCalendarWidget *calendar = m_date->calendar();
    QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 7));
    QCOMPARE(calendar->locale().language(), QLocale::French);
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
    // The month's name as the calendar shows it in its heading.
    const auto buttons = calendar->findChildren<QToolButton *>();
    bool mars = false;
    for (const QToolButton *button : buttons)
        mars = mars || button->text() == QStringLiteral("mars");
    QVERIFY(mars);
    calendar->hide();
}

void TestDateEdit::buttonCanBeHidden()
{
    const int withButton = m_date->lineEdit()->width();
    QVERIFY(m_date->button()->isVisible());
    QCOMPARE(m_date->button()->width(), DateEdit::kButtonWidth);
    // QRect's right() is the last pixel included. The frame takes column width - 1, so the button
    // ends one column before it.
    QCOMPARE(m_date->button()->geometry().right(), m_date->width() - 2); // inside the frame
    m_date->setButtonVisible(false);
    QVERIFY(!m_date->button()->isVisible());
    // The line edit gains exactly the button's width when it goes and gives it back when it
    // returns, so nothing is left between them.
    QCOMPARE(m_date->lineEdit()->width(), withButton + DateEdit::kButtonWidth);
    m_date->setButtonVisible(true);
    QVERIFY(m_date->button()->isVisible());
    QCOMPARE(m_date->lineEdit()->width(), withButton);
}

void TestDateEdit::buttonShowsItsIcon()
{
    QVERIFY(!m_date->button()->icon().isNull());
    // A button shown only later has its icon too.
    auto *later = new DateEdit(m_host);
    // Hidden before it is first shown, so the icon cannot depend on the button being visible at
    // that moment.
    later->setButtonVisible(false);
    later->show();
    later->setButtonVisible(true);
    QVERIFY(!later->button()->icon().isNull());
}

void TestDateEdit::frameLooks()
{
    // Takes a new picture at each call, so it reflects the frame setting in force. Halfway down
    // the left column there is only the frame to see, or the background without it.
    auto edgePixel = [this] {
        const QImage image = m_date->grab().toImage();
        return QColor(image.pixel(0, image.height() / 2));
    };
    QVERIFY(qGray(edgePixel().rgb()) < 128);
    m_date->setFrameVisible(false);
    QCOMPARE(m_date->lineEdit()->geometry().left(), 0);
    QVERIFY(qGray(edgePixel().rgb()) > 200);
    m_date->setFrameVisible(true);
    m_date->setThreeD(true);
    // The sunken frame is 2 pixels wide, so the line edit starts further in than it does without a
    // frame.
    QCOMPARE(m_date->lineEdit()->geometry().left(), 2);
    const QImage image = m_date->grab().toImage();
    // Sunken: darker above than below.
    QVERIFY(qGray(image.pixel(40, 0)) < qGray(image.pixel(40, image.height() - 1)));
}

void TestDateEdit::textRectHoldsPaintedText_data()
{
    QTest::addColumn<bool>("printing");
    QTest::newRow("on screen") << false;
    QTest::newRow("printing: no frame, no button") << true;
}

// Compares the rectangle that textRect() reports with the ink really painted. Both are in the date
// field's coordinates, since the image is a grab of that field.
void TestDateEdit::textRectHoldsPaintedText()
{
    QFETCH(bool, printing);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(12);
    font.setBold(true);
    m_date->setFont(font);
    m_date->setButtonVisible(!printing);
    m_date->setFrameVisible(!printing);
    m_date->setText(QStringLiteral("28/08/2028"));
    const QRect area = m_date->textRect();
    const QImage image = m_date->grab().toImage();
    // Inside the frame and left of the button.
    const QRect ink = inkBox(image, m_date->lineEdit()->geometry());
    QVERIFY(!ink.isEmpty());
    // One pixel of tolerance on each side leaves room for glyph edges that reach slightly past the
    // computed rectangle.
    QVERIFY2(area.adjusted(-1, -1, 1, 1).contains(ink),
             qPrintable(QStringLiteral("ink %1,%2 %3x%4 outside %5,%6 %7x%8")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())
                            .arg(area.x())
                            .arg(area.y())
                            .arg(area.width())
                            .arg(area.height())));
    // The text starts at the rectangle's left and its digits stand on the baseline.
    QVERIFY(qAbs(ink.left() - area.left()) <= 2);
    const QFontMetrics metrics(m_date->lineEdit()->font());
    // The baseline lies one font ascent below the rectangle's top. The + 1 turns the last inked
    // row into the edge beneath it, which is what the baseline is compared with.
    QVERIFY(qAbs(ink.bottom() + 1 - (area.top() + metrics.ascent())) <= 1);
}

void TestDateEdit::mouseReachesFiltersOnTheField_data()
{
    QTest::addColumn<bool>("take");
    QTest::newRow("filter takes the press") << true;
    QTest::newRow("filter only watches") << false;
}

void TestDateEdit::mouseReachesFiltersOnTheField()
{
    QFETCH(bool, take);
    m_date->setText(QStringLiteral("25/12/2023"));
    MouseRecorder recorder(take);
    // The filter sits on the date field, while the events below are sent to its children. They are
    // seen only if the field passes them on.
    m_date->installEventFilter(&recorder);
    QLineEdit *edit = m_date->lineEdit();
    // A Ctrl drag across the text, then a move without button over the calendar button.
    QTest::mousePress(edit, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 6));
    QTest::mouseMove(edit, QPoint(90, 6));
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::ControlModifier, QPoint(90, 6));
    QTest::mouseMove(m_other, QPoint(5, 5)); // Qt drops a move to where the pointer is
    QTest::mouseMove(m_date->button(), QPoint(4, 4));

    // Four events though five were sent: the move over the other edit belongs to another widget.
    // Each event must also come once, not once from the child and again from the field.
    const QList<QEvent::Type> drag{QEvent::MouseButtonPress, QEvent::MouseMove,
                                   QEvent::MouseButtonRelease, QEvent::MouseMove};
    QCOMPARE(recorder.types, drag);
    // The positions must be in the field's coordinates, so a filter need not know which child was
    // hit.
    QCOMPARE(recorder.positions.value(0), edit->mapTo(m_date, QPoint(5, 6)));
    QCOMPARE(recorder.positions.value(1), edit->mapTo(m_date, QPoint(90, 6)));
    QCOMPARE(recorder.positions.value(3), m_date->button()->mapTo(m_date, QPoint(4, 4)));
    QCOMPARE(recorder.modifiers.value(0), Qt::KeyboardModifiers(Qt::ControlModifier));
    // Taken events never reach the line edit, so the drag selects nothing.
    QCOMPARE(edit->hasSelectedText(), !take);
}

void TestDateEdit::keysAndDoubleClickAreAnnounced()
{
    QList<int> keys;
    QList<Qt::KeyboardModifiers> modifiers;
    // A key click with Ctrl held also sends a press of the Ctrl key itself; it is left out so that
    // the list holds just the two keys of interest.
    connect(m_date, &DateEdit::keyPressed, this, [&](QKeyEvent *event) {
        if (event->key() == Qt::Key_Control)
            return;
        keys.append(event->key());
        modifiers.append(event->modifiers());
    });
    m_date->setFocus();
    QTest::keyClick(m_date->lineEdit(), Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(m_date->lineEdit(), Qt::Key_5);
    QCOMPARE(keys, (QList<int>{Qt::Key_Up, Qt::Key_5}));
    QCOMPARE(modifiers.value(0), Qt::KeyboardModifiers(Qt::ControlModifier));
    QCOMPARE(m_date->text(), QStringLiteral("5 /  /    ")); // the key still reached the edit

    QSignalSpy doubled(m_date, &DateEdit::doubleClicked);
    QTest::mouseDClick(m_date->lineEdit(), Qt::LeftButton, {}, QPoint(5, 6));
    QCOMPARE(doubled.count(), 1);
}

void TestDateEdit::twoQuickClicksAreADoubleClick()
{
    // Two presses and releases through the window system, as a real mouse gives them: Qt
    // itself must find the second press a double click, as on any other widget. The
    // clock runs well past zero, as a real one does.
    QLineEdit *child = m_date->lineEdit();
    // Moving the clock forward also sets the first press well apart in time from clicks made by
    // earlier tests, so it cannot be paired with one of them.
    QTest::lastMouseTimestamp += 100000;
    QSignalSpy doubled(m_date, &DateEdit::doubleClicked);
    QTest::mouseDClick(m_host->windowHandle(), Qt::LeftButton, {},
                       child->mapTo(m_host, child->rect().center()));
    // Exactly one signal: the child and the field must not both announce the same double click.
    QCOMPARE(doubled.count(), 1);
}

void TestDateEdit::cursorShowsOverChildren()
{
    m_date->setCursor(Qt::SizeHorCursor);
    // A child with a cursor of its own would hide the field's, so the field has to hand its cursor
    // on. Unsetting it must give the line edit its text cursor back.
    QCOMPARE(m_date->lineEdit()->cursor().shape(), Qt::SizeHorCursor);
    QCOMPARE(m_date->button()->cursor().shape(), Qt::SizeHorCursor);
    m_date->unsetCursor();
    QCOMPARE(m_date->lineEdit()->cursor().shape(), Qt::IBeamCursor);
}

QTEST_MAIN(TestDateEdit)
#include "tst_sheet_dateedit.moc"
