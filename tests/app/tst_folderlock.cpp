// The lock of the application folder: what a lock file left there holds decides whether a
// new program asks before it goes on or takes the folder over without a word.
#include "app/folderlock.h"
#include "programprocess.h"
#include "scripteddialogs.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The comparisons with this text are letter for letter, so any change to the program's wording,
// line breaks or quotes has to be made here too. The folder appears in the platform's own form,
// with backslashes on Windows.
QString question(const QString &folder)
{
    return s("Sorelane est déjà ouvert sur le dossier \"%1\".\n\nSi les deux restent ouverts, "
             "le dernier fermé enregistre sa mise en page et ses listes à la place de celles "
             "de l'autre.\n\nContinuer quand même ?")
        .arg(QDir::toNativeSeparators(folder));
}

// A lock as a program of that number writes it, here, on the folder given.
QByteArray lockOf(qint64 pid, const QString &executable, const QString &folder,
                  const QByteArray &boot = QSysInfo::bootUniqueId(),
                  const QString &host = QSysInfo::machineHostName())
{
    // One value a line, in this order: process number, executable, host name, machine id, boot id.
    // The order is the format, and leftLock() reads the first line back as the process number.
    QByteArray bytes = QByteArray::number(pid) + '\n' + executable.toUtf8() + '\n' + host.toUtf8() +
                       '\n' + QSysInfo::machineUniqueId() + '\n' + boot + '\n';
    // Null, not empty, is the sign to leave the sixth line out: QString() gives a lock of five
    // lines that names no folder.
    if (!folder.isNull())
        bytes += QDir::toNativeSeparators(folder).toUtf8() + '\n';
    return bytes;
}

QString ownExecutable()
{
    // The bare file name without its directory, as the second line of the lock holds it.
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

class TestFolderLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leftLock_data();
    void leftLock();
    void folderInTheLocksPlace_data();
    void folderInTheLocksPlace();
    void copiedFolderOfARunningProgram();
};

// Qt Test runs leftLock() once per row. "kind" picks the branch that prepares the lock, and
// "asked" says whether claim() has to put the question.
void TestFolderLock::leftLock_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("asked");
    // What a power cut right after the lock's creation leaves, or garbage.
    QTest::newRow("empty file") << s("empty") << false;
    QTest::newRow("garbage") << s("garbage") << false;
    QTest::newRow("a folder") << s("folder") << false;
    QTest::newRow("a process that has ended") << s("dead") << false;
    QTest::newRow("a live process that is no Sorelane") << s("other program") << false;
    // Process numbers are handed out again after a restart, so a live process with the same number
    // proves nothing unless the boot is the same too.
    QTest::newRow("a process number of an earlier boot") << s("earlier boot") << false;
    QTest::newRow("a live Sorelane on another folder") << s("other folder") << false;
    // The only locks that still hold the folder.
    QTest::newRow("a live Sorelane on this folder") << s("this folder") << true;
    QTest::newRow("a live Sorelane whose lock names no folder") << s("no folder") << true;
    // A process of another machine cannot be looked up from here, so the lock counts as held.
    QTest::newRow("another machine's") << s("other machine") << true;
}

// The test program stands for a live Sorelane: the lock judges a live process by its
// executable, and this one is its own.
void TestFolderLock::leftLock()
{
    QFETCH(QString, kind);
    QFETCH(bool, asked);
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    // The settings file itself is not created: only its path matters, and the listing at the end
    // can then expect either the lock alone or nothing.
    const QString settings = home.filePath(s("sorelane.INI"));
    const QString lockFile = settings + s(".lock");
    const qint64 self = QCoreApplication::applicationPid();

    // Declared out here so that the process of the "other program" row is still alive when the
    // lock is claimed further down.
    QProcess other;
    if (kind == s("folder")) {
        QVERIFY(QDir().mkdir(lockFile));
    } else {
        // The "empty" row matches no branch below and so writes these zero bytes as they are.
        QByteArray bytes;
        if (kind == s("garbage")) {
            bytes = "\x01\xFF garbage\n\n";
        } else if (kind == s("dead") || kind == s("other program")) {
#ifdef Q_OS_WIN
            other.start(s("cmd.exe"), QStringList()); // waits on its input
#else
            other.start(s("sleep"), {s("30")});
#endif
            QVERIFY(other.waitForStarted());
            if (kind == s("dead")) {
                other.kill();
                QVERIFY(other.waitForFinished());
            }
            // For "other program" the lock claims this test's executable while the number belongs
            // to cmd.exe or sleep: the mismatch alone must free the lock.
            bytes = lockOf(other.processId(), ownExecutable(), home.path());
        } else if (kind == s("earlier boot")) {
            // Number, executable and folder are all right here; the boot id alone differs.
            bytes = lockOf(self, ownExecutable(), home.path(), "an-earlier-boot");
        } else if (kind == s("other folder")) {
            bytes = lockOf(self, ownExecutable(), elsewhere.path());
        } else if (kind == s("this folder")) {
            bytes = lockOf(self, ownExecutable(), home.path());
        } else if (kind == s("no folder")) {
            bytes = lockOf(self, ownExecutable(), QString());
        } else if (kind == s("other machine")) {
            // The boot id is passed only to reach the host parameter behind it. The machine id
            // stays this machine's, so the row rests on the host name alone.
            bytes = lockOf(self, ownExecutable(), home.path(), QSysInfo::bootUniqueId(),
                           s("poste-secretariat"));
        }
        WriteBytes(lockFile, bytes);
    }
    const QByteArray before = ReadBytes(lockFile);

    ScriptedDialogs dialogs;
    // The answer is no, so a claim that asks must fail and one that succeeds did so without
    // needing a yes.
    dialogs.confirmAnswers = {false};
    {
        // The inner block ends the lock's life before the folder is looked at: a lock taken over
        // goes with its object, a refused one stays for its holder.
        FolderLock lock(settings);
        QCOMPARE(lock.claim(dialogs), !asked);
        QCOMPARE(lock.isLocked(), !asked);
        QCOMPARE(dialogs.messages(), asked ? QStringList{question(home.path())} : QStringList());
        if (asked) {
            QCOMPARE(ReadBytes(lockFile), before);
        } else {
            // Taken over: the lock now names this program on this folder, and holds it.
            QVERIFY(QFileInfo(lockFile).isFile());
            QCOMPARE(ReadBytes(lockFile).split('\n').value(0), QByteArray::number(self));
            // Even within one process a second object on the same settings is refused while the
            // first holds the lock.
            FolderLock second(settings);
            dialogs.confirmAnswers = {false};
            QVERIFY(!second.claim(dialogs));
        }
    }
    QCOMPARE(QFileInfo::exists(lockFile), asked);
    // Hidden entries are listed too, so that a temporary file left beside the lock would show.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             asked ? QStringList{s("sorelane.INI.lock")} : QStringList());
    if (other.state() != QProcess::NotRunning) {
        other.kill();
        other.waitForFinished();
    }
}

void TestFolderLock::folderInTheLocksPlace_data()
{
    QTest::addColumn<QStringList>("inside"); // paths under the folder; a trailing "/": a folder
    QTest::addColumn<bool>("movedAside");
    // Folders without a single file in them hold nothing to keep, so they make way without a
    // message.
    QTest::newRow("only empty folders") << QStringList{s("a/"), s("a/b/"), s("c/")} << false;
    QTest::newRow("a file") << QStringList{s("notes.txt")} << true;
    // A file of zero bytes still counts as content: what matters is that a file exists, not its
    // size.
    QTest::newRow("an empty file deep down") << QStringList{s("a/"), s("a/vide")} << true;
    QTest::newRow("a hidden file") << QStringList{s(".cache")} << true;
}

// What is in the folder was put there by someone else: nothing of it is deleted, and the
// next start no longer asks.
void TestFolderLock::folderInTheLocksPlace()
{
    QFETCH(QStringList, inside);
    QFETCH(bool, movedAside);
    QTemporaryDir home;
    const QString settings = home.filePath(s("sorelane.INI"));
    const QString lockFile = settings + s(".lock");
    const QString aside = home.filePath(s("sorelane.INI.lock (dossier mis de côté)"));
    QVERIFY(QDir().mkdir(lockFile));
    for (const QString &path : inside) {
        // A row lists a folder before the files in it, so "a/" exists by the time "a/vide" is
        // written.
        if (path.endsWith(QLatin1Char('/')))
            QVERIFY(QDir(lockFile).mkpath(path));
        else
            WriteBytes(lockFile + QLatin1Char('/') + path, path == s("a/vide") ? "" : "à garder");
    }
    // A folder moved aside by an earlier start keeps its name.
    QVERIFY(QDir().mkdir(aside));
    WriteBytes(aside + s("/ancien.txt"), "plus ancien");

    // The first start meets the folder; its lock goes at the end of the round, so the second finds
    // the place free and has nothing to report.
    for (int start = 0; start < 2; ++start) {
        ScriptedDialogs dialogs;
        dialogs.confirmAnswers = {false};
        FolderLock lock(settings);
        QVERIFY(lock.claim(dialogs));
        QVERIFY(lock.isLocked());
        QVERIFY(QFileInfo(lockFile).isFile());
        // The plain name is already taken by the older folder, hence the " 2".
        const QString moved = aside + s(" 2");
        if (start == 0 && movedAside) {
            QCOMPARE(dialogs.messages(),
                     QStringList{s("Un dossier occupait la place du verrou de Sorelane : \"%1\"."
                                   "\n\nIl a été renommé \"%2\", avec tout ce qu'il contient.")
                                     .arg(QDir::toNativeSeparators(lockFile),
                                          QDir::toNativeSeparators(moved))});
        } else {
            QCOMPARE(dialogs.messages(), QStringList());
        }
        QCOMPARE(ReadBytes(aside + s("/ancien.txt")), QByteArray("plus ancien"));
        QCOMPARE(QFileInfo(moved).isDir(), movedAside);
        if (movedAside) {
            for (const QString &path : inside) {
                const QString where = moved + QLatin1Char('/') + path;
                if (path.endsWith(QLatin1Char('/')))
                    QVERIFY2(QFileInfo(where).isDir(), qPrintable(where));
                else
                    QCOMPARE(ReadBytes(where), path == s("a/vide") ? "" : QByteArray("à garder"));
            }
        }
    }
    // Both locks are gone by now: what remains is the older folder, plus the one moved aside if
    // there was anything in it, so 1 or 2.
    QCOMPARE(
        QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
        movedAside ? 2 : 1);
}

// The folder copied, lock and all, while the program runs on the first: the copy's lock
// names a live Sorelane, but of the other folder.
void TestFolderLock::copiedFolderOfARunningProgram()
{
    QTemporaryDir home;
    QTemporaryDir copy;
    const QString lockFile = home.filePath(s("sorelane.INI.lock"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(s("SORELANE_HOME"), home.path());
    env.insert(s("QT_QPA_PLATFORM"), s("offscreen"));
    QProcess running;
    running.setProcessEnvironment(env);
    running.setWorkingDirectory(home.path());
    running.start(SorelaneExecutable(), QStringList());
    QVERIFY(running.waitForStarted());
    // Waits for content, not just for the file, since the lock may exist before it is written. A
    // missing file also has size 0, so one condition covers both.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(lockFile).size() > 0, 20000);
    const QByteArray held = ReadBytes(lockFile);
    WriteBytes(copy.filePath(s("sorelane.INI.lock")), held);

    ScriptedDialogs dialogs;
    dialogs.confirmAnswers = {false};
    {
        // First the control: on its own folder the same lock does hold, and the refused claim
        // leaves its bytes alone.
        FolderLock original(home.filePath(s("sorelane.INI")));
        QVERIFY(!original.claim(dialogs));
        QCOMPARE(dialogs.messages(), QStringList{question(home.path())});
        QCOMPARE(ReadBytes(lockFile), held);
    }
    // Drops the question just asked, so that the check for no messages speaks of the copy only.
    dialogs.clear();
    FolderLock copied(copy.filePath(s("sorelane.INI")));
    QVERIFY(copied.claim(dialogs));
    QVERIFY(dialogs.messages().isEmpty());
    // Killed only after the copy is claimed: with the program ended, the copied lock would be free
    // for that reason and the folder would go untested.
    running.kill();
    running.waitForFinished();
}

QTEST_MAIN(TestFolderLock)
#include "tst_folderlock.moc"
