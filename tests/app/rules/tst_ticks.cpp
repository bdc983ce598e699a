/*
 * Drives the tick fields and the total of the tariffs through a whole program window, mostly with
 * real key, mouse and focus events. The rows of the rules test are small scripts: each is split at
 * its semicolons, every step is turned into an action on a field or a command, and the end state
 * is read back as one string of five texts plus the visibility of DDG and MEDECIN. The other tests
 * cover typed letters, the pop-up menu and the moment when MONTANT_TOTAL is computed. Each data
 * row builds its own program, so nothing carries over between rows, but within a row the order of
 * steps matters, because a toggle depends on the flag left by earlier ones.
 */
#include "app/commands.h"
#include "app/mainwindow.h"
#include "core/amount.h"
#include "programfixture.h"
#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The five coupled tick fields, in this order, as "MALADIE|MATERNITE|ALD_0|ALD_1|ACCES".
QString coupledTexts(const ProgramFixture &f)
{
    // An empty field leaves an empty place between the bars: "X||X||X" means that MALADIE, ALD_0
    // and ACCES are ticked and the other two are empty.
    QStringList texts;
    for (const char *name :
         {"COCHE_MALADIE", "COCHE_MATERNITE", "COCHE_ALD_0", "COCHE_ALD_1", "COCHE_ACCES"})
        texts.append(f.edit(name)->text());
    return texts.join(QLatin1Char('|'));
}

// Looks the menu up by its object name among the window's descendants; the result is null if there
// is none, and a menu found may well be hidden.
QMenu *tickMenu(const ProgramFixture &f)
{
    return f.window()->findChild<QMenu *>(s("PopupMenu_X"));
}

// Right-clicks the field and returns the pop-up menu it opened, or null.
QMenu *rightClick(const ProgramFixture &f, SheetEdit *field)
{
    // The event needs the same point twice, in the field's own coordinates and in those of the
    // screen.
    const QPoint at = field->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    // sendEvent delivers the event before it returns, so the menu can be looked for at once.
    QApplication::sendEvent(field, &event);
    QMenu *menu = tickMenu(f);
    // The menu can exist without being open, so it is its visibility that tells whether this click
    // opened it. A menu left open by an earlier click would count as well, so callers hide it
    // after use.
    return menu && menu->isVisible() ? menu : nullptr;
}

// One step of a scenario: "space F", "dbl F", "cocher F", "decocher F", "type F text",
// "set F text", "clear F" or "command NAME"; F is a tick field without "COCHE_".
void runStep(ProgramFixture &f, const QString &step)
{
    // A missing word reads as an empty string, so steps without a text need no special case. A
    // text in a step cannot contain a space.
    const QStringList words = step.split(QLatin1Char(' '));
    const QString verb = words.value(0);
    // Handled before the field is looked up, because the word after "command" is a full command
    // name, not a tick field.
    if (verb == QLatin1String("command")) {
        f.window()->commands()->get(words.value(1))->trigger();
        return;
    }
    SheetEdit *field = f.sheet()->edit(QStringLiteral("COCHE_") + words.value(1));
    // A failed check returns from this function only; the caller has to ask whether the test has
    // failed before it runs the next step.
    QVERIFY2(field, qPrintable(step));
    const QString arg = words.value(2);
    if (verb == QLatin1String("space")) {
        QTest::keyClick(field, Qt::Key_Space);
    } else if (verb == QLatin1String("dbl")) {
        QTest::mouseDClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
    } else if (verb == QLatin1String("cocher") || verb == QLatin1String("decocher")) {
        // The focus elsewhere: the item acts on the field that was right-clicked.
        f.edit("COCHE_NP_COMP")->setFocus();
        QMenu *menu = rightClick(f, field);
        QVERIFY2(menu, qPrintable(step));
        // These are the object names of the menu items, not the captions the user reads.
        const char *item = verb == QLatin1String("cocher") ? "Cocher1" : "Dcocher1";
        menu->findChild<QAction *>(s(item))->trigger();
        // Triggering the action from code does not close the menu, and the next right-click must
        // not find it still open.
        menu->hide();
    } else if (verb == QLatin1String("type")) {
        field->setFocus();
        // Puts the cursor at the end with nothing selected, so that the keys add to the text
        // instead of replacing a selection: typing "a" into a ticked field appends to its "X".
        field->end(false);
        QTest::keyClicks(field, arg);
    } else if (verb == QLatin1String("set")) {
        field->setText(arg);
    } else if (verb == QLatin1String("clear")) {
        field->clear();
    } else {
        // A misspelt verb fails the row instead of passing as a step that does nothing.
        QFAIL(qPrintable(step));
    }
}

} // namespace

class TestTicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void rules_data();
    void rules();
    void typedCase_data();
    void typedCase();
    void everyTickFieldHasTheMenu();
    void totalOnLeavingATariff_data();
    void totalOnLeavingATariff();
    void totalOnlyWhenTheFocusMovesInTheWindow_data();
    void totalOnlyWhenTheFocusMovesInTheWindow();
};

void TestTicks::rules_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("texts"); // MALADIE|MATERNITE|ALD_0|ALD_1|ACCES
    QTest::addColumn<bool>("ddg");
    QTest::addColumn<bool>("medecin");

    // Every row starts from the first start: illness, ALD_0 and ACCES ticked, flags at 0.
    QTest::newRow("first start") << s("") << s("X||X||X") << false << false;
    // The flag is kept apart from the text. At the first start the field shows X with its flag at
    // 0, so the first Space only raises the flag to 1 and ticks what is ticked already.
    QTest::newRow("Space on ticked, flag 0: stays ticked")
        << s("space MALADIE") << s("X||X||X") << false << false;
    // The second Space brings the flag from 1 back to 0 and unticks MALADIE. One of the pair has
    // to stay ticked, so MATERNITE takes the X, and DDG appears with it.
    QTest::newRow("second Space moves the tick to the partner")
        << s("space MALADIE;space MALADIE") << s("|X|X||X") << true << false;
    QTest::newRow("Space on unticked partner takes the tick")
        << s("space MATERNITE") << s("|X|X||X") << true << false;
    QTest::newRow("Space twice on it gives the tick back")
        << s("space MATERNITE;space MATERNITE") << s("X||X||X") << false << false;
    QTest::newRow("double-click toggles as Space")
        << s("dbl MATERNITE") << s("|X|X||X") << true << false;
    QTest::newRow("double-click twice")
        << s("dbl ALD_1;dbl ALD_1") << s("X||X||X") << false << false;
    // The first Space sets the flag of ALD_1 to 1 and moves the tick there. "Décocher" empties the
    // field, which ticks ALD_0 again, but leaves the flag at 1. The last Space therefore turns the
    // flag to 0 and unticks a field that is already empty.
    QTest::newRow("empty field with flag 1 stays empty on the first toggle")
        << s("space ALD_1;decocher ALD_1;space ALD_1") << s("X||X||X") << false << false;
    // One more Space takes the flag from 0 to 1, so ALD_1 gets its X and ALD_0 loses its own.
    QTest::newRow("then the next toggle ticks it")
        << s("space ALD_1;decocher ALD_1;space ALD_1;space ALD_1") << s("X|||X|X") << false
        << false;
    QTest::newRow("Décocher on ticked ALD_0 ticks ALD_1")
        << s("decocher ALD_0") << s("X|||X|X") << false << false;
    QTest::newRow("Cocher on ALD_1") << s("cocher ALD_1") << s("X|||X|X") << false << false;
    QTest::newRow("Cocher on MATERNITE") << s("cocher MATERNITE") << s("|X|X||X") << true << false;
    // The added letter means the text is no longer exactly "X"; the field is emptied and its
    // partner ticked.
    QTest::newRow("typing into ticked MALADIE wipes it")
        << s("type MALADIE a") << s("|X|X||X") << true << false;
    // While MALADIE holds the tick, a text other than "X" in MATERNITE changes nothing else; the
    // letter is only put in capitals.
    QTest::newRow("illness: other text in MATERNITE stays")
        << s("type MATERNITE a") << s("X|A|X||X") << false << false;
    QTest::newRow("maternity: other text in MALADIE stays")
        << s("set MATERNITE X;type MALADIE b") << s("B|X|X||X") << true << false;
    QTest::newRow("maternity: MALADIE set to X")
        << s("set MATERNITE X;set MALADIE X") << s("X||X||X") << false << false;
    QTest::newRow("maternity: MATERNITE cleared")
        << s("set MATERNITE X;clear MATERNITE") << s("X||X||X") << false << false;
    // "XX" does not count as a tick, so ALD_0 keeps its X beside it.
    QTest::newRow("tick is exact: XX is not X")
        << s("set MATERNITE X;set ALD_1 XX") << s("|X|X|XX|X") << true << false;
    QTest::newRow("emptied ACCES shows MEDECIN")
        << s("clear ACCES") << s("X||X||") << false << true;
    QTest::newRow("any text in ACCES hides MEDECIN")
        << s("clear ACCES;type ACCES a") << s("X||X||A") << false << false;
    // Emptying one of a pair ticks the other: MALADIE passes its X to MATERNITE and gets it back
    // when that is cleared, and ALD_0 and ALD_1 do the same. ACCES has no partner and stays empty,
    // which shows MEDECIN.
    QTest::newRow("emptying chain")
        << s("clear MALADIE;clear MATERNITE;clear ACCES;clear ALD_0;clear ALD_1") << s("X||X||")
        << false << true;
    // Clearing the sheet brings back the ticks of MALADIE and ALD_0 but not that of ACCES, unlike
    // the first start.
    QTest::newRow("Tout effacer") << s("set MATERNITE X;command mnu_ToutEffacer") << s("X||X||")
                                  << false << true;
}

void TestTicks::rules()
{
    QFETCH(QString, steps);
    QFETCH(QString, texts);
    QFETCH(bool, ddg);
    QFETCH(bool, medecin);
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    // The "first start" row has no steps; without SkipEmptyParts its empty string would run as a
    // step with an unknown verb.
    for (const QString &step : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        runStep(f, step);
        // Stops at the step that failed, so that later steps and comparisons do not bury the real
        // cause.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(coupledTexts(f), texts);
    QCOMPARE(!f.sheet()->dateEdit(s("DDG"))->isHidden(), ddg);
    QCOMPARE(!f.edit("MEDECIN")->isHidden(), medecin);
    QVERIFY(f.dialogs->messages().isEmpty());
}

void TestTicks::typedCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("COCHE_NP_COMP keeps case") << s("COCHE_NP_COMP") << s("x") << s("x");
    QTest::newRow("COCHE_NP_OBLIGAT keeps case") << s("COCHE_NP_OBLIGAT") << s("x") << s("x");
    QTest::newRow("COCHE_ALD_TYPE capitals") << s("COCHE_ALD_TYPE") << s("x") << s("X");
    // The Space toggles the flag, ticking the box, and is not typed itself.
    QTest::newRow("Space is swallowed") << s("COCHE_NP_COMP") << s("a b") << s("Xb");
}

void TestTicks::typedCase()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    SheetEdit *field = f.sheet()->edit(name);
    field->setFocus();
    // For "a b" the Space replaces the "a" with "X", and the "b" is then added to it, giving "Xb".
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), expected);
}

void TestTicks::everyTickFieldHasTheMenu()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    const QStringList ticks = {s("COCHE_MALADIE"), s("COCHE_MATERNITE"),  s("COCHE_ACCES"),
                               s("COCHE_NP_COMP"), s("COCHE_NP_OBLIGAT"), s("COCHE_ALD_0"),
                               s("COCHE_ALD_1"),   s("COCHE_ALD_TYPE")};
    for (const QString &name : ticks) {
        SheetEdit *field = f.sheet()->edit(name);
        QMenu *menu = rightClick(f, field);
        QVERIFY2(menu, qPrintable(name));
        QStringList captions;
        for (const QAction *a : menu->actions())
            captions.append(a->text());
        // The comparison covers the whole list, so an extra item or another order fails as well.
        QCOMPARE(captions, (QStringList{s("Cocher"), s("Décocher")}));
        // Hidden before the next field's turn, or a menu left open here would pass for the one
        // that field should open.
        menu->hide();
        QCOMPARE(field->toolTip(), s("Appuyer sur BARRE ESPACE"));
    }
    // Not on the other fields, which keep the edit menu of a line edit.
    QCOMPARE(f.edit("TARIF_1")->contextMenuPolicy(), Qt::DefaultContextMenu);

    // Fields without a rule toggle too.
    SheetEdit *type = f.edit("COCHE_ALD_TYPE");
    // This field starts empty with its flag at 0, so one Space ticks it and the next empties it;
    // with no partner, nothing else takes the tick.
    QTest::keyClick(type, Qt::Key_Space);
    QCOMPARE(type->text(), s("X"));
    QTest::keyClick(type, Qt::Key_Space);
    QCOMPARE(type->text(), QString());
}

void TestTicks::totalOnLeavingATariff_data()
{
    QTest::addColumn<QStringList>("tariffs");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("message");

    // Whatever the process locale (C on a fresh machine and on CI): French amounts.
    const QString previous = s("99,99");
    // An empty tariff counts as nothing: 23 + 3 + 2 gives 28, shown with two decimals and a comma.
    QTest::newRow("23, 3, 2") << QStringList{s("23"), s("3"), s("2"), QString()} << s("28,00")
                              << QString();
    QTest::newRow("decimals") << QStringList{s("10,5"), QString(), s("0,25"), QString()}
                              << s("10,75") << QString();
    QTest::newRow("25,50 left") << QStringList{s("25,50"), QString(), QString(), QString()}
                                << s("25,50") << QString();
    // 12,345 lies halfway between 12,34 and 12,35, and the tie goes to the even last digit, 4.
    QTest::newRow("half to even") << QStringList{s("12,345"), QString(), QString(), s("0")}
                                  << s("12,34") << QString();
    QTest::newRow("all empty") << QStringList{QString(), QString(), QString(), QString()}
                               << s("0,00") << QString();
    // A point is taken as the decimal sign and an exponent is accepted: 10.50 + 10 + 0,25 gives
    // 20,75.
    QTest::newRow("a point typed")
        << QStringList{s("10.50"), s("1e1"), s("0,25"), QString()} << s("20,75") << QString();
    // Blanks are not the same as an empty field. The second tariff is reported, "abc" after it is
    // not, and the total keeps its former text.
    QTest::newRow("first bad text stops")
        << QStringList{s("5"), s("   "), s("abc"), QString()} << previous
        << s("'   ' n'est pas une valeur en virgule flottante correcte.");
    // A point and a comma together are refused, so amounts cannot be typed with a thousands sign.
    QTest::newRow("thousands and decimals")
        << QStringList{s("1.000,50"), QString(), QString(), QString()} << previous
        << s("'1.000,50' n'est pas une valeur en virgule flottante correcte.");
    QTest::newRow("tariff beyond 64 bits")
        << QStringList{s("1000000000000000"), QString(), QString(), QString()} << previous
        << s("'1000000000000000' n'est pas une valeur en virgule flottante correcte.");
    // Each tariff is accepted by itself; it is their sum, 1800000000000000, that goes too far, and
    // it has a message of its own.
    QTest::newRow("sum beyond 64 bits")
        << QStringList{s("900000000000000"), s("900000000000000"), QString(), QString()} << previous
        << s("Le total des tarifs est trop grand.");
}

void TestTicks::totalOnLeavingATariff()
{
    QFETCH(QStringList, tariffs);
    QFETCH(QString, total);
    QFETCH(QString, message);
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    // A total that no row adds up to, so a total left alone can be told from one computed anew.
    f.edit("MONTANT_TOTAL")->setText(s("99,99"));
    const char *names[] = {"TARIF_1", "TARIF_2", "TARIF_3", "TARIF_4"};
    for (int i = 0; i < 4; ++i)
        f.edit(names[i])->setText(tariffs.at(i));

    // Leaving the last tariff field with Tab goes to MONTANT_TOTAL.
    f.edit("TARIF_4")->setFocus();
    // The total covers all four fields whichever one is left, so leaving the last is enough even
    // for rows that fill only the first.
    QTest::keyClick(f.edit("TARIF_4"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.edit("MONTANT_TOTAL")));
    QCOMPARE(f.edit("MONTANT_TOTAL")->text(), total);
    QCOMPARE(f.dialogs->messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.edit("TARIF_1")->text(), tariffs.at(0)); // kept as typed
}

// Only a move of the focus within the window counts as leaving the field. When another window, a
// pop-up menu or the menu bar takes it, the total must stay as it was.
void TestTicks::totalOnlyWhenTheFocusMovesInTheWindow_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("computed");
    QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
    QTest::newRow("mouse") << int(Qt::MouseFocusReason) << true;
    QTest::newRow("other") << int(Qt::OtherFocusReason) << true;
    QTest::newRow("another window") << int(Qt::ActiveWindowFocusReason) << false;
    QTest::newRow("pop-up menu") << int(Qt::PopupFocusReason) << false;
    QTest::newRow("menu bar") << int(Qt::MenuBarFocusReason) << false;
}

void TestTicks::totalOnlyWhenTheFocusMovesInTheWindow()
{
    QFETCH(int, reason);
    QFETCH(bool, computed);
    ProgramFixture f;
    f.edit("MONTANT_TOTAL")->setText(s("1,00"));
    f.edit("TARIF_2")->setText(s("7"));
    // The event is made by hand and sent straight to the field, so the reason is exactly that of
    // the row and the window need not be shown or active.
    QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
    QApplication::sendEvent(f.edit("TARIF_2"), &out);
    QCOMPARE(f.edit("MONTANT_TOTAL")->text(), computed ? s("7,00") : s("1,00"));

    // The command of the same name, which has no menu entry, computes it as well.
    f.window()->commands()->run(Command::Calcule_Total);
    // For the rows where losing the focus computed nothing, this is where 1,00 first becomes 7,00.
    QCOMPARE(f.edit("MONTANT_TOTAL")->text(), s("7,00"));
}

QTEST_MAIN(TestTicks)
#include "tst_ticks.moc"
