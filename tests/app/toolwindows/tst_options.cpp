/*
 * Checks the presentation window, whose controls place the form's picture, edit the stamp and its
 * list of texts, and switch the automatic paste of names. A test finds the controls by object
 * name, changes them and looks at the effect on the main window, the sheet or the files. Settings
 * are spread over three places: the program's settings file, the layout file named by FORM_INI and
 * the list in TAMPONS.TXT. They are loaded when the window is created, so tests that prepare them
 * stop and start the fixture's program before looking.
 */
#include "app/commands.h"
#include "app/mainwindow.h"
#include "app/toolwindows/ledindicator.h"
#include "app/toolwindows/optionswindow.h"
#include "core/clock.h"
#include "core/ini.h"
#include "programfixture.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Decodes as UTF-8, so that accented captions and messages compare equal whatever the locale.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Asked for at each call, so that no pointer to the window is kept across a stop() and start().
OptionsWindow *options(const ProgramFixture &f)
{
    return f.program->options();
}

// Searches all descendants for both type and object name. A missing control ends the whole run
// through qFatal(), which is why callers use the result without a null check.
template <typename T> T *control(const ProgramFixture &f, const char *name)
{
    T *found = options(f)->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

QSpinBox *spin(const ProgramFixture &f, const char *name)
{
    return control<QSpinBox>(f, name);
}

// Gives the texts in row order, so comparisons check the sorting as well as the contents.
QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Shows the presentation window and makes it the active one, so that focus moves in it.
bool showOptions(const ProgramFixture &f)
{
    options(f)->show();
    if (!QTest::qWaitForWindowExposed(options(f)))
        return false;
    // Qt gives widgets the keyboard focus only in the active window, so the focus tests depend on
    // this wait succeeding.
    options(f)->activateWindow();
    return QTest::qWaitForWindowActive(options(f));
}

// Sends the whole sequence a user's double click makes, with the first click as its own press and
// release, at the middle of the widget.
void doubleClick(QWidget *widget)
{
    const QPoint at(widget->width() / 2, widget->height() / 2);
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row, with cleanup() after it, so the program's idea of
    // today is the same on any day the tests run.
    void init() { SetTodayForTests(QDate(2026, 3, 12)); }
    void cleanup() { SetTodayForTests(QDate()); }

    void controls();
    void loadsSettingsAtCreation();
    void firstStartDefaults();
    void closeSavesAndHides();
    void closeThatCannotSaveKeepsTheWindow();
    void calibration_data();
    void calibration();
    void calibrationIsSavedWithTheLayout();
    void doubleClickResets_data();
    void doubleClickResets();
    void naturalSizeView();
    void automateTick();
    void pasteButton();
    void stampTextFollowsTheBox();
    void longStampTextKept();
    void stampListEnterExitAndChoice();
    void stampListFileRoundTrip();
    void addedStampTextsSurviveProgramEnd();
    void angleBoxTurnsTheStamp_data();
    void angleBoxTurnsTheStamp();
    void showStampBox();
    void screenOffset();
    void saveButton();
    void imageHelp();
};

void TestOptions::controls()
{
    ProgramFixture f;
    OptionsWindow *w = options(f);
    QCOMPARE(w->size(), QSize(256, 333));
    QCOMPARE(w->minimumSize(), w->maximumSize()); // not sizable
    QVERIFY(w->windowFlags() & Qt::Tool);
    QCOMPARE(control<QCheckBox>(f, "chk_INIT")->text(), s("Ré-initialiser la taille de l'Image"));
    QCOMPARE(control<QCheckBox>(f, "chk_AUTO")->text(), s("Automate"));
    QCOMPARE(control<QPushButton>(f, "JvXPButton1")->text(), s("Co&ller Nom"));
    QCOMPARE(control<QPushButton>(f, "JvXPButton1")->toolTip(), s("Coller"));
    QCOMPARE(control<QPushButton>(f, "JvXPButton1")->statusTip(),
             s("Insérer le contenu du Presse-papiers"));
    QCOMPARE(control<QCheckBox>(f, "chk_NOTE")->text(), s("Montrer"));
    // The button takes the text of the program's own exit command, so the two must change
    // together.
    QCOMPARE(control<QPushButton>(f, "JvXPButton2")->text(), f.command("FileExit1")->text());
    QCOMPARE(control<QPushButton>(f, "btn_Save")->text(), s("Enregistrer la configuration"));
    QStringList titles;
    // findChildren() follows the object tree, so this comparison also fixes the order in which the
    // boxes were added.
    for (const QGroupBox *box : w->findChildren<QGroupBox *>())
        titles.append(box->title());
    QCOMPARE(titles, QStringList({s("Déplact.Horizontal"), s("Déplact.Vertical"), s("Largeur"),
                                  s("&Hauteur"), s("Tampon"), s("Positionnement sur lécran")}));
    // No bounds that a sheet could need: negative values are taken.
    QVERIFY(spin(f, "SpinEditLeft")->minimum() < -10000);
    QVERIFY(spin(f, "SpinEdit_W")->maximum() > 100000);
    QVERIFY(w->stampList()->isHidden());
    QCOMPARE(w->stampList()->height(), 97);
    QCOMPARE(control<QLineEdit>(f, "EditNote")->palette().color(QPalette::Base),
             QColor(255, 255, 128));
}

void TestOptions::loadsSettingsAtCreation()
{
    ProgramFixture f;
    Ini_WriteInteger(s("OPTIONS"), s("X"), 120);
    Ini_WriteInteger(s("OPTIONS"), s("Y"), 80);
    Ini_WriteBool(s("OPTIONS"), s("AUTO"), true);
    // IMAGE and NOTE belong to the layout file, passed as the last argument. OPTIONS, written
    // without one, goes to the program's settings.
    const QString layout = f.window()->paths().FORM_INI;
    Ini_WriteInteger(s("IMAGE"), s("X"), 7, layout);
    Ini_WriteInteger(s("IMAGE"), s("Y"), -3, layout);
    Ini_WriteInteger(s("IMAGE"), s("W"), 760, layout);
    Ini_WriteInteger(s("IMAGE"), s("H"), 1090, layout);
    Ini_WriteString(s("NOTE"), s("TEXTE"), s("Carte vitale perdue"), layout);
    // Written out of order on purpose: the list is expected sorted.
    f.home.write(s("TAMPONS.TXT"), "duplicata\r\nALD\r\nCarte vitale perdue\r\n");
    f.stop();
    f.start();

    OptionsWindow *w = options(f);
    QCOMPARE(w->pos(), QPoint(120, 80));
    QVERIFY(control<QCheckBox>(f, "chk_AUTO")->isChecked());
    // Loading AUTO does more than tick the box: it also starts the main window's timer, at one
    // tick a second.
    QVERIFY(f.window()->automateTimer()->isActive());
    QCOMPARE(f.window()->automateTimer()->interval(), 1000);
    QCOMPARE(spin(f, "SpinEditLeft")->value(), 7);
    QCOMPARE(spin(f, "SpinEditTOP")->value(), -3);
    QCOMPARE(spin(f, "SpinEdit_W")->value(), 760);
    QCOMPARE(spin(f, "SpinEdit_H")->value(), 1090);
    // The four stored values reach the panel as well as the boxes: X 7, Y -3, W 760, H 1090.
    QCOMPARE(f.window()->imagePanel()->geometry(), QRect(7, -3, 760, 1090));
    QCOMPARE(control<QLineEdit>(f, "EditNote")->text(), s("Carte vitale perdue"));
    QCOMPARE(f.sheet()->note()->text(), s("Carte vitale perdue"));
    QCOMPARE(entries(w->stampList()),
             QStringList({s("ALD"), s("Carte vitale perdue"), s("duplicata")}));
}

void TestOptions::firstStartDefaults()
{
    ProgramFixture f;
    QCOMPARE(options(f)->pos(), QPoint(0, 0));
    QVERIFY(!control<QCheckBox>(f, "chk_AUTO")->isChecked());
    QVERIFY(!f.window()->automateTimer()->isActive());
    QCOMPARE(options(f)->stampList()->count(), 0);
    QCOMPARE(spin(f, "SpinEdit_NOTE")->value(), 0);
    QCOMPARE(spin(f, "SpinEdit_Screen")->value(), 0);
    // Compared with the stamp and not with a fixed text: what matters is that box and stamp start
    // out equal.
    QCOMPARE(control<QLineEdit>(f, "EditNote")->text(), f.sheet()->note()->text());
}

void TestOptions::closeSavesAndHides()
{
    ProgramFixture f;
    // Makes sure that the file found after the close was made by the close.
    QVERIFY(!QFile::exists(f.home.file(s("TAMPONS.TXT"))));
    options(f)->show();
    options(f)->move(140, 90);
    control<QCheckBox>(f, "chk_AUTO")->setChecked(true);
    QVERIFY(options(f)->close());
    QVERIFY(options(f)->isHidden());
    // The default of -1 differs from the expected value, so a key that was not written fails the
    // check.
    QCOMPARE(Ini_ReadInteger(s("OPTIONS"), s("X"), -1), 140);
    QCOMPARE(Ini_ReadInteger(s("OPTIONS"), s("Y"), -1), 90);
    QVERIFY(Ini_ReadBool(s("OPTIONS"), s("AUTO"), false));
    // An empty list still makes the file.
    QVERIFY(QFile::exists(f.home.file(s("TAMPONS.TXT"))));
    QCOMPARE(f.home.read(s("TAMPONS.TXT")), QByteArray());

    // Automate is on again at the next start, its timer running.
    f.stop();
    f.start();
    QVERIFY(control<QCheckBox>(f, "chk_AUTO")->isChecked());
    QVERIFY(f.window()->automateTimer()->isActive());
}

void TestOptions::closeThatCannotSaveKeepsTheWindow()
{
    ProgramFixture f;
    // A folder where the list file should be: it cannot be written.
    QVERIFY(QDir(f.home.path()).mkdir(s("TAMPONS.TXT")));
    options(f)->show();
    // close() returns false when the window refuses it. The failed save shows one message naming
    // the file, and the window stays open.
    QVERIFY(!options(f)->close());
    QVERIFY(options(f)->isVisible());
    QCOMPARE(f.dialogs->messages().size(), 1);
    QVERIFY(f.dialogs->messages().constFirst().contains(s("TAMPONS.TXT")));
}

// Each expected rectangle is the starting one, at 0, -10 and 772 by 1110, with the one value under
// test replaced.
void TestOptions::calibration_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("panel");
    QTest::newRow("left") << s("SpinEditLeft") << 12 << QRect(12, -10, 772, 1110);
    QTest::newRow("left negative") << s("SpinEditLeft") << -25 << QRect(-25, -10, 772, 1110);
    QTest::newRow("top") << s("SpinEditTOP") << -5 << QRect(0, -5, 772, 1110);
    QTest::newRow("width") << s("SpinEdit_W") << 700 << QRect(0, -10, 700, 1110);
    QTest::newRow("height") << s("SpinEdit_H") << 1000 << QRect(0, -10, 772, 1000);
}

void TestOptions::calibration()
{
    QFETCH(QString, box);
    QFETCH(int, value);
    QFETCH(QRect, panel);
    ProgramFixture f;
    f.window()->show(); // the panel lays its picture out once shown
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));
    ImagePanel *image = f.window()->imagePanel();
    QWidget *content = f.window()->clientArea()->widget();
    // Taken before the change, in the scrolled content's coordinates, while nameInPanel is
    // relative to the panel. Moving the panel must shift the first and leave the second alone: for
    // the row "left", x goes from 0 to 12 and y stays at -10, so the field moves by 12, 0.
    const QPoint name = f.edit("NOM")->mapTo(content, QPoint(0, 0));
    const QPoint nameInPanel = f.edit("NOM")->pos();

    options(f)->findChild<QSpinBox *>(box)->setValue(value);
    QCOMPARE(image->geometry(), panel);
    // The fields ride with the panel; the picture fills it.
    QCOMPARE(f.edit("NOM")->mapTo(content, QPoint(0, 0)), name + panel.topLeft() - QPoint(0, -10));
    QCOMPARE(f.edit("NOM")->pos(), nameInPanel);
    // In the panel's own coordinates the picture starts at 0, 0 whatever the panel's offset, and
    // takes its whole size.
    QCOMPARE(image->image()->geometry(), QRect(QPoint(0, 0), panel.size()));
}

void TestOptions::calibrationIsSavedWithTheLayout()
{
    ProgramFixture f;
    spin(f, "SpinEditLeft")->setValue(4);
    spin(f, "SpinEditTOP")->setValue(-5);
    spin(f, "SpinEdit_W")->setValue(780);
    spin(f, "SpinEdit_H")->setValue(1120);
    // The boxes move the panel at once; this command writes the result to the layout file.
    f.window()->INI_SAVEExecute();
    const QString layout = f.window()->paths().FORM_INI;
    QCOMPARE(Ini_ReadInteger(s("IMAGE"), s("X"), 0, layout), 4);
    QCOMPARE(Ini_ReadInteger(s("IMAGE"), s("Y"), 0, layout), -5);
    QCOMPARE(Ini_ReadInteger(s("IMAGE"), s("W"), 0, layout), 780);
    QCOMPARE(Ini_ReadInteger(s("IMAGE"), s("H"), 0, layout), 1120);

    f.stop();
    f.start();
    // The restart proves that the keys written are the ones read, for the panel and for the box.
    QCOMPARE(f.window()->imagePanel()->geometry(), QRect(4, -5, 780, 1120));
    QCOMPARE(spin(f, "SpinEdit_W")->value(), 780);
}

void TestOptions::doubleClickResets_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("reset");
    QTest::newRow("left") << s("SpinEditLeft") << 0;
    QTest::newRow("top") << s("SpinEditTOP") << 0;
    // The reset width is a value of its own: the panel starts 772 wide but returns to 775.
    // Likewise the top resets to 0 although it starts at -10.
    QTest::newRow("width") << s("SpinEdit_W") << 775;
    QTest::newRow("height") << s("SpinEdit_H") << 1110;
    QTest::newRow("screen") << s("SpinEdit_Screen") << 0;
}

void TestOptions::doubleClickResets()
{
    QFETCH(QString, box);
    QFETCH(int, reset);
    ProgramFixture f;
    QVERIFY(showOptions(f));
    QSpinBox *spinBox = options(f)->findChild<QSpinBox *>(box);
    // Differs from each reset value, so a double click that did nothing would be noticed.
    spinBox->setValue(33);
    // The spin box's inner line edit covers its text and receives the mouse events there, so that
    // is where the double click goes.
    doubleClick(spinBox->findChild<QLineEdit *>());
    QCOMPARE(spinBox->value(), reset);
    const QRect panel = f.window()->imagePanel()->geometry();
    if (box == s("SpinEdit_W"))
        QCOMPARE(panel.width(), 775); // applied at once
    else if (box == s("SpinEdit_H"))
        QCOMPARE(panel.height(), 1110);
    else if (box == s("SpinEditLeft"))
        QCOMPARE(panel.x(), 0);
    else if (box == s("SpinEditTOP"))
        QCOMPARE(panel.y(), 0);
    else
        QCOMPARE(f.window()->y(), 0);
}

void TestOptions::naturalSizeView()
{
    ProgramFixture f;
    f.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));
    ImagePanel *panel = f.window()->imagePanel();
    FormImage *image = panel->image();
    const QSize own = image->picture().size();
    // If the two sizes were equal, the centred and the stretched picture would look alike and the
    // checks below would prove nothing.
    QVERIFY(own != panel->size());
    // Worked out anew at each call, from the panel's size at that moment. A picture larger than
    // the panel gets a negative offset: 800 wide in a panel of 700 gives -50.
    const auto centred = [&] {
        return QRect(
            QPoint((panel->width() - own.width()) / 2, (panel->height() - own.height()) / 2), own);
    };

    control<QCheckBox>(f, "chk_INIT")->setChecked(true);
    QCOMPARE(image->geometry(), centred());
    // It stays at its own size when the panel changes.
    spin(f, "SpinEdit_W")->setValue(700);
    QCOMPARE(image->geometry(), centred());

    // Passing over the save button stretches it again.
    QPushButton *save = control<QPushButton>(f, "btn_Save");
    // Built by hand with no button pressed, as when the pointer merely passes over, so nothing is
    // saved by a click.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), save->mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(save, &move);
    QVERIFY(!control<QCheckBox>(f, "chk_INIT")->isChecked());
    QCOMPARE(image->geometry(), panel->rect());
    // The width is still the 700 set above, so the stretched picture is expected at 700 by 900.
    spin(f, "SpinEdit_H")->setValue(900);
    QCOMPARE(image->geometry(), QRect(0, 0, 700, 900));
}

void TestOptions::automateTick()
{
    ProgramFixture f;
    QTimer *timer = f.window()->automateTimer();
    LedIndicator *led = control<LedIndicator>(f, "JvLED1");
    // A click on the lamp ticks Automate, which runs the timer.
    QTest::mouseClick(led, Qt::LeftButton);
    QVERIFY(control<QCheckBox>(f, "chk_AUTO")->isChecked());
    QVERIFY(timer->isActive());

    QGuiApplication::clipboard()->setText(s("dupont marie"));
    f.edit("NOM")->clear();
    // Remembered so that the ticks can be compared with it: the lamp changes state at each one,
    // whether or not a name is pasted.
    const bool lit = led->status();
    // Called directly, so that the checks need not wait a second for the timer.
    options(f)->automateTick();
    // The pasted name is put in capitals by the field.
    QCOMPARE(f.edit("NOM")->text(), s("DUPONT MARIE"));
    QCOMPARE(led->status(), !lit);

    // A name in the field is left alone; the lamp blinks on.
    QGuiApplication::clipboard()->setText(s("martin"));
    options(f)->automateTick();
    QCOMPARE(f.edit("NOM")->text(), s("DUPONT MARIE"));
    QCOMPARE(led->status(), lit);

    // Only text is pasted.
    f.edit("NOM")->clear();
    // The clipboard takes ownership of this object, so the test must not delete it.
    auto *picture = new QMimeData;
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(picture);
    options(f)->automateTick();
    QCOMPARE(f.edit("NOM")->text(), QString());

    // The timer's own tick does the same (made quick here).
    QGuiApplication::clipboard()->setText(s("durand"));
    timer->setInterval(1);
    // Runs the event loop until the name appears, which gives the timer the chance to fire.
    QTRY_COMPARE(f.edit("NOM")->text(), s("DURAND"));

    // The lamp works as a switch: a second click unticks Automate and stops the timer.
    QTest::mouseClick(led, Qt::LeftButton);
    QVERIFY(!control<QCheckBox>(f, "chk_AUTO")->isChecked());
    QVERIFY(!timer->isActive());
}

void TestOptions::pasteButton()
{
    ProgramFixture f;
    SheetEdit *name = f.edit("NOM");
    name->setText(s("MARTIN"));
    // Selects MAR. The paste replaces just the selection and is upper-cased, so MARTIN with du
    // becomes DUTIN.
    name->setSelection(0, 3);
    QGuiApplication::clipboard()->setText(s("du"));
    QTest::mouseClick(control<QPushButton>(f, "JvXPButton1"), Qt::LeftButton);
    QCOMPARE(name->text(), s("DUTIN"));
}

void TestOptions::stampTextFollowsTheBox()
{
    ProgramFixture f;
    QVERIFY(showOptions(f));
    QLineEdit *text = control<QLineEdit>(f, "EditNote");
    text->clear();
    QTest::keyClicks(text, s("Vu"));
    // Read while the focus is still in the box: the stamp follows the typing and does not wait for
    // the box to be left.
    QCOMPARE(f.sheet()->note()->text(), s("Vu"));
}

void TestOptions::longStampTextKept()
{
    // Longer than a line edit holds: the box shows what it can, the stamp keeps it all, and
    // so does the layout file at the close.
    const QString text(40000, QLatin1Char('A'));
    ProgramFixture f;
    const QString layout = f.window()->paths().FORM_INI;
    Ini_WriteString(s("NOTE"), s("TEXTE"), text, layout);
    f.stop();
    f.start();
    QVERIFY(showOptions(f));
    // 32767 is the default maximum length of a QLineEdit; the rest of the 40000 characters live
    // only in the stamp.
    QCOMPARE(control<QLineEdit>(f, "EditNote")->text().size(), 32767);
    QCOMPARE(f.sheet()->note()->text(), text);
    f.stop();
    QCOMPARE(Ini_ReadString(s("NOTE"), s("TEXTE"), QString(), layout), text);
}

void TestOptions::stampListEnterExitAndChoice()
{
    ProgramFixture f;
    f.home.write(s("TAMPONS.TXT"), "DUPLICATA\r\nCarte vitale perdue\r\n");
    f.stop();
    f.start();
    QVERIFY(showOptions(f));
    QLineEdit *text = control<QLineEdit>(f, "EditNote");
    QListWidget *list = options(f)->stampList();
    QCheckBox *other = control<QCheckBox>(f, "chk_AUTO");

    // The focus is first moved elsewhere because setFocus() on a widget that already has it sends
    // no focus event, and the list opens on that event.
    other->setFocus(Qt::TabFocusReason);
    text->setFocus(Qt::TabFocusReason);
    QVERIFY(list->isVisible());
    // Under the text box, as wide as it.
    const QPoint box = text->mapTo(options(f), QPoint(0, 0));
    // The list is offset by 2 pixels to the right of the box's left edge and 2 below its bottom.
    QCOMPARE(list->geometry(), QRect(box.x() + 2, box.y() + text->height() + 2, text->width(), 97));

    // Leaving with a new text adds it in its place and says so.
    text->setText(s("Bilan"));
    // Leaving the box adds the text but does not hide the list, which is why the next entry finds
    // it showing and hides it.
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.dialogs->messages(), QStringList({s("\"Bilan\" ajouté à la liste")}));
    QCOMPARE(entries(list), QStringList({s("Bilan"), s("Carte vitale perdue"), s("DUPLICATA")}));

    // Entering again while the list shows hides it.
    f.dialogs->clear();
    text->setFocus(Qt::TabFocusReason);
    QVERIFY(list->isHidden());
    // The same text in other letters adds nothing and says nothing.
    text->setText(s("bilan"));
    other->setFocus(Qt::TabFocusReason);
    QVERIFY(f.dialogs->messages().isEmpty());
    QCOMPARE(list->count(), 3);

    // Coming back from another window is no entry.
    text->setFocus(Qt::TabFocusReason);
    QVERIFY(list->isVisible());
    // The focus leaves and returns with the window's activation. If that counted as an exit and a
    // new entry, the list would toggle and be hidden at the end.
    f.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    options(f)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(options(f)));
    QVERIFY(list->isVisible());

    // Choosing an entry fills the box and the stamp and hides the list.
    const QRect entry = list->visualItemRect(list->item(1));
    // Row 1 is "Carte vitale perdue", since Bilan was inserted before it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    QCOMPARE(text->text(), s("Carte vitale perdue"));
    QCOMPARE(f.sheet()->note()->text(), s("Carte vitale perdue"));
    QVERIFY(list->isHidden());
    // Hiding the list must leave the user in the text box, ready to go on typing.
    QVERIFY(text->hasFocus());
}

void TestOptions::stampListFileRoundTrip()
{
    ProgramFixture f;
    // UTF-8 with its mark, CR alone, LF alone, an empty line and a duplicate.
    f.home.write(s("TAMPONS.TXT"), "\xEF\xBB\xBFz\xC3\xA9ro\rb\nA\r\n\r\nb\r\n");
    f.stop();
    f.start();
    QListWidget *list = options(f)->stampList();
    // The five lines are zéro, b, A, an empty one and b. Loading sorts them but drops neither the
    // duplicate nor the empty line.
    QCOMPARE(entries(list), QStringList({QString(), s("A"), s("b"), s("b"), s("zéro")}));
    QLineEdit *text = control<QLineEdit>(f, "EditNote");
    // Matches the A already listed, as case is ignored when a text is added, so the list stays as
    // it is. The C further down is new and goes in after the two b.
    text->setText(s("a"));
    options(f)->EditNoteExit();
    text->setText(s("C"));
    options(f)->EditNoteExit();
    QVERIFY(options(f)->close());
    // The UTF-8 mark is kept, the mixed line ends become CR LF, and the empty entry comes first as
    // a bare CR LF.
    QCOMPARE(f.home.read(s("TAMPONS.TXT")),
             QByteArray("\xEF\xBB\xBF\r\nA\r\nb\r\nb\r\nC\r\nz\xC3\xA9ro\r\n"));
}

void TestOptions::addedStampTextsSurviveProgramEnd()
{
    ProgramFixture f;
    f.home.write(s("TAMPONS.TXT"), "ALD\r\n");
    f.stop();
    f.start();
    // Edited by hand while the program runs: an unchanged list does not undo it.
    f.home.write(s("TAMPONS.TXT"), "ALD\r\nNouveau\r\n");
    QVERIFY(f.close());
    QCOMPARE(f.home.read(s("TAMPONS.TXT")), QByteArray("ALD\r\nNouveau\r\n"));

    // This run loads the hand-made entry and then adds one of its own. A changed list is written
    // at the program's end, so the file holds both.
    f.start();
    control<QLineEdit>(f, "EditNote")->setText(s("Bilan"));
    options(f)->EditNoteExit();
    QVERIFY(f.close()); // the presentation window was never closed
    QCOMPARE(f.home.read(s("TAMPONS.TXT")), QByteArray("ALD\r\nBilan\r\nNouveau\r\n"));
}

void TestOptions::angleBoxTurnsTheStamp_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("angle");
    QTest::newRow("45") << 45 << 45;
    // A negative value is stored as the same turn within a full circle: -30 + 360 = 330.
    QTest::newRow("-30") << -30 << 330;
    QTest::newRow("270") << 270 << 270;
}

void TestOptions::angleBoxTurnsTheStamp()
{
    QFETCH(int, value);
    QFETCH(int, angle);
    ProgramFixture f;
    spin(f, "SpinEdit_NOTE")->setValue(value);
    QCOMPARE(f.sheet()->note()->angle(), angle);
}

void TestOptions::showStampBox()
{
    ProgramFixture f;
    StampLabel *note = f.sheet()->note();
    QCheckBox *show = control<QCheckBox>(f, "chk_NOTE");
    const QString boxText = control<QLineEdit>(f, "EditNote")->text();
    // A text and a state unlike those the tick sets, so that each change made by the click can be
    // seen.
    note->setText(s("Vu"));
    note->hide();
    QVERIFY(!f.window()->commands()->isChecked(Command::mnu_Note_Show));

    QTest::mouseClick(show, Qt::LeftButton);
    QVERIFY(show->isChecked());
    QVERIFY(!note->isHidden());
    // Ticking the box sets the stamp up afresh, with its standard text and an angle of 10, and
    // replaces the Vu it held. The angle box follows; the text box does not.
    QCOMPARE(note->text(), s("DUPLICATA"));
    QCOMPARE(note->angle(), 10);
    QCOMPARE(spin(f, "SpinEdit_NOTE")->value(), 10);
    QCOMPARE(show->text(), s("Cacher le Tampon"));
    QVERIFY(f.window()->commands()->isChecked(Command::mnu_Note_Show));
    QCOMPARE(control<QLineEdit>(f, "EditNote")->text(), boxText); // the box keeps its text

    note->setAngle(45); // turned by the menu: the box still holds 10
    QTest::mouseClick(show, Qt::LeftButton);
    QVERIFY(note->isHidden());
    QCOMPARE(show->text(), s("Montrer le Tampon"));
    // Hiding must not apply the angle box again, or the 45 set elsewhere would fall back to 10.
    QCOMPARE(note->angle(), 45);
    // Unticking hides the stamp but leaves the menu command checked.
    QVERIFY(f.window()->commands()->isChecked(Command::mnu_Note_Show));
}

void TestOptions::screenOffset()
{
    ProgramFixture f;
    const int left = f.window()->x();
    spin(f, "SpinEdit_Screen")->setValue(-50);
    // One step is six pixels, so -50 gives -300 and 3 gives 18. The offset counts from the top of
    // the screen, not from the window's present place, and x is left alone.
    QCOMPARE(f.window()->pos(), QPoint(left, -300));
    spin(f, "SpinEdit_Screen")->setValue(3);
    QCOMPARE(f.window()->y(), 18);
}

void TestOptions::saveButton()
{
    ProgramFixture f;
    // The changes that follow touch all three stores: the picture's place and the stamp text in
    // the layout file, Automate and the window's place in the settings, and the new text in
    // TAMPONS.TXT. One click must save them all.
    spin(f, "SpinEditLeft")->setValue(9);
    control<QCheckBox>(f, "chk_AUTO")->setChecked(true);
    control<QLineEdit>(f, "EditNote")->setText(s("Bilan"));
    options(f)->EditNoteExit();
    options(f)->move(30, 40);
    QTest::mouseClick(control<QPushButton>(f, "btn_Save"), Qt::LeftButton);

    QCOMPARE(Ini_ReadInteger(s("IMAGE"), s("X"), 0, f.window()->paths().FORM_INI), 9);
    QCOMPARE(Ini_ReadString(s("NOTE"), s("TEXTE"), QString(), f.window()->paths().FORM_INI),
             s("Bilan"));
    QVERIFY(Ini_ReadBool(s("OPTIONS"), s("AUTO"), false));
    QCOMPARE(Ini_ReadInteger(s("OPTIONS"), s("X"), 0), 30);
    QCOMPARE(Ini_ReadInteger(s("OPTIONS"), s("Y"), 0), 40);
    QCOMPARE(f.home.read(s("TAMPONS.TXT")), QByteArray("Bilan\r\n"));
    QVERIFY(options(f)->isHidden()); // saving does not show or hide the window
}

void TestOptions::imageHelp()
{
    ProgramFixture f;
    // Looked up as a plain QWidget, because the test needs nothing of the panel's own class beyond
    // its name and children.
    auto *image = control<QWidget>(f, "JvCaptionPanel2");
    QToolButton *help = image->findChild<QToolButton *>(s("HelpButton"));
    QVERIFY(help);
    QTest::mouseClick(help, Qt::LeftButton);
    // The message separates its lines with CR alone, and the comparison is exact, trailing spaces
    // included.
    QCOMPARE(f.dialogs->messages(),
             QStringList({s("L'image du formulaire doit être\r\r-Une image JPG\r\r"
                            "-Au Format A4 soit (Paramétrage \"XNVIEW\"): \r\r"
                            "->Taille écran : 794 * 1101\r->Taille Impression : 21 * 29;7 cm\r"
                            "->Unités : 96")}));
    // The other panels carry no button.
    QCOMPARE(options(f)->findChildren<QToolButton *>(s("HelpButton")).size(), 1);
}

// Supplies main() with the application object that the widgets need. The moc output follows
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
