#include "app/commandid.h"
#include "app/commands.h"
#include "app/commandtable.h"
#include "app/mainwindow.h"
#include "programfixture.h"

#include <QAction>
#include <QTest>

class TestCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tablesAgreeWithTheCommands();
    void namesRoundTrip();
    void everyEntryIsBound();
};

void TestCommands::tablesAgreeWithTheCommands()
{
    QCOMPARE(CommandTableProblems(), QStringList());
}

void TestCommands::namesRoundTrip()
{
    for (int i = 0; i < kCommandCount; ++i) {
        const auto command = static_cast<Command>(i);
        QCOMPARE(CommandNamed(CommandName(command)), std::optional<Command>(command));
    }
    QCOMPARE(CommandName(Command::mnu_VERROU), QStringLiteral("mnu_VERROU"));
    // Names compare as written: a script's misspelt or mis-cased name finds nothing.
    for (const char *name : {"", "mnu_verrou", "MNU_VERROU", "mnu_VERROU ", "NOSUCH"})
        QVERIFY2(!CommandNamed(QString::fromLatin1(name)), name);
}

void TestCommands::everyEntryIsBound()
{
    ProgramFixture f;
    QVERIFY(f.program->history() && f.program->options()); // what they bind is bound
    const Commands *commands = f.window()->commands();
    QStringList unbound;
    const auto check = [&](Command command) {
        QAction *action = commands->get(command);
        QVERIFY2(action, qPrintable(CommandName(command)));
        QCOMPARE(action->objectName(), CommandName(command));
        QCOMPARE(commands->get(CommandName(command)), action);
        if (commands->isBound(command))
            return;
        unbound.append(CommandName(command));
        QVERIFY2(!action->isEnabled(), qPrintable(CommandName(command))); // nothing to run
    };
    for (const ActionSpec &spec : ActionTable())
        check(spec.name);
    for (const MenuEntrySpec &spec : MenuTable()) {
        // A submenu holds entries, and an entry that runs an action is bound through it.
        if (spec.name && spec.kind != EntryKind::Submenu && !spec.action)
            check(*spec.name);
    }
    // The practice database's import is bound once a database is connected, which the
    // practice import's own tests show; there is none here.
    QCOMPARE(unbound.join(QLatin1Char(' ')), CommandName(Command::mnu_KORVANE));
    // The tool buttons run entries that are bound: each is enabled with its entry.
    for (const ToolButtonSpec &spec : ToolBarTable()) {
        QVERIFY2(commands->get(spec.name)->isEnabled(), qPrintable(CommandName(spec.name)));
        QCOMPARE(commands->get(spec.name)->isEnabled(), commands->get(spec.runs)->isEnabled());
    }
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
