/*
 * Runs EntryList through its three ways of changing: entries set from code, a text added if
 * absent, and a file read. Each time the model, and any widget bound to it with ShowEntries, must
 * hold the entries in sorted order. The last test goes through the whole program: a command opens
 * a model file, the act models add its name to their list, and the history window shows that same
 * list.
 */
#include "app/acts/actmodels.h"
#include "app/commands.h"
#include "app/lists/entrylist.h"
#include "app/lists/entrylistview.h"
#include "app/mainwindow.h"
#include "app/toolwindows/historywindow.h"
#include "programfixture.h"
#include "testfiles.h"
#include "testhome.h"

#include <QListWidget>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Reads the texts off the widget's own items, so a view that missed a change of the model is
// caught.
QStringList shown(const QListWidget &view)
{
    QStringList texts;
    for (int i = 0; i < view.count(); ++i)
        texts.append(view.item(i)->text());
    return texts;
}

} // namespace

class TestEntryList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addIfAbsent_data();
    void addIfAbsent();
    void viewFollowsTheModel();
    void fileRoundTrip();
    void openedActJoinsTheShortcuts();
};

void TestEntryList::addIfAbsent_data()
{
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QStringList>("expected");

    const QStringList cs{s("CS")};
    // An empty text is refused without a message, like a text already there.
    QTest::newRow("empty") << cs << QString() << false << cs;
    QTest::newRow("same letters, other case") << cs << s("cS") << false << cs;
    QTest::newRow("a blank counts") << cs << s("CS ") << true << QStringList{s("CS"), s("CS ")};
    QTest::newRow("an accent counts")
        << QStringList{s("ECOLE")} << s("école") << true << QStringList{s("ECOLE"), s("école")};
    // An order by character code would put Beta before alpha, capitals coming first; the expected
    // order has it between alpha and Gamma.
    QTest::newRow("in its place without case")
        << QStringList{s("alpha"), s("Gamma")} << s("Beta") << true
        << QStringList{s("alpha"), s("Beta"), s("Gamma")};
    QTest::newRow("first") << cs << s("ALQP") << true << QStringList{s("ALQP"), s("CS")};
    QTest::newRow("last") << cs << s("v") << true << QStringList{s("CS"), s("v")};
    QTest::newRow("into none") << QStringList() << s("G") << true << QStringList{s("G")};
}

void TestEntryList::addIfAbsent()
{
    QFETCH(QStringList, start);
    QFETCH(QString, text);
    QFETCH(bool, added);
    QFETCH(QStringList, expected);
    EntryList entries;
    entries.setEntries(start);
    ScriptedDialogs dialogs;
    QCOMPARE(entries.addIfAbsent(text, &dialogs), added);
    QCOMPARE(entries.entries(), expected);
    // A refused text must leave no message, so the whole message list is compared, not just its
    // last entry.
    QCOMPARE(dialogs.messages(),
             added ? QStringList{QLatin1Char('"') + text + s("\" ajouté à la liste")}
                   : QStringList());
    // The same entries are read once more through the model interface, the way a view gets them.
    QCOMPARE(entries.rowCount(), expected.size());
    for (int row = 0; row < expected.size(); ++row)
        QCOMPARE(entries.data(entries.index(row)).toString(), expected.at(row));
}

void TestEntryList::viewFollowsTheModel()
{
    EntryList entries;
    entries.setEntries({s("zoo"), s("Évreux"), s("école")});
    QListWidget view;
    // An item the widget held before the binding must be gone once ShowEntries has run.
    view.addItem(s("left over"));
    ShowEntries(&view, &entries);
    QCOMPARE(shown(view), (QStringList{s("école"), s("Évreux"), s("zoo")}));
    QVERIFY(entries.addIfAbsent(s("Paris")));
    // PARIS is refused because Paris is there, and the view must show no second row.
    QVERIFY(!entries.addIfAbsent(s("PARIS")));
    QCOMPARE(shown(view), (QStringList{s("école"), s("Évreux"), s("Paris"), s("zoo")}));
    entries.setEntries({s("b"), s("A")});
    QCOMPARE(shown(view), (QStringList{s("A"), s("b")}));
    TestHome home;
    home.write(s("LISTE.TXT"), "Nice\r\nagen\r\n");
    QVERIFY(entries.readFile(home.file(s("LISTE.TXT"))));
    QCOMPARE(shown(view), (QStringList{s("agen"), s("Nice")}));
}

void TestEntryList::fileRoundTrip()
{
    TestHome home;
    const QString file = home.file(s("TAMPONS.TXT"));
    EntryList entries;
    entries.setEntries({s("kept")});
    QVERIFY(!entries.readFile(file)); // missing: nothing changes
    QCOMPARE(entries.entries(), QStringList{s("kept")});

    // The byte C9 is É in Windows-1252; the read has to decode it, and the write below has to give
    // back that single byte.
    home.write(s("TAMPONS.TXT"), "Urgent\r\nDUPLICATA\r\n\xC9tiquette\r\n");
    QVERIFY(entries.readFile(file));
    QCOMPARE(entries.entries(), (QStringList{s("DUPLICATA"), s("Étiquette"), s("Urgent")}));
    QVERIFY(entries.addIfAbsent(s("Bilan")));
    // Bilan is added before the write, so the file must come out in the list's order with the new
    // line first.
    entries.writeFile(file);
    QCOMPARE(ReadBytes(file), QByteArray("Bilan\r\nDUPLICATA\r\n\xC9tiquette\r\nUrgent\r\n"));
}

// The act models keep the shortcuts; the shortcuts window shows them.
void TestEntryList::openedActJoinsTheShortcuts()
{
    ProgramFixture f;
    const QString model = f.home.file(s("feuille_de_soin_medecin/VISITE.TXT"));
    WriteBytes(model, "[ACTES]\r\nACTE_1=V\r\n");
    // The answer is set before the command runs, since the scripted dialog takes it from here in
    // place of a user.
    f.dialogs->fileAnswers = {model};
    f.window()->commands()->run(Command::OPEN_Modele);
    const EntryList *shortcuts = f.window()->actModels()->shortcuts();
    // The shortcut is the file's name without folder or extension:
    // feuille_de_soin_medecin/VISITE.TXT gives VISITE.
    QCOMPARE(shortcuts->entries(), QStringList{s("VISITE")});
    // Compares pointers: the window must use the act models' own list, not one with equal entries.
    QCOMPARE(f.program->history()->shortcuts(), shortcuts);
    QCOMPARE(shown(*f.program->history()->list()), QStringList{s("VISITE")});
}

QTEST_MAIN(TestEntryList)
#include "tst_entrylist.moc"
