/*
 * Drives the program's window through its named menu actions and checks what the sheet shows
 * afterwards: the stamp's visibility, angle, text and font, then the fonts, frames and hiding of
 * the fields around it. Every test builds its own ProgramFixture, triggers actions found by object
 * name, and reads the result from the widgets or from FORM_INI. Dialog answers are queued in
 * f.dialogs before the trigger, because the dialog is answered while the trigger runs. Tests that
 * depend on stored settings write FORM_INI first and call f.start() after it.
 */
#include "app/commands.h"
#include "app/decorations/stampcommands.h"
#include "app/mainwindow.h"
#include "core/clock.h"
#include "core/ini.h"
#include "programfixture.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

StampCommands *stamp(const ProgramFixture &f)
{
    // The tests dereference the result at once, so a StampCommands has to exist somewhere below
    // the window; findChild() searches at every depth.
    return f.window()->findChild<StampCommands *>();
}

QAction *entry(const ProgramFixture &f, const QString &name)
{
    // Matches the exact object name, capitals included, and gives null when no action has it.
    return f.window()->findChild<QAction *>(name);
}

// A menu's entries by name, separators as "-", submenus with their entries in brackets.
QStringList layoutOf(const QMenu *menu)
{
    QStringList names;
    // Follows the order of the menu, so a comparison checks position as well as presence. A
    // submenu X holding A, a separator and B becomes the single string "X[A - B]".
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator()) {
            names.append(s("-"));
        } else if (a->menu()) {
            names.append(a->objectName() + s("[") + layoutOf(a->menu()).join(QLatin1Char(' ')) +
                         s("]"));
        } else {
            names.append(a->objectName());
        }
    }
    return names;
}

// What the window system sends for a double click.
void doubleClick(QWidget *widget)
{
    const QPoint at(widget->width() / 2, widget->height() / 2);
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    // The second press of a double click arrives as a double-click event, not as another press.
    // The widget therefore gets press, release, double click, release, and code that reacts to
    // plain presses sees just one.
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

QFont chosenFont()
{
    // Italic and underline are on so that code copying just the family and size would fail the
    // comparisons in stampFont and fieldFont.
    QFont font(s("DejaVu Serif"));
    font.setPointSize(20);
    font.setItalic(true);
    font.setUnderline(true);
    font.setBold(false);
    return font;
}

} // namespace

class TestStamp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row, so the day is fixed before the fixture builds the
    // window.
    void init() { SetTodayForTests(QDate(2026, 3, 12)); }
    // Runs even after a failed check, so the fixed day does not outlive its row; the null QDate
    // replaces it.
    void cleanup() { SetTodayForTests(QDate()); }

    void stampMenu();
    void visibility_data();
    void visibility();
    void angle_data();
    void angle();
    void orientationEntries_data();
    void orientationEntries();
    void presetTexts_data();
    void presetTexts();
    void freeText_data();
    void freeText();
    void stampFont();
    void fieldFont_data();
    void fieldFont();
    void frames();
    void threeDLeavesTheDates();
    void textOnlyAndHiding();
    void orienteStartRule_data();
    void orienteStartRule();
};

void TestStamp::stampMenu()
{
    ProgramFixture f;
    QMenu *menu = stamp(f)->menu();
    QCOMPARE(menu->objectName(), s("PopupMenu_note"));
    // The submenus are flattened into one string each, so this one comparison covers order,
    // separators and nesting.
    QCOMPARE(layoutOf(menu),
             (QStringList{s("CAcher1"), s("-"), s("Police1"),
                          s("Orientation1[N01 N101 N201 N301 N451 N601 N901 N1801 N2701]"), s("-"),
                          s("exte2[DUPLICATA1 - Cartevitaleperdue1 Cartevitaleoublie1 "
                            "Cartevitaleencoursdefabrication1 - exte1]")}));
    QCOMPARE(menu->defaultAction(), entry(f, s("CAcher1")));
    QVERIFY(entry(f, s("CAcher1"))->isCheckable());
    QVERIFY(entry(f, s("CAcher1"))->font().bold());
    QCOMPARE(entry(f, s("Orientation1"))->menu()->defaultAction(), entry(f, s("N01")));
    QCOMPARE(entry(f, s("N1801"))->text(), s("180° (Tête Bêche)"));
    QCOMPARE(entry(f, s("exte1"))->text(), s("&Texte libre ..."));
    QCOMPARE(f.sheet()->note()->contextMenuPolicy(), Qt::CustomContextMenu);
    // The name is passed as the failure message, as the line number alone would not tell which
    // entry of the loop is disabled.
    for (const char *name : {"mnu_POLICE", "mnu_Border", "mnu_3D", "mnu_CacheImage",
                             "mnu_Note_Show", "mnu_Oriente_Show", "Hide_NAME", "Hide_DATES"})
        QVERIFY2(f.command(name)->isEnabled(), name);
}

void TestStamp::visibility_data()
{
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<QStringList>("commands"); // "dblclick" for a double click on the stamp
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("tampon");        // tick of "Tampon"
    QTest::addColumn<bool>("montrerTampon"); // tick of "Montrer Tampon"

    // The two ticks start out different: the stamp is shown with Tampon unticked and Montrer
    // Tampon ticked. That is why the first Tampon only adds its tick and leaves the stamp shown,
    // and the second hides it.
    QTest::newRow("start") << true << QStringList() << true << false << true;
    QTest::newRow("Cacher") << true << QStringList{s("CAcher1")} << false << false << false;
    // CAcher1 clears both ticks, here even the Tampon tick set just before it.
    QTest::newRow("Cacher after Tampon")
        << true << QStringList{s("mnu_Note_Show"), s("CAcher1")} << false << false << false;
    QTest::newRow("double click") << true << QStringList{s("dblclick")} << false << false << false;
    // A double click hides the stamp and clears Montrer Tampon but leaves Tampon ticked, which is
    // where it differs from CAcher1.
    QTest::newRow("double click keeps Tampon")
        << true << QStringList{s("mnu_Note_Show"), s("dblclick")} << false << true << false;
    QTest::newRow("Tampon once keeps it shown")
        << true << QStringList{s("mnu_Note_Show")} << true << true << true;
    // Tampon does not touch the other tick, so Montrer Tampon stays ticked here although the stamp
    // is hidden.
    QTest::newRow("Tampon twice hides it")
        << true << QStringList{s("mnu_Note_Show"), s("mnu_Note_Show")} << false << false << true;
    QTest::newRow("Tampon shows a hidden stamp")
        << false << QStringList{s("mnu_Note_Show")} << true << true << true;
    QTest::newRow("Montrer Tampon once hides it")
        << true << QStringList{s("mnuPoP_ShowTampon")} << false << false << false;
    // The double click has cleared Montrer Tampon, so triggering it ticks it again and the stamp
    // comes back.
    QTest::newRow("Montrer Tampon after a double click")
        << true << QStringList{s("dblclick"), s("mnuPoP_ShowTampon")} << true << false << true;
}

void TestStamp::visibility()
{
    QFETCH(bool, shownBefore);
    QFETCH(QStringList, commands);
    QFETCH(bool, shown);
    QFETCH(bool, tampon);
    QFETCH(bool, montrerTampon);
    ProgramFixture f;
    // Must come before start(), which is what makes the stored value take effect on the stamp.
    Ini_WriteBool(s("NOTE"), s("VISIBLE"), shownBefore, f.window()->paths().FORM_INI);
    f.start();
    StampLabel *note = f.sheet()->note();
    // Checks the starting state, so a wrong start is not blamed on the commands. isHidden() reads
    // the widget's own hidden state, whereas isVisible() would also be false whenever the window
    // is not on screen.
    QCOMPARE(!note->isHidden(), shownBefore);
    for (const QString &command : commands) {
        if (command == QLatin1String("dblclick"))
            doubleClick(note);
        else
            entry(f, command)->trigger();
    }
    QCOMPARE(!note->isHidden(), shown);
    QCOMPARE(f.window()->commands()->isChecked(Command::mnu_Note_Show), tampon);
    QCOMPARE(entry(f, s("mnuPoP_ShowTampon"))->isChecked(), montrerTampon);
}

void TestStamp::angle_data()
{
    QTest::addColumn<int>("degrees");
    QTest::addColumn<int>("angle");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("45") << 45 << 45;
    // Angles are brought into 0 to 359: -30 + 360 = 330 and 400 - 360 = 40, while a full turn
    // either way gives 0. A plain remainder would leave -30 negative.
    QTest::newRow("-30") << -30 << 330;
    QTest::newRow("-360") << -360 << 0;
    QTest::newRow("359") << 359 << 359;
    QTest::newRow("360") << 360 << 0;
    QTest::newRow("400") << 400 << 40;
}

void TestStamp::angle()
{
    QFETCH(int, degrees);
    QFETCH(int, angle);
    ProgramFixture f;
    StampLabel *note = f.sheet()->note();
    note->setText(s("DUPLICATA"));
    // Called directly because the menu offers nine fixed angles from 0 to 270, with none negative
    // or beyond a full turn.
    stamp(f)->SetStampAngle(degrees);
    QCOMPARE(note->angle(), angle);
    // Sized again to the turned text.
    QCOMPARE(note->size(), note->stampSize());
    f.window()->INI_SAVEExecute();
    // The file must hold the normalised angle, 330 for -30. No row expects the fallback -1, so a
    // missing key fails in every row.
    QCOMPARE(Ini_ReadInteger(s("NOTE"), s("ANGLE"), -1, f.window()->paths().FORM_INI), angle);
}

void TestStamp::orientationEntries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("angle");
    // N01 has no row of its own, since the test triggers it at the end of each row to turn the
    // stamp back.
    QTest::newRow("N101") << s("N101") << 10;
    QTest::newRow("N201") << s("N201") << 20;
    QTest::newRow("N301") << s("N301") << 30;
    QTest::newRow("N451") << s("N451") << 45;
    QTest::newRow("N601") << s("N601") << 60;
    QTest::newRow("N901") << s("N901") << 90;
    QTest::newRow("N1801") << s("N1801") << 180;
    QTest::newRow("N2701") << s("N2701") << 270;
}

void TestStamp::orientationEntries()
{
    QFETCH(QString, name);
    QFETCH(int, angle);
    ProgramFixture f;
    StampLabel *note = f.sheet()->note();
    note->setText(s("Carte vitale perdue"));
    // Taken after the text is set, because the stamp's size depends on its text, and before any
    // turn.
    const QSize flat = note->size();
    entry(f, name)->trigger();
    QCOMPARE(note->angle(), angle);
    // A quarter turn swaps the sides of the box exactly: a flat 120 x 20 becomes 20 x 120.
    if (angle == 90 || angle == 270)
        QCOMPARE(note->size(), flat.transposed());
    // "Horizontal" brings it back.
    entry(f, s("N01"))->trigger();
    QCOMPARE(note->angle(), 0);
    QCOMPARE(note->size(), flat);
}

void TestStamp::presetTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption"); // empty: as the menu was built
    QTest::addColumn<QString>("text");
    QTest::newRow("DUPLICATA") << s("DUPLICATA1") << QString() << s("DUPLICATA");
    QTest::newRow("perdue") << s("Cartevitaleperdue1") << QString() << s("Carte vitale perdue");
    QTest::newRow("oubliée") << s("Cartevitaleoublie1") << QString() << s("Carte vitale oubliée");
    QTest::newRow("fabrication") << s("Cartevitaleencoursdefabrication1") << QString()
                                 << s("Carte vitale en cours de fabrication");
    // Shows that the text is taken from the entry's caption when it is triggered, not from a fixed
    // list, and that every "&" is dropped, not just the first.
    QTest::newRow("caption of the moment")
        << s("Cartevitaleoublie1") << s("&Carte &vitale oubliée") << s("Carte vitale oubliée");
}

void TestStamp::presetTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    ProgramFixture f;
    if (!caption.isEmpty())
        entry(f, name)->setText(caption);
    entry(f, name)->trigger();
    QCOMPARE(f.sheet()->note()->text(), text);
}

void TestStamp::freeText_data()
{
    QTest::addColumn<std::optional<QString>>("answer"); // none: cancelled
    QTest::addColumn<QString>("text");
    QTest::newRow("typed") << std::optional<QString>(s("Urgence")) << s("Urgence");
    // Cancelling is not without effect: the stamp gets DUPLICATA whatever it carried before. An
    // accepted empty answer is kept as it is and clears the stamp.
    QTest::newRow("cancelled") << std::optional<QString>() << s("DUPLICATA");
    QTest::newRow("empty") << std::optional<QString>(QString()) << QString();
}

void TestStamp::freeText()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, text);
    ProgramFixture f;
    // Differs from every expected text, so the DUPLICATA of the cancelled row can only come from
    // the command.
    f.sheet()->note()->setText(s("AUTRE"));
    f.dialogs->inputAnswers = {answer};
    entry(f, s("exte1"))->trigger();
    // Guards the indexing below: a failed comparison leaves the test before shown[0] is read.
    QCOMPARE(f.dialogs->shown.size(), 1);
    QCOMPARE(f.dialogs->shown[0].kind, s("input"));
    QCOMPARE(f.dialogs->shown[0].text, s("Entrez le texte du Tampon"));
    QCOMPARE(f.dialogs->shown[0].detail, s("Texte"));
    QCOMPARE(f.sheet()->note()->text(), text);
}

void TestStamp::stampFont()
{
    ProgramFixture f;
    StampLabel *note = f.sheet()->note();
    // A colour set beforehand shows whether choosing a font resets it.
    note->setTextColor(Qt::red);
    const QFont before = note->font();
    // Cancel: the stamp keeps its font.
    f.dialogs->fontAnswers = {std::nullopt};
    entry(f, s("Police1"))->trigger();
    // value(0) yields a default entry when no dialog was shown, so the comparison fails instead of
    // reading past the end.
    QCOMPARE(f.dialogs->shown.value(0).kind, s("font"));
    QCOMPARE(note->font(), before);

    // No colour is queued this time, so the stamp must stay red while its font changes.
    f.dialogs->fontAnswers = {chosenFont()};
    entry(f, s("Police1"))->trigger();
    QCOMPARE(note->font().family(), s("DejaVu Serif"));
    QCOMPARE(note->font().pointSize(), 20);
    QVERIFY(note->font().italic() && note->font().underline() && !note->font().bold());
    QCOMPARE(note->textColor(), QColor(Qt::red));
    // The larger font needs a larger box, so the stamp has to be sized again after the change.
    QCOMPARE(note->size(), note->stampSize());

    // The dialog offers the stamp's colour too.
    f.dialogs->fontAnswers = {chosenFont()};
    f.dialogs->colourAnswers = {QColor(0, 0, 128)};
    entry(f, s("Police1"))->trigger();
    QCOMPARE(note->textColor(), QColor(0, 0, 128));
}

void TestStamp::fieldFont_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("chosen") << false;
    QTest::newRow("cancelled: NOM's font for all") << true;
}

void TestStamp::fieldFont()
{
    QFETCH(bool, cancel);
    ProgramFixture f;
    // Adds a free text field, so the command is tested on a field created while the program runs
    // as well as on the fixed ones.
    f.command("mnu_Add_CompoEdit")->trigger();
    QFont odd(s("DejaVu Sans Mono"));
    odd.setPointSize(7);
    // One text field and one date box get a font that differs from both expected fonts. Without
    // this the cancelled row could pass with the command doing nothing.
    f.edit("VILLE")->setFont(odd);
    f.sheet()->dateEdit(s("DDN"))->setFont(odd);
    // Only the font may be spread to the fields; the red text is checked again at the end.
    QPalette red = f.edit("VILLE")->palette();
    red.setColor(QPalette::Text, Qt::red);
    f.edit("VILLE")->setPalette(red);
    // Read before the trigger, since the command may change NOM's own font.
    const QFont nom = f.edit("NOM")->font();
    // The optional is spelled out because std::nullopt and a bare QFont have no common type for
    // the two branches.
    f.dialogs->fontAnswers = {cancel ? std::nullopt : std::optional<QFont>(chosenFont())};
    f.command("mnu_POLICE")->trigger();
    const QFont expected = cancel ? nom : chosenFont();

    QList<QWidget *> fields;
    for (SheetEdit *edit : f.sheet()->edits())
        fields.append(edit);
    for (DateEdit *date : f.sheet()->dateEdits())
        fields.append(date);
    // Pins the total at 32; with an empty list the loop below would pass without checking
    // anything.
    QCOMPARE(fields.size(), 27 + 1 + 4);
    for (QWidget *field : fields) {
        const QFont font = field->font();
        const char *name = qPrintable(field->objectName());
        QVERIFY2(font.family() == expected.family(), name);
        QVERIFY2(font.pointSize() == expected.pointSize(), name);
        QVERIFY2(font.bold() == expected.bold() && font.italic() == expected.italic(), name);
        QVERIFY2(font.underline() == expected.underline(), name);
    }
    QCOMPARE(f.edit("VILLE")->palette().color(QPalette::Text), QColor(Qt::red));
}

void TestStamp::frames()
{
    ProgramFixture f;
    f.command("mnu_Add_CompoEdit")->trigger();
    // The entry starts ticked, so the first trigger takes the frames away and the second brings
    // them back.
    QVERIFY(f.command("mnu_Border")->isChecked());
    f.command("mnu_Border")->trigger();
    for (SheetEdit *edit : f.sheet()->edits())
        QVERIFY2(!edit->hasBorder(), qPrintable(edit->objectName()));
    for (DateEdit *date : f.sheet()->dateEdits())
        QVERIFY2(!date->isFrameVisible(), qPrintable(date->objectName()));
    // A free text field is made with a frame whatever the entry says.
    f.command("mnu_Add_CompoEdit")->trigger();
    // This second added field is created while mnu_Border is still unticked, and has its frame all
    // the same.
    QVERIFY(f.edit("NOUVEAU_2")->hasBorder());

    f.command("mnu_Border")->trigger();
    for (SheetEdit *edit : f.sheet()->edits())
        QVERIFY2(edit->hasBorder(), qPrintable(edit->objectName()));
    for (DateEdit *date : f.sheet()->dateEdits())
        QVERIFY2(date->isFrameVisible(), qPrintable(date->objectName()));
}

void TestStamp::threeDLeavesTheDates()
{
    ProgramFixture f;
    f.command("mnu_Add_CompoEdit")->trigger();
    QVERIFY(!f.command("mnu_3D")->isChecked());
    // The entry starts unticked, so this turns the effect on for the text fields; the date boxes
    // must stay without it.
    f.command("mnu_3D")->trigger();
    for (SheetEdit *edit : f.sheet()->edits())
        QVERIFY2(edit->threeD(), qPrintable(edit->objectName()));
    for (DateEdit *date : f.sheet()->dateEdits())
        QVERIFY2(!date->threeD(), qPrintable(date->objectName()));
    f.command("mnu_3D")->trigger();
    for (SheetEdit *edit : f.sheet()->edits())
        QVERIFY2(!edit->threeD(), qPrintable(edit->objectName()));
}

void TestStamp::textOnlyAndHiding()
{
    ProgramFixture f;
    FormImage *image = f.window()->imagePanel()->image();
    // Kept to show that hiding the image does not move the fields.
    const QRect nomPlace = f.edit("NOM")->geometry();
    f.command("mnu_CacheImage")->trigger();
    QVERIFY(image->isHidden());
    QCOMPARE(f.edit("NOM")->geometry(), nomPlace);
    f.command("mnu_CacheImage")->trigger();
    QVERIFY(!image->isHidden());

    f.command("Hide_NAME")->trigger();
    QVERIFY(f.edit("NOM")->isHidden());
    f.command("Hide_NAME")->trigger();
    QVERIFY(!f.edit("NOM")->isHidden());

    // Clearing shows DDG even with the maternity box empty.
    f.edit("COCHE_MATERNITE")->clear();
    f.command("Hide_DATES")->trigger();
    for (DateEdit *date : f.sheet()->dateEdits())
        QVERIFY2(date->isHidden(), qPrintable(date->objectName()));
    f.command("Hide_DATES")->trigger();
    for (DateEdit *date : f.sheet()->dateEdits())
        QVERIFY2(!date->isHidden(), qPrintable(date->objectName()));

    QLabel *oriente = f.sheet()->oriente();
    // Puts the tick in a known state. trigger() flips a checkable action before reporting it, so
    // the first trigger ticks the entry and shows the label, and the second does the reverse.
    f.command("mnu_Oriente_Show")->setChecked(false);
    f.command("mnu_Oriente_Show")->trigger();
    QVERIFY(!oriente->isHidden());
    f.command("mnu_Oriente_Show")->trigger();
    QVERIFY(oriente->isHidden());
}

void TestStamp::orienteStartRule_data()
{
    QTest::addColumn<bool>("loadedVisible");
    QTest::addColumn<bool>("medecinShown");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("shown");
    // The tick follows the stored value alone, while the label also needs MEDECIN to be shown. So
    // this row ends ticked but hidden.
    QTest::newRow("shown, no attending doctor") << true << false << true << false;
    QTest::newRow("shown, attending doctor") << true << true << true << true;
    QTest::newRow("hidden") << false << true << false << false;
}

void TestStamp::orienteStartRule()
{
    QFETCH(bool, loadedVisible);
    QFETCH(bool, medecinShown);
    QFETCH(bool, ticked);
    QFETCH(bool, shown);
    ProgramFixture f;
    Ini_WriteBool(s("oriente"), s("VISIBLE"), loadedVisible, f.window()->paths().FORM_INI);
    f.start();
    // Set after start() and before the window is shown, so the rule has to use MEDECIN's state at
    // that point rather than what start() left.
    f.edit("MEDECIN")->setVisible(medecinShown);
    QVERIFY(f.showAndActivate());
    QCOMPARE(f.command("mnu_Oriente_Show")->isChecked(), ticked);
    QCOMPARE(!f.sheet()->oriente()->isHidden(), shown);
}

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestStamp)
#include "tst_stamp.moc"
