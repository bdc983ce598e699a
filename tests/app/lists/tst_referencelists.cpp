/*
 * Drives the whole program through the sheet's fields that have helpers: VILLE and CPAM with their
 * drop-down lists, the date fields, and MATRICULE, which starts from the birth date. Most list
 * tests write a list file into the test's home, start the program, act with mouse and keys as a
 * user would, then compare the field, the list, the messages and the saved file. The file has to
 * be written before the start, because the start reads it. Two tests cover reading ahead, where a
 * worker's result may replace the file's content only under conditions. Today is fixed for each
 * test, so the expected dates are constant.
 */
#include "app/lists/entrylist.h"
#include "app/lists/listbox.h"
#include "app/lists/listreadahead.h"
#include "app/mainwindow.h"
#include "core/clock.h"
#include "programfixture.h"
#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCollator>
#include <QCollatorSortKey>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QWindow>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Goes through the model's display text, so rows scrolled out of view are counted too.
QStringList entries(const QListView *list)
{
    QStringList result;
    const QAbstractItemModel *model = list->model();
    for (int i = 0; i < model->rowCount(); ++i)
        result.append(model->index(i, 0).data().toString());
    return result;
}

// The rectangle is in the viewport's coordinates, so clicks on it go to the viewport and not to
// the list.
QRect entryRect(const QListView *list, int row)
{
    return list->visualRect(list->model()->index(row, 0));
}

void click(QWidget *widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, widget->rect().center());
}

// Each line, the last included, ends with CR LF, and no lines give no bytes. The texts must fit
// Latin-1, as toLatin1 can't carry other characters.
QByteArray crlf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// A long hand-kept list in no order: names with accents, in every case, some twice.
// A long hand-kept list in no order: names with accents, in every case, some twice; with
// `pairs`, also the l· the collator reads as one letter.
QStringList longCityList(int count = 3000, bool pairs = false)
{
    QStringList pieces = {s("Saint-"), s("é"), s("e"), s("É"), s("è"), s("a"), s("à"),
                          s("ç"),      s("c"), s("ô"), s("o"), s("y"), s("l"), s("m"),
                          s("r"),      s(" "), s("-"), s("'"), s("1"), s("x")};
    // One more piece changes every later draw, so the list with pairs is another list altogether,
    // not the first one with some l· put in.
    if (pairs)
        pieces.append(s("l·"));
    // The seed is fixed, so two calls with the same arguments give the same list. The tests rely
    // on it when they write one call's result to a file and compare with another's.
    QRandomGenerator random(7);
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        QString line;
        // bounded(8) gives 0 to 7, so a line has 1 to 8 pieces and is never empty.
        for (int n = 1 + random.bounded(8); n > 0; --n)
            line += pieces[random.bounded(int(pieces.size()))];
        // About one line in three goes to capitals, which makes entries that differ by case alone
        // and so compare as equal in the sort.
        lines.append(random.bounded(3) == 0 ? line.toUpper() : line);
    }
    return lines;
}

// The order the lists have always had: a stable sort by the French collator's own keys.
// On Windows the system's comparison: Qt's sort keys there are not its order.
QStringList collatorSorted(const QStringList &lines)
{
    // Case is ignored, so texts such as x and X tie, and their order rests on the sort being
    // stable.
    QCollator c{QLocale(QLocale::French, QLocale::France)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList sorted = lines;
#ifdef Q_OS_WIN
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&c](const QString &a, const QString &b) { return c.compare(a, b) < 0; });
#else
    // Each key is made once and kept beside its line, which spares the collator a full comparison
    // at each step of the sort.
    QList<std::pair<QCollatorSortKey, QString>> keyed;
    for (const QString &line : lines)
        keyed.append({c.sortKey(line), line});
    // Only the keys are compared. Lines with equal keys keep the order they had in the file, which
    // the program's own sort must match.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    sorted.clear();
    for (const auto &entry : keyed)
        sorted.append(entry.second);
#endif
    return sorted;
}

// The list a field drops down, and its file.
struct ListOf
{
    const char *list;
    const char *file;
};

ListOf listOf(const QString &field)
{
    // A field other than VILLE is taken for CPAM, so a test on a third field would need a case
    // here.
    return field == QLatin1String("VILLE") ? ListOf{"LISTE_VILLES", "VILLES.TXT"}
                                           : ListOf{"Liste_CPAMS", "CPAMS.TXT"};
}

// The field before `field` in the tab order, to enter it with Tab.
const char *previousInTabOrder(const QString &field)
{
    // The tab order meant is ADRESSE, VILLE, CPAM: each is entered from the one before it.
    return field == QLatin1String("VILLE") ? "ADRESSE" : "VILLE";
}

// A program whose list files hold `lines`, shown and active.
struct ListProgram
{
    // Owns the running program; the two pointers below point into its sheet and are good only as
    // long as it lives.
    ProgramFixture f;
    SheetEdit *field = nullptr;
    QListView *list = nullptr;

    ListProgram(const QString &fieldName, const QStringList &lines)
    {
        const ListOf of = listOf(fieldName);
        // Written before start(), which reads the list files; afterwards the program would not see
        // these lines until a later load.
        f.home.write(QString::fromLatin1(of.file), crlf(lines));
        f.start();
        // Taken after start(), from the sheet of the program now running.
        field = f.sheet()->edit(fieldName);
        list = f.sheet()->list(QString::fromLatin1(of.list));
    }
    // Enters the field with Tab from the one before it.
    void tabInto()
    {
        // Focus goes to the field before first, so the Tab is a real entry even when the field had
        // the focus already. The Tab is sent to the focus widget, so the window must be shown and
        // active by then.
        f.sheet()->edit(QString::fromLatin1(previousInTabOrder(field->objectName())))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The row is looked up at the moment of the click. Nothing scrolls to it, so it has to be in
    // sight.
    void clickEntry(int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          entryRect(list, row).center());
    }
};

} // namespace

class TestReferenceLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each data row, so today is 12/03/2026 when the test body starts its
    // program.
    void init() { SetTodayForTests(QDate(2026, 3, 12)); }
    // The invalid date takes the fixed one's place, so no row leaves its day to the next.
    void cleanup() { SetTodayForTests(QDate()); }

    void enteringShowsOrHidesTheList_data();
    void enteringShowsOrHidesTheList();
    void leavingLearnsTheText_data();
    void leavingLearnsTheText();
    void picking_data();
    void picking();
    void popupMenu_data();
    void popupMenu();
    void listFilesReadSortedAndWrittenBack_data();
    void listFilesReadSortedAndWrittenBack();
    void readAheadServesOneRead_data();
    void readAheadServesOneRead();
    void laterLoadReadsTheFileAgain();
    void arrowsStepTheDate_data();
    void arrowsStepTheDate();
    void doubleClickPutsTodayIntoActDate_data();
    void doubleClickPutsTodayIntoActDate();
    void matriculeStartsFromBirthDate_data();
    void matriculeStartsFromBirthDate();
    void badBirthDateIsKeptAndMarked_data();
    void badBirthDateIsKeptAndMarked();
};

// The rows follow one rule for VILLE: entering turns the list over, from hidden to shown or back,
// and a click inside the field already entered changes nothing. For CPAM a plain click turns it
// over as well, so a first click enters (shown) and clicks (hidden), and a second click shows it.
void TestReferenceLists::enteringShowsOrHidesTheList_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("gestures"); // tab: Tab into it; click: a click; leave: click NOM
    QTest::addColumn<bool>("shown");
    QTest::newRow("VILLE by click") << s("VILLE") << s("click") << true;
    QTest::newRow("VILLE by Tab") << s("VILLE") << s("tab") << true;
    QTest::newRow("VILLE left open") << s("VILLE") << s("click leave") << true;
    QTest::newRow("VILLE entered again") << s("VILLE") << s("click leave click") << false;
    QTest::newRow("VILLE clicked again") << s("VILLE") << s("click click") << true;
    QTest::newRow("CPAM by Tab") << s("CPAM") << s("tab") << true;
    QTest::newRow("CPAM first click") << s("CPAM") << s("click") << false;
    QTest::newRow("CPAM second click") << s("CPAM") << s("click click") << true;
    QTest::newRow("CPAM Tab then click") << s("CPAM") << s("tab click") << false;
    // With Ctrl held, the press does not count as a click in the field, so the list opened by Tab
    // stays.
    QTest::newRow("CPAM move is no click") << s("CPAM") << s("tab ctrl-click") << true;
}

void TestReferenceLists::enteringShowsOrHidesTheList()
{
    QFETCH(QString, field);
    QFETCH(QString, gestures);
    QFETCH(bool, shown);
    ListProgram p(field, {s("A")});
    QVERIFY(p.f.showAndActivate());
    // The list follows the field wherever it was put.
    p.field->setGeometry(300, 400, 200, 25);
    // Taken before the gestures, since the list must keep its own height while it takes its place
    // and width from the field.
    const int height = p.list->height();
    // Starting in NOM makes the first gesture an entry from outside, with the list still closed.
    p.f.edit("NOM")->setFocus();
    for (const QString &gesture : gestures.split(QLatin1Char(' '))) {
        if (gesture == QLatin1String("tab"))
            p.tabInto();
        else if (gesture == QLatin1String("click"))
            click(p.field);
        else if (gesture == QLatin1String("ctrl-click"))
            click(p.field, Qt::ControlModifier);
        else if (gesture == QLatin1String("leave"))
            click(p.f.edit("NOM"));
    }
    // isHidden tells of the list itself, whatever the state of the window around it.
    QCOMPARE(!p.list->isHidden(), shown);
    // The list hangs right under the field: same left edge at 300, top at 400 + 25 = 425, same
    // width of 200.
    QCOMPARE(p.list->geometry(), QRect(300, 425, 200, height));
    QVERIFY(p.f.dialogs->messages().isEmpty());
}

// The file column is the list before, typed goes in by keyboard, and expected is both the list
// after leaving and the file after saving.
void TestReferenceLists::leavingLearnsTheText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("new city in its place")
        << s("VILLE") << QStringList{s("Lyon"), s("PARIS")} << s("marseille")
        << QStringList{s("Lyon"), s("marseille"), s("PARIS")}
        << QStringList{s("\"marseille\" ajouté à la liste")};
    QTest::newRow("city in another case") << s("VILLE") << QStringList{s("PARIS")} << s("paris")
                                          << QStringList{s("PARIS")} << QStringList();
    QTest::newRow("empty city") << s("VILLE") << QStringList{s("PARIS")} << QString()
                                << QStringList{s("PARIS")} << QStringList();
    QTest::newRow("trailing blank counts")
        << s("VILLE") << QStringList{s("PARIS")} << s("PARIS ")
        << QStringList{s("PARIS"), s("PARIS ")} << QStringList{s("\"PARIS \" ajouté à la liste")};
    // Case is ignored for plain letters only: V, R and Y match here, but é and É count as
    // different, so the text is new. The collator finds the two equal, and the new one goes
    // behind.
    QTest::newRow("accents keep their case")
        << s("VILLE") << QStringList{s("éVRY")} << s("Évry") << QStringList{s("éVRY"), s("Évry")}
        << QStringList{s("\"Évry\" ajouté à la liste")};
    // CPAM turns what is typed into capitals, so the entry, the message and the saved line are all
    // in capitals.
    QTest::newRow("new fund in capitals")
        << s("CPAM") << QStringList{s("CPAM DE NICE")} << s("cpam de lyon")
        << QStringList{s("CPAM DE LYON"), s("CPAM DE NICE")}
        << QStringList{s("\"CPAM DE LYON\" ajouté à la liste")};
    QTest::newRow("known fund") << s("CPAM") << QStringList{s("CPAM DE LYON")} << s("cpam de lyon")
                                << QStringList{s("CPAM DE LYON")} << QStringList();
    // Neither the list nor the text has anything in it, so leaving must add no empty entry and the
    // saved file must stay empty.
    QTest::newRow("empty fund") << s("CPAM") << QStringList() << QString() << QStringList()
                                << QStringList();
}

void TestReferenceLists::leavingLearnsTheText()
{
    QFETCH(QString, field);
    QFETCH(QStringList, file);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, messages);
    ListProgram p(field, file);
    QVERIFY(p.f.showAndActivate());
    p.tabInto();
    // Noted before typing, to compare with the state after leaving.
    const bool shown = !p.list->isHidden();
    QTest::keyClicks(p.field, typed);
    // Typing alone teaches nothing; the text is learned when the focus goes, at the click on NOM.
    QCOMPARE(p.f.dialogs->messages(), QStringList());
    click(p.f.edit("NOM"));
    QCOMPARE(entries(p.list), expected);
    QCOMPARE(p.f.dialogs->messages(), messages);
    // value(0) gives a default entry when no dialog was shown, so its kind is empty and the rows
    // without a message pass through the same line.
    QCOMPARE(p.f.dialogs->shown.value(0).kind, messages.isEmpty() ? QString() : s("information"));
    // Leaving does not close the list.
    QCOMPARE(!p.list->isHidden(), shown);

    p.f.window()->INI_SAVEExecute();
    // The learned entry must reach the file in its sorted place, not at the end.
    QCOMPARE(p.f.home.read(QString::fromLatin1(listOf(field).file)), crlf(expected));
}

// A gesture is a row of words, some followed by the row they act on, as in "select 1 click 1". The
// text column is what the field holds afterwards, and expected is the list.
void TestReferenceLists::picking_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("messages");

    const QStringList cities = {s("LYON"), s("PARIS")};
    QTest::newRow("city clicked") << s("VILLE") << QString() << s("click 1") << s("PARIS") << false
                                  << cities << QStringList();
    // The typed text sorts before the clicked entry: the click still takes that entry.
    QTest::newRow("city clicked after typing")
        << s("VILLE") << s("PAR") << s("click 1") << s("PARIS") << false
        << QStringList{s("LYON"), s("PAR"), s("PARIS")}
        << QStringList{s("\"PAR\" ajouté à la liste")};
    // The click under the entries gives the list the focus with nothing current; the Down key then
    // lands on the first entry, and that counts as a pick.
    QTest::newRow("city by arrow key") << s("VILLE") << QString() << s("below down") << s("LYON")
                                       << false << cities << QStringList();
    // A click on no entry picks nothing: the field keeps X and the list stays open. The focus has
    // still left the field, so X is learned.
    QTest::newRow("city click beside the entries")
        << s("VILLE") << s("X") << s("below") << s("X") << true
        << QStringList{s("LYON"), s("PARIS"), s("X")} << QStringList{s("\"X\" ajouté à la liste")};
    // The entry picked last stays selected: clicking it again picks it again.
    QTest::newRow("city selected clicked") << s("VILLE") << QString() << s("select 1 click 1")
                                           << s("PARIS") << false << cities << QStringList();
    // A selection made by code is not a pick: the field stays empty and the list open.
    QTest::newRow("city selected by the program")
        << s("VILLE") << QString() << s("select 1") << QString() << true << cities << QStringList();
    QTest::newRow("city double click") << s("VILLE") << QString() << s("dclick 0") << s("LYON")
                                       << false << cities << QStringList();
    // The click takes row 0 while LYON is there. Leaving the field then puts CPAM DE NICE in at
    // row 0 and moves LYON to row 1, yet the field must get LYON and not the text that took its
    // row.
    QTest::newRow("fund clicked after typing")
        << s("CPAM") << s("cpam de nice") << s("click 0") << s("LYON") << false
        << QStringList{s("CPAM DE NICE"), s("LYON"), s("PARIS")}
        << QStringList{s("\"CPAM DE NICE\" ajouté à la liste")};
    QTest::newRow("fund selected by the program")
        << s("CPAM") << QString() << s("select 0") << QString() << true << cities << QStringList();
    // The right button must neither pick nor select.
    QTest::newRow("fund right click")
        << s("CPAM") << QString() << s("right 1") << QString() << true << cities << QStringList();
}

void TestReferenceLists::picking()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, gesture);
    QFETCH(QString, text);
    QFETCH(bool, shown);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, messages);
    ListProgram p(field, {s("LYON"), s("PARIS")});
    QVERIFY(p.f.showAndActivate());
    // Entering by Tab opens the list for both fields, where a click would open and close it again
    // for CPAM.
    p.tabInto();
    QVERIFY(p.list->isVisible());
    QTest::keyClicks(p.field, typed);
    const QStringList steps = gesture.split(QLatin1Char(' '));
    for (int i = 0; i < steps.size(); ++i) {
        const QString &step = steps[i];
        // The word after the gesture is its row. Past the end, or when that word is another
        // gesture, this gives 0, which the gestures without a row don't use. The numbers
        // themselves match no branch when their turn comes.
        const int row = steps.value(i + 1).toInt();
        if (step == QLatin1String("click")) {
            p.clickEntry(row);
        } else if (step == QLatin1String("dclick")) {
            QTest::mouseDClick(p.list->viewport(), Qt::LeftButton, Qt::NoModifier,
                               entryRect(p.list, row).center());
        } else if (step == QLatin1String("right")) {
            QTest::mouseClick(p.list->viewport(), Qt::RightButton, Qt::NoModifier,
                              entryRect(p.list, row).center());
            QVERIFY(p.list->selectionModel()->selectedIndexes().isEmpty());
        } else if (step == QLatin1String("select")) {
            p.list->setCurrentIndex(p.list->model()->index(row, 0));
        } else if (step == QLatin1String("below")) {
            // Three pixels above the bottom of the viewport, which is below the two entries of
            // this list.
            QTest::mouseClick(p.list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(5, p.list->viewport()->height() - 3));
            // The click must have moved the focus to the list, or the Down key that may follow
            // would not act as it does for a user.
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p.list));
        } else if (step == QLatin1String("down")) {
            QTest::keyClick(p.list, Qt::Key_Down);
        }
    }
    // Lets anything the gestures put in the event queue run before the results are read.
    QCoreApplication::processEvents();
    QCOMPARE(p.field->text(), text);
    QCOMPARE(!p.list->isHidden(), shown);
    QCOMPARE(entries(p.list), expected);
    QCOMPARE(p.f.dialogs->messages(), messages);
}

// The selected column is the row picked beforehand, -1 for none. With none, deleting must take
// nothing; closing must leave the entries alone whatever is selected.
void TestReferenceLists::popupMenu_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("shown");

    const QStringList three = {s("LYON"), s("NICE"), s("PARIS")};
    QTest::newRow("city delete") << s("VILLE") << 1 << s("mnu_VilleDelete")
                                 << QStringList{s("LYON"), s("PARIS")} << true;
    QTest::newRow("city delete none") << s("VILLE") << -1 << s("mnu_VilleDelete") << three << true;
    QTest::newRow("city close") << s("VILLE") << 1 << s("Fermer1") << three << false;
    QTest::newRow("fund delete") << s("CPAM") << 2 << s("Supprimer1")
                                 << QStringList{s("LYON"), s("NICE")} << true;
    QTest::newRow("fund delete none") << s("CPAM") << -1 << s("Supprimer1") << three << true;
    QTest::newRow("fund close") << s("CPAM") << 0 << s("Fermer2") << three << false;
}

void TestReferenceLists::popupMenu()
{
    QFETCH(QString, field);
    QFETCH(int, selected);
    QFETCH(QString, entry);
    QFETCH(QStringList, expected);
    QFETCH(bool, shown);
    ListProgram p(field, {s("LYON"), s("NICE"), s("PARIS")});
    QVERIFY(p.f.showAndActivate());
    // The last pick stays selected; the list shows it again when entered again.
    if (selected >= 0) {
        // A pick is the user's way to select an entry. It also closes the list, so the field has
        // to be entered again below.
        p.tabInto();
        p.clickEntry(selected);
        QVERIFY(p.list->isHidden());
    }
    p.tabInto();
    QVERIFY(p.list->isVisible());

    const bool onField = field == QLatin1String("CPAM");
    const char *menuName = onField ? "PopupMenu_CPAM" : "PopupMenu_VILLES";
    // The two menus open from different places: for CPAM a right click in the field itself, for
    // VILLE one in the list.
    QWidget *host = onField ? static_cast<QWidget *>(p.field) : p.list->viewport();
    // The request is sent straight to the widget as a context menu event, with the same point in
    // the widget's and in the screen's coordinates.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                              host->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(host, &request);
    auto *menu = p.f.window()->findChild<QMenu *>(QString::fromLatin1(menuName));
    QVERIFY(menu);
    // The menu may come up after a turn of the event loop, so this waits for it.
    QTRY_VERIFY(menu->isVisible());
    const QList<QAction *> actions = menu->actions();
    // The separator is an action too: delete, separator, close.
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions[0]->text(), s("&Supprimer"));
    QVERIFY(actions[1]->isSeparator());
    QCOMPARE(actions[2]->text(), s("&Fermer"));
    // Found by its object name, which differs between the two menus while the texts are the same.
    QAction *action = menu->findChild<QAction *>(entry);
    QVERIFY(action);
    // Clicked where it is drawn, not triggered, so the menu closes as it does for a user.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    QTRY_VERIFY(!menu->isVisible());

    QCOMPARE(entries(p.list), expected);
    QCOMPARE(!p.list->isHidden(), shown);
    // No entry is left selected, so deleting again takes nothing more.
    if (action == actions[0]) {
        // If the delete had moved the selection to a neighbour, this second one would take that
        // entry as well.
        action->trigger();
        QCOMPARE(entries(p.list), expected);
    }
    // Saved with the picked text still in the field, so the file shows what the menu did to the
    // list.
    p.f.window()->INI_SAVEExecute();
    QCOMPARE(p.f.home.read(QString::fromLatin1(listOf(field).file)), crlf(expected));
    QVERIFY(p.f.dialogs->messages().isEmpty());
}

// Bytes is the file before the start, expected the list as shown, and written the file after the
// program closes. Apart from the order and the line ends, which become CR LF, the file must keep
// its encoding and its byte order mark.
void TestReferenceLists::listFilesReadSortedAndWrittenBack_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("cities in any order and case")
        << s("VILLE") << QByteArray("paris\r\nAmiens\r\nLYON\r\nbordeaux\r\n")
        << QStringList{s("Amiens"), s("bordeaux"), s("LYON"), s("paris")}
        << QByteArray("Amiens\r\nbordeaux\r\nLYON\r\nparis\r\n");
    // A lone CR, a lone LF and the end of the file all end a line. The two CRs in a row thus make
    // an empty line, which is kept as an entry, sorts first and is written back as a bare CR LF.
    QTest::newRow("mixed line ends and an empty line")
        << s("CPAM") << QByteArray("CPAM DE PARIS\r\rCPAM DE LYON\nCPAM D'AIX")
        << QStringList{QString(), s("CPAM D'AIX"), s("CPAM DE LYON"), s("CPAM DE PARIS")}
        << QByteArray("\r\nCPAM D'AIX\r\nCPAM DE LYON\r\nCPAM DE PARIS\r\n");
    QTest::newRow("UTF-8 with its mark")
        << s("VILLE") << QByteArray("\xEF\xBB\xBFS\xC3\xA8te\nparis\rAmiens\r\n")
        << QStringList{s("Amiens"), s("paris"), s("Sète")}
        << QByteArray("\xEF\xBB\xBF"
                      "Amiens\r\nparis\r\nS\xC3\xA8te\r\n");
    // The lengths are given because the zero bytes would end the text early: 10 is the mark's 2
    // bytes and four characters of 2, 14 the mark and six characters. The literal is split after
    // the mark, as the A that follows would be read as part of the hexadecimal escape.
    QTest::newRow("UTF-16 with its mark")
        << s("CPAM") << QByteArray("\xFF\xFEZ\0\r\0A\0\n\0", 10) << QStringList{s("A"), s("Z")}
        << QByteArray("\xFF\xFE"
                      "A\0\r\0\n\0Z\0\r\0\n\0",
                      14);
    QTest::newRow("Windows-1252") << s("VILLE") << QByteArray("\xC9vreux\r\nAnnecy\r\n")
                                  << QStringList{s("Annecy"), s("Évreux")}
                                  << QByteArray("Annecy\r\n\xC9vreux\r\n");
    // Sorted on Linux, where "Coté" comes before "côte".
    const QByteArray sortedOnLinux("cote\r\nCot\xE9\r\nc\xF4te\r\ncoter\r\n");
#ifdef Q_OS_WIN
    // Windows' French compares the accents from the end of the word.
    QTest::newRow("sorted on Linux")
        << s("VILLE") << sortedOnLinux << QStringList{s("cote"), s("côte"), s("Coté"), s("coter")}
        << QByteArray("cote\r\nc\xF4te\r\nCot\xE9\r\ncoter\r\n");
#else
    // Accents are compared from the start here: at the second letter o comes before ô, so Coté
    // precedes côte. The letters count before the accents, which leaves coter last. The file is in
    // order already and comes back byte for byte.
    QTest::newRow("sorted on Linux")
        << s("VILLE") << sortedOnLinux << QStringList{s("cote"), s("Coté"), s("côte"), s("coter")}
        << sortedOnLinux;
#endif
    const QStringList longList = longCityList();
    const QStringList sorted = collatorSorted(longList);
    QTest::newRow("a long list in no order")
        << s("VILLE") << crlf(longList) << sorted << crlf(sorted);
    // Entries with equal keys are in the input as the stable sort left them, so any swap between
    // them would show in the file.
    QTest::newRow("a long list in order, written back as it was")
        << s("CPAM") << crlf(sorted) << sorted << crlf(sorted);
}

void TestReferenceLists::listFilesReadSortedAndWrittenBack()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QFETCH(QByteArray, written);
    ProgramFixture f;
    const ListOf of = listOf(field);
    const QString file = QString::fromLatin1(of.file);
    // The file must be there before start(), which loads the lists.
    f.home.write(file, bytes);
    f.start();
    QCOMPARE(entries(f.sheet()->list(QString::fromLatin1(of.list))), expected);
    // No save is asked for: closing the program has to write the lists by itself.
    QVERIFY(f.close());
    QCOMPARE(f.home.read(file), written);
}

// What was read ahead stands in for the file only while the file holds what was read.
void TestReferenceLists::readAheadServesOneRead_data()
{
    // A null array stands for no file at all, which is not the same as a file of no bytes.
    QTest::addColumn<QByteArray>("ahead");  // the file when the read-ahead starts
    QTest::addColumn<QByteArray>("loaded"); // the file when the list is read; null: removed
    QTest::addColumn<QStringList>("expected");
    const QByteArray a("paris\r\nAmiens\r\n\xC9vry\r\n");
    QTest::newRow("unchanged") << a << a << QStringList{s("Amiens"), s("Évry"), s("paris")};
    // Only one byte differs, y for x, so the size can't tell the two files apart and the content
    // must.
    QTest::newRow("changed, same size") << a << QByteArray("paris\r\nAmiens\r\n\xC9vrx\r\n")
                                        << QStringList{s("Amiens"), s("Évrx"), s("paris")};
    QTest::newRow("changed") << a << QByteArray("Lyon\r\n") << QStringList{s("Lyon")};
    QTest::newRow("created since")
        << QByteArray() << a << QStringList{s("Amiens"), s("Évry"), s("paris")};
    // With the file gone, the lines read ahead must not be used: the read fails and the list keeps
    // what it had.
    QTest::newRow("removed since") << a << QByteArray() << QStringList{s("before")};
    // Long enough to come in parts, and made in two halves.
    const QStringList longList = longCityList(50000);
    QTest::newRow("long") << crlf(longList) << crlf(longList) << collatorSorted(longList);
    // The check against the collator fails when parts have gone out: the order comes anew.
    const QStringList withPairs = longCityList(50000, true);
    // The l· reads as one letter for the collator, so an order worked out letter by letter goes
    // wrong with it. The result must still be the collator's.
    QTest::newRow("long, made anew")
        << crlf(withPairs) << crlf(withPairs) << collatorSorted(withPairs);
}

void TestReferenceLists::readAheadServesOneRead()
{
    QFETCH(QByteArray, ahead);
    QFETCH(QByteArray, loaded);
    QFETCH(QStringList, expected);
    TestHome home;
    const QString file = home.file(s("VILLES.TXT"));
    if (!ahead.isNull())
        home.write(s("VILLES.TXT"), ahead);
    ListReadAhead readAhead;
    // Started while the file has its first content, before the change made below.
    readAhead.start({file});
    // The expected results don't depend on this wait: a slower worker must give the same list.
    QThread::msleep(100); // the worker has read the file by now, as a rule
    if (loaded.isNull())
        QVERIFY(QFile::remove(file));
    else if (loaded != ahead)
        home.write(s("VILLES.TXT"), loaded);

    EntryList list;
    list.setEntries({s("before")});
    // The result tells whether the file was there to read, whatever was read ahead.
    QCOMPARE(list.readFile(file, &readAhead), !loaded.isNull());
    QCOMPARE(list.entries(), expected);
    // Used up: the next read is the file's own.
    home.write(s("VILLES.TXT"), "Nice\r\n");
    // The same read-ahead object is passed again, and its old lines must not come back in place of
    // Nice.
    QVERIFY(list.readFile(file, &readAhead));
    QCOMPARE(list.entries(), QStringList{s("Nice")});
}

// The start reads the lists ahead; a later layout load (another form image) reads them
// from their files again.
void TestReferenceLists::laterLoadReadsTheFileAgain()
{
    ProgramFixture f;
    // The long list makes a leftover easy to see: after the second load just two entries may be
    // there.
    f.home.write(s("VILLES.TXT"), crlf(longCityList()));
    f.start();
    QListView *list = f.sheet()->list(s("LISTE_VILLES"));
    QCOMPARE(entries(list), collatorSorted(longCityList()));
    f.home.write(s("VILLES.TXT"), "Nice\r\nAgen\r\n");
    // Loads the layout again in the running program, with the same sheet and list as before, so
    // the pointer above stays in use.
    f.window()->INI_GETExecute();
    QCOMPARE(entries(list), (QStringList{s("Agen"), s("Nice")}));
}

// Up goes one month forward and Down one back; with Ctrl it is twelve. A day the new month lacks
// becomes its last day: 31/01/2025 gives 28/02/2025, and 29/02/2024 less twelve months gives
// 28/02/2023.
void TestReferenceLists::arrowsStepTheDate_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("expected");

    // Given the column's own type, since Qt Test wants the data to match it exactly and a bare
    // Qt::NoModifier is an enum value. The keys are cast to int for the same reason.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("up to a shorter month")
        << s("DATE_ACTE") << s("31/01/2025") << int(Qt::Key_Up) << none << s("28/02/2025");
    QTest::newRow("up to a leap February")
        << s("DATE_ACTE") << s("31/01/2024") << int(Qt::Key_Up) << none << s("29/02/2024");
    QTest::newRow("ctrl down from 29 February")
        << s("DDN") << s("29/02/2024") << int(Qt::Key_Down)
        << Qt::KeyboardModifiers(Qt::ControlModifier) << s("28/02/2023");
    QTest::newRow("down over the year")
        << s("DATE") << s("15/01/2026") << int(Qt::Key_Down) << none << s("15/12/2025");
    QTest::newRow("ctrl up") << s("DDG") << s("10/05/2020") << int(Qt::Key_Up)
                             << Qt::KeyboardModifiers(Qt::ControlModifier) << s("10/05/2021");
    QTest::newRow("shift makes no difference")
        << s("DATE_ACTE") << s("30/04/2026") << int(Qt::Key_Up)
        << Qt::KeyboardModifiers(Qt::ShiftModifier) << s("30/05/2026");
    // Alt adds nothing to Ctrl: 30/04/2026 goes back twelve months, to 30/04/2025.
    QTest::newRow("alt with ctrl is twelve")
        << s("DATE") << s("30/04/2026") << int(Qt::Key_Down)
        << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << s("30/04/2025");
    QTest::newRow("other key") << s("DATE_ACTE") << s("30/04/2026") << int(Qt::Key_Left) << none
                               << s("30/04/2026");
    // An empty field counts from the fixed today, 12/03/2026, so one month on is 12/04/2026.
    QTest::newRow("empty steps from today")
        << s("DDN") << QString() << int(Qt::Key_Up) << none << s("12/04/2026");
}

void TestReferenceLists::arrowsStepTheDate()
{
    QFETCH(QString, field);
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, expected);
    ProgramFixture f;
    f.edit("COCHE_MATERNITE")->setText(s("X")); // shows DDG
    QVERIFY(f.showAndActivate());
    DateEdit *date = f.sheet()->dateEdit(field);
    QVERIFY(date->isVisible());
    date->setText(start);
    QScrollBar *scroll = f.window()->clientArea()->verticalScrollBar();
    // Away from the top, so a scroll in either direction would show. The bar cuts values to its
    // range, so the form must be tall enough to scroll this far.
    scroll->setValue(50);
    click(date->lineEdit());
    // The line edit inside the date field takes the keys, so it must have the focus, not the frame
    // around it.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(date->lineEdit()));
    QTest::keyClick(date->lineEdit(), Qt::Key(key), modifiers);
    QCOMPARE(date->text(), expected);
    // The arrow does not scroll the window either.
    QCOMPARE(scroll->value(), 50);
}

// Whichever of the two is double-clicked, today goes into DATE_ACTE and DATE keeps its date.
void TestReferenceLists::doubleClickPutsTodayIntoActDate_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::newRow("DATE_ACTE") << s("DATE_ACTE");
    QTest::newRow("DATE") << s("DATE");
}

void TestReferenceLists::doubleClickPutsTodayIntoActDate()
{
    QFETCH(QString, clicked);
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    DateEdit *act = f.sheet()->dateEdit(s("DATE_ACTE"));
    DateEdit *date = f.sheet()->dateEdit(s("DATE"));
    // Days past 12: read month first, they would be no dates at all.
    act->setText(s("25/01/2020"));
    date->setText(s("13/02/2020"));
    // Shows the day is read first, before the double click replaces the date.
    QCOMPARE(act->date(), QDate(2020, 1, 25));
    // Two presses through the window, as a mouse gives them; Qt makes the double click.
    QLineEdit *target = f.sheet()->dateEdit(clicked)->lineEdit();
    // Moves the simulated clock well past the double-click time, so the first press is not joined
    // to an earlier click.
    QTest::lastMouseTimestamp += 100000;
    // Sent to the window and not to the widget, so the point has to be mapped to the window's
    // coordinates.
    QTest::mouseDClick(f.window()->windowHandle(), Qt::LeftButton, {},
                       target->mapTo(f.window(), target->rect().center()));
    QCOMPARE(act->text(), s("12/03/2026"));
    QCOMPARE(date->text(), s("13/02/2020"));
}

// The start is a 2, the year's last two digits and the month: 15/03/1985 gives "2 85 03", and 2005
// and 2000 keep their zeros as 05 and 00. It goes in only when MATRICULE is empty.
void TestReferenceLists::matriculeStartsFromBirthDate_data()
{
    QTest::addColumn<QString>("birth");     // DDN's text before
    QTest::addColumn<QString>("matricule"); // MATRICULE's text before
    QTest::addColumn<QString>("gesture");   // dclick, pick <date>, type <digits>
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("ddn"); // DDN's text after

    QTest::newRow("March 85") << s("15/03/1985") << QString() << s("dclick") << s("2 85 03")
                              << s("15/03/1985");
    QTest::newRow("year 2005") << s("01/12/2005") << QString() << s("dclick") << s("2 05 12")
                               << s("01/12/2005");
    QTest::newRow("year 2000") << s("31/01/2000") << QString() << s("dclick") << s("2 00 01")
                               << s("31/01/2000");
    // Today, 12/03/2026, gives "2 26 03", but DDN itself stays empty: the date is borrowed, not
    // entered.
    QTest::newRow("no birth date: today")
        << QString() << QString() << s("dclick") << s("2 26 03") << QString();
    QTest::newRow("MATRICULE kept")
        << s("15/03/1985") << s("1 70 11") << s("dclick") << s("1 70 11") << s("15/03/1985");
    // The second double click finds MATRICULE filled and must leave it alone.
    QTest::newRow("twice") << s("15/03/1985") << QString() << s("dclick dclick") << s("2 85 03")
                           << s("15/03/1985");
    QTest::newRow("picked in the calendar")
        << s("15/03/1985") << QString() << s("pick 20/07/1999") << s("2 99 07") << s("20/07/1999");
    QTest::newRow("picked, MATRICULE kept")
        << QString() << s("2 55") << s("pick 20/07/1999") << s("2 55") << s("20/07/1999");
    // Typing a birth date fills DDN only; it is the pick in the calendar or the double click that
    // starts MATRICULE.
    QTest::newRow("typed by hand")
        << QString() << QString() << s("type 15031985") << QString() << s("15/03/1985");
}

void TestReferenceLists::matriculeStartsFromBirthDate()
{
    QFETCH(QString, birth);
    QFETCH(QString, matricule);
    QFETCH(QString, gesture);
    QFETCH(QString, expected);
    QFETCH(QString, ddn);
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    DateEdit *birthDate = f.sheet()->dateEdit(s("DDN"));
    SheetEdit *field = f.edit("MATRICULE");
    birthDate->setText(birth);
    field->setText(matricule);
    const QStringList steps = gesture.split(QLatin1Char(' '));
    for (int i = 0; i < steps.size(); ++i) {
        if (steps[i] == QLatin1String("dclick")) {
            QTest::mouseDClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        } else if (steps[i] == QLatin1String("pick")) {
            // The button opens the calendar, possibly a little later, hence the wait on the next
            // line.
            QTest::mouseClick(birthDate->button(), Qt::LeftButton);
            QTRY_VERIFY(birthDate->isCalendarOpen());
            // The ++i takes the date that follows the word, so the loop doesn't meet it as a
            // gesture.
            birthDate->calendar()->setSelectedDate(
                QDate::fromString(steps.value(++i), QStringLiteral("dd/MM/yyyy")));
            // Setting the date only moves the calendar's selection; Return confirms it and closes
            // the calendar.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(!birthDate->isCalendarOpen());
        } else if (steps[i] == QLatin1String("type")) {
            click(birthDate->lineEdit());
            // Puts the cursor at the first place of the date, so the digits fill day, month and
            // year in turn.
            QTest::keyClick(birthDate->lineEdit(), Qt::Key_Home);
            QTest::keyClicks(birthDate->lineEdit(), steps.value(++i));
        }
    }
    QCOMPARE(field->text(), expected);
    QCOMPARE(birthDate->text(), ddn);
    QVERIFY(f.dialogs->messages().isEmpty());
}

// A birth date that is no date stays as typed, marked, and is saved so: nothing is
// invented in its place (the field's date would otherwise read as today).
void TestReferenceLists::badBirthDateIsKeptAndMarked_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("marked");
    // A typed slash goes on to the next part and leaves blanks behind it: the month is "3 " and
    // the year "85  ".
    QTest::newRow("short year") << s("15/3/85") << s("15/3 /85  ") << true;
    // Digits fill from the left, so 1985 becomes day 19 and month 85 with no year.
    QTest::newRow("year alone") << s("1985") << s("19/85/    ") << true;
    // All ten places are filled, but February has no 31st, so a complete text is not enough.
    QTest::newRow("no such day") << s("31021990") << s("31/02/1990") << true;
    QTest::newRow("partly typed") << s("1503") << s("15/03/    ") << true;
    QTest::newRow("valid") << s("15031985") << s("15/03/1985") << false;
}

void TestReferenceLists::badBirthDateIsKeptAndMarked()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(bool, marked);
    // A field counts as marked when it has both signs, a tool tip and a background other than
    // white.
    const auto isMarked = [](const DateEdit *date) {
        return !date->toolTip().isEmpty() &&
               date->palette().color(QPalette::Base) != QColor(Qt::white);
    };
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    DateEdit *birthDate = f.sheet()->dateEdit(s("DDN"));
    // An empty birth date is no mistake and carries no mark.
    QVERIFY(!isMarked(birthDate));
    click(birthDate->lineEdit());
    QTest::keyClick(birthDate->lineEdit(), Qt::Key_Home);
    QTest::keyClicks(birthDate->lineEdit(), typed);
    // Leaving the field is what has the date checked; the mark is looked at after that.
    click(f.edit("NOM"));
    // The mark is the whole warning: no dialog may stop the user.
    QVERIFY(f.dialogs->messages().isEmpty());
    QCOMPARE(birthDate->text(), expected);
    QCOMPARE(isMarked(birthDate), marked);
    if (marked) {
        QCOMPARE(birthDate->toolTip(),
                 s("Date de naissance invalide : elle est gardée telle que tapée."));
        // What the user typed stays over a save and a new start, still marked.
        QVERIFY(f.close());
        // Started again on the same home, so the text has to come from what the close saved.
        f.start();
        QVERIFY(f.showAndActivate());
        // Fetched again, as the earlier pointer belongs to the run that was closed.
        birthDate = f.sheet()->dateEdit(s("DDN"));
        QCOMPARE(birthDate->text(), expected);
        QVERIFY(isMarked(birthDate));
    }
    // Corrected, the mark goes.
    birthDate->setText(s("15/03/1985"));
    // A text set by the program is checked at once, without entering or leaving the field.
    QVERIFY(!isMarked(birthDate));
    // The background must be white again, not merely lose its tool tip.
    QCOMPARE(birthDate->palette().color(QPalette::Base), QColor(Qt::white));
}

// The tests need widgets, focus and a window, so this main makes a full QApplication.
QTEST_MAIN(TestReferenceLists)
#include "tst_referencelists.moc"
