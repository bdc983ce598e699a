/*
 * Tests the helpers that tell a program about itself: where it keeps its files, its name, date and
 * version, the user's name, and the text form of a window's geometry. Tests of pure text functions
 * are driven by data rows, while the folder and version tests build a small tree under a fresh
 * TestHome and look at what lands on disk. All of them run in one process, so environment
 * variables, the current directory, the umask and the chosen application folder are shared state.
 * Tests that change these for their own ends put the earlier value back, either through a scope
 * guard or by hand before the first comparison that could leave the function.
 */
#include "core/appinfo.h"
#include "core/error.h"
#include "core/ini.h"
#include "core/textfile.h"
#include "readonlyfolder.h"
#include "testfiles.h"
#include "testhome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <memory>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

class TstCoreAppInfo : public QObject
{
    Q_OBJECT

private:
    // Owned here and replaced for each test, so files left by one test are not found by the next.
    std::unique_ptr<TestHome> m_home;

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each of its data rows.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(m_home->isValid());
    }
    // Destroying the home here matters for the order: the assignment in init() would otherwise
    // build the new home before the old one is destroyed.
    void cleanup() { m_home.reset(); }

    void splitString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("empty middle part") << "10::20"
                                           << ":" << Texts({"10", "", "20"});
        // Only an empty part at the end is dropped; empty parts at the start or in the middle are
        // kept, so positions still count.
        QTest::newRow("no empty last part") << "10:20:"
                                            << ":" << Texts({"10", "20"});
        QTest::newRow("empty first part") << ":a"
                                          << ":" << Texts({"", "a"});
        QTest::newRow("empty text") << ""
                                    << ":" << QStringList{};
        QTest::newRow("no separator") << "abc"
                                      << ":" << Texts({"abc"});
        // The separator is matched from the left without overlap: after "b" the first two dashes
        // are used up and the third stays with "c".
        QTest::newRow("long separator") << "a--b---c"
                                        << "--" << Texts({"a", "b", "-c"});
        QTest::newRow("empty separator") << "abc"
                                         << "" << Texts({"abc"});
    }
    void splitString()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QStringList, parts);
        QCOMPARE(Split_String(text, separator), parts);
    }

    // The order is left, top, width, height, not the right and bottom edges, and negative
    // positions keep their sign.
    void geometryToText()
    {
        QCOMPARE(Geometry_ToText(QRect(559, 0, 836, 1020)), QStringLiteral("559:0:836:1020"));
        QCOMPARE(Geometry_ToText(QRect(-36, -5, 800, 600)), QStringLiteral("-36:-5:800:600"));
    }

    void geometryRestore_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QRect>("current");
        QTest::addColumn<QRect>("restored"); // on a work area of 800 x 1040

        const QRect current(10, 20, 836, 500);
        // The width 836 is cut to the 800 of the work area, while the height 1020 fits in 1040 and
        // stays.
        QTest::newRow("width kept inside")
            << "559:0:836:1020" << current << QRect(559, 0, 800, 1020);
        // A left of 900 lies beyond 800, so it becomes 800 less the current width: 800 - 836 =
        // -36.
        QTest::newRow("left beyond the width")
            << "900:0:836:1020" << current << QRect(-36, 0, 800, 1020);
        // Tells the two widths apart: the present 100 gives 800 - 100 = 700, where the stored 300
        // would give 500.
        QTest::newRow("left compared with the present width")
            << "900:0:300:200" << QRect(0, 0, 100, 100) << QRect(700, 0, 300, 200);
        // The limit itself is still accepted: 800 is not greater than 800, so the left is left
        // alone.
        QTest::newRow("left at the width") << "800:0:300:200" << current << QRect(800, 0, 300, 200);
        // Top and left differ: a top of -20 is raised to 0, but a left of -50 in the next row is
        // kept.
        QTest::newRow("negative top") << "10:-20:300:200" << current << QRect(10, 0, 300, 200);
        QTest::newRow("negative left kept")
            << "-50:10:300:200" << current << QRect(-50, 10, 300, 200);
        QTest::newRow("height kept inside") << "0:0:300:5000" << current << QRect(0, 0, 300, 1040);
        // Parts after the fourth are ignored, while fewer than four leave the current rectangle
        // unchanged.
        QTest::newRow("more parts") << "1:2:3:4:5" << current << QRect(1, 2, 3, 4);
        QTest::newRow("three parts") << "10:10:300" << current << current;
        QTest::newRow("empty") << "" << current << current;
        // The empty last part does not count, as in splitString, which leaves three parts and so
        // the current rectangle. An empty part in the middle is an error instead, as the rejects
        // below show.
        QTest::newRow("empty last part") << "10:10:300:" << current << current;
    }
    void geometryRestore()
    {
        QFETCH(QString, stored);
        QFETCH(QRect, current);
        QFETCH(QRect, restored);
        QCOMPARE(Geometry_Restore(stored, current, QRect(0, 0, 800, 1040)), restored);
    }

    void geometryRestoreRejects_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("error");
        QTest::newRow("letters") << "10:abc:300:200"
                                 << "'abc' n'est pas une valeur entière correcte";
        QTest::newRow("decimal point") << "10:20:1.5:200"
                                       << "'1.5' n'est pas une valeur entière correcte";
        QTest::newRow("empty part") << "10::300:200"
                                    << "'' n'est pas une valeur entière correcte";
    }
    void geometryRestoreRejects()
    {
        QFETCH(QString, stored);
        QFETCH(QString, error);
        // Stays empty if nothing is thrown, and no row expects an empty text, so a missing error
        // fails the comparison after the block.
        QString text;
        try {
            Geometry_Restore(stored, QRect(1, 2, 3, 4), QRect(0, 0, 800, 600));
        } catch (const Error &e) {
            text = e.text();
        }
        QCOMPARE(text, error);
    }

    void exeNameAndCaption()
    {
        QCOMPARE(Exe_Name(false), QStringLiteral("tst_core_appinfo"));
        QCOMPARE(Exe_Name(true), QStringLiteral("TST_CORE_APPINFO"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                    .match(File_Version())
                    .hasMatch());
        // The executable dated 9 March 2026: day and month cannot be taken for each other.
        QFile self(QCoreApplication::applicationFilePath());
        // QFile can only set a file time on an open file. Reading is enough here, and a running
        // executable often cannot be opened for writing.
        QVERIFY(self.open(QIODevice::ReadOnly));
        const QDateTime built = self.fileTime(QFileDevice::FileModificationTime);
        // Declared after self, so it runs while the file is still open, even when a comparison
        // below returns early.
        const auto restore = qScopeGuard(
            [&self, built] { self.setFileTime(built, QFileDevice::FileModificationTime); });
        QVERIFY(self.setFileTime(QDateTime(QDate(2026, 3, 9), QTime(10, 30)),
                                 QFileDevice::FileModificationTime));
        const QString date = QStringLiteral("09-03-26");
        QCOMPARE(Exe_Date(), date);
        QCOMPARE(Caption_Line(QString()), QStringLiteral("TST_CORE_APPINFO ") + File_Version() +
                                              QStringLiteral(" | Ardemix ***{:-  | ") + date);
        // The text must come out as given. If it were inserted first and the caption filled by
        // further QString::arg calls, this "%1" would be taken for a place marker.
        QCOMPARE(Caption_Line(QStringLiteral("%1")),
                 QStringLiteral("TST_CORE_APPINFO ") + File_Version() +
                     QStringLiteral(" | Ardemix ***{:- %1 | ") + date);
    }

    void appFolder()
    {
        const QString home = m_home->path() + QStringLiteral("/Mixed Case");
        qputenv("SORELANE_HOME", QFile::encodeName(home));
        // The variable's folder is used with its case kept and a separator added at the end;
        // Ini_FileName() then appends the executable's name to it.
        QCOMPARE(App_Folder(), home + u'/');
        QVERIFY(QFileInfo(home).isDir()); // made on first use
        QCOMPARE(Ini_FileName(), home + QStringLiteral("/tst_core_appinfo.INI"));

        qunsetenv("SORELANE_HOME"); // the test's own folder is writable
#ifdef Q_OS_WIN
        const QString own =
            QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toLower() + u'\\';
#else
        const QString own = QCoreApplication::applicationDirPath() + u'/';
#endif
        QCOMPARE(App_Folder(), own);
        QCOMPARE(Ini_FileName(), own + QStringLiteral("tst_core_appinfo.INI"));
    }

    // Where an executable lying in a folder keeps its files, SORELANE_HOME aside.
    void appFolderOfAnExecutable_data()
    {
        QTest::addColumn<QString>("layout"); // "portable", "installed" or "read-only"
        QTest::addColumn<bool>("ownFolder");
        QTest::newRow("portable folder") << "portable" << true;
        QTest::newRow("installed, writable") << "installed" << false;
        QTest::newRow("read-only folder") << "read-only" << false;
    }
    void appFolderOfAnExecutable()
    {
        QFETCH(QString, layout);
        QFETCH(bool, ownFolder);
        const QString bin = m_home->path() + QStringLiteral("/Prefix/Bin");
        QVERIFY(QDir().mkpath(bin));
        const QString data = m_home->path() + QStringLiteral("/data");
#ifdef Q_OS_WIN
        // Installed is under Program Files, which Qt reports writable for an administrator.
        if (layout == QLatin1String("read-only"))
            QSKIP("Windows folders have no read-only attribute that keeps files out");
        // Saved before the first change, since the guard restores all four on every way out of the
        // function.
        const QByteArray saved[] = {qgetenv("ProgramFiles"), qgetenv("ProgramFiles(x86)"),
                                    qgetenv("ProgramW6432"), qgetenv("APPDATA")};
        const auto restore = qScopeGuard([&saved] {
            qputenv("ProgramFiles", saved[0]);
            qputenv("ProgramFiles(x86)", saved[1]);
            qputenv("ProgramW6432", saved[2]);
            qputenv("APPDATA", saved[3]);
        });
        // These two point away from the test tree, so ProgramFiles alone decides whether the
        // folder counts as installed.
        qputenv("ProgramFiles(x86)", "C:\\Nowhere (x86)");
        qputenv("ProgramW6432", "C:\\Nowhere");
        // The folder on disk is "Prefix" and the variable says "PREFIX", so the installed row
        // passes only if case is ignored.
        const QString programs =
            layout == QLatin1String("installed")
                ? QDir::toNativeSeparators(m_home->path() + QStringLiteral("/PREFIX"))
                : QStringLiteral("C:\\Nowhere");
        qputenv("ProgramFiles", programs.toLocal8Bit());
        qputenv("APPDATA", QDir::toNativeSeparators(data).toLocal8Bit());
        qunsetenv("SORELANE_HOME");
        const QString folder = App_FolderFor(bin);

        // As the Windows program names them: lower case, backslashes, one at the end.
        const QString own = QDir::toNativeSeparators(bin).toLower() + u'\\';
        const QString perUser = QDir::toNativeSeparators(data) + QStringLiteral("\\Sorelane\\");
#else
        // Without a mark the installed row could not be set up, so the test fails here with a
        // clear message.
        QVERIFY2(!Installed_Mark().isEmpty(), "the build has its install rules");
        if (layout == QLatin1String("installed")) {
            // The mark is a path relative to the executable's folder. It is cleaned so that any
            // ".." steps are resolved before the next line compares it as text.
            const QString mark = QDir::cleanPath(bin + u'/' + Installed_Mark());
            // Makes sure the mark falls inside the test's own prefix before a file is created
            // there.
            QVERIFY(mark.startsWith(m_home->path() + QStringLiteral("/Prefix/")));
            QVERIFY(QDir().mkpath(QFileInfo(mark).absolutePath()));
            // Opening for writing creates the file, and an empty one is enough to count as
            // installed.
            QFile entry(mark);
            QVERIFY(entry.open(QIODevice::WriteOnly));
        }
        // Read and execute remain, so the folder can still be entered and looked through but takes
        // no new files.
        if (layout == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner));
        if (layout == QLatin1String("read-only") && QFileInfo(bin).isWritable())
            QSKIP("root writes into read-only folders");

        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        qunsetenv("SORELANE_HOME");
        const QString folder = App_FolderFor(bin);
        // Put back before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the variable changed for later tests.
        qputenv("XDG_DATA_HOME", savedData);
        // Gives the owner write access again, without which the contents of this folder could not
        // be removed with the test home.
        QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const QString own = bin + u'/';
        const QString perUser = data + u'/' + QCoreApplication::applicationName() + u'/';
#endif
        QCOMPARE(folder, ownFolder ? own : perUser);
        // Checked in both directions: a portable run must also leave no per-user folder behind.
        QCOMPARE(QFileInfo(perUser).isDir(), !ownFolder); // made on first use
        QVERIFY(QFileInfo(folder).isDir());               // its name, lower-cased, still finds it
    }

    // Once chosen, the folder stays the run's: turned read-only, its saves fail there
    // instead of going, unseen, to the per-user folder.
    void folderChosenOnceARun()
    {
        SKIP_WITHOUT_READ_ONLY_FOLDER();
        const QString portable = m_home->path() + QStringLiteral("/Portable");
        const QString data = m_home->path() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(portable));
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        // The chosen folder outlives this test, so the guard has it chosen again as well as
        // restoring the variable.
        const auto restore = qScopeGuard([savedData] {
            qputenv("XDG_DATA_HOME", savedData);
            App_ChooseFolderAgainForTests(QString());
        });
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        // Must be unset, since SORELANE_HOME comes before the folder of the executable.
        qunsetenv("SORELANE_HOME");
        // Takes the test folder as the executable's own; it is writable at this point, so it is
        // chosen as a portable one.
        App_ChooseFolderAgainForTests(portable);
        QCOMPARE(App_Folder(), portable + u'/');

        ReadOnlyFolder readOnly(portable);
        QVERIFY(readOnly.isValid());
        // Asked again after the folder has turned read-only: a fresh choice would now give the
        // per-user folder.
        QCOMPARE(App_Folder(), portable + u'/');
        QCOMPARE(Ini_FileName(), portable + QStringLiteral("/tst_core_appinfo.INI"));
        QString failure;
        try {
            Ini_WriteString(QStringLiteral("IDENTITE"), QStringLiteral("NOM"),
                            QStringLiteral("MARTIN PAUL"));
        } catch (const Error &e) {
            failure = e.text();
        }
        // Only the start is compared, as the reason that follows the file name depends on the
        // system.
        QVERIFY2(failure.startsWith(QStringLiteral("Impossible d'écrire dans ") +
                                    QDir::toNativeSeparators(Ini_FileName())),
                 qPrintable(failure));
        // Neither the failed save nor the calls before it may have created the per-user folder.
        QVERIFY(!QFileInfo::exists(data));
    }

    // The per-user folder the program makes and the files it adds there are the user's
    // alone; a file replaced keeps its permissions, and a folder named by SORELANE_HOME,
    // which may be shared on purpose, gets the usual ones.
    void perUserFilesForTheUserAlone()
    {
#ifdef Q_OS_WIN
        QSKIP("%APPDATA% is the user's alone already");
#else
        // Lays out an installed program as in appFolderOfAnExecutable, so that the per-user folder
        // is the one chosen.
        const QString bin = m_home->path() + QStringLiteral("/Prefix/Bin");
        const QString mark = QDir::cleanPath(bin + u'/' + Installed_Mark());
        QVERIFY(QDir().mkpath(QFileInfo(mark).absolutePath()));
        QVERIFY(QDir().mkpath(bin));
        QFile entry(mark);
        QVERIFY(entry.open(QIODevice::WriteOnly));
        const QString data = m_home->path() + QStringLiteral("/data");
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        const auto restore = qScopeGuard([savedData] {
            qputenv("XDG_DATA_HOME", savedData);
            App_ChooseFolderAgainForTests(QString());
        });
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        qunsetenv("SORELANE_HOME");
        App_ChooseFolderAgainForTests(bin);
        const QString folder = App_Folder();
        QCOMPARE(folder, data + u'/' + QCoreApplication::applicationName() + u'/');

        // On Unix Qt reports the rights of the current user beside those of the owner, so both
        // sets are expected for a file the user owns.
        const QFile::Permissions mine =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        // A folder needs the execute right as well, or its owner could not reach the files in it.
        QCOMPARE(QFile::permissions(folder), mine | QFile::ExeOwner | QFile::ExeUser);
        Ini_WriteString(QStringLiteral("IDENTITE"), QStringLiteral("MATRICULE"),
                        QStringLiteral("1 80 05 75 123 456 78"));
        QCOMPARE(QFile::permissions(Ini_FileName()), mine);
        QVERIFY(QDir().mkpath(folder + QStringLiteral("modeles")));
        // The rule also holds for a file in a subfolder and for one written through
        // TextFile_Write, not just for the ini.
        TextFile_Write(folder + QStringLiteral("modeles/CS.TXT"), "x");
        QCOMPARE(QFile::permissions(folder + QStringLiteral("modeles/CS.TXT")), mine);

        // Wider than what a new file gets here, so a save that applied the new-file rights to an
        // existing file would show.
        const QFile::Permissions shared = mine | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(Ini_FileName(), shared));
        Ini_WriteString(QStringLiteral("IDENTITE"), QStringLiteral("NOM"),
                        QStringLiteral("MARTIN PAUL"));
        QCOMPARE(QFile::permissions(Ini_FileName()), shared);

        // Under SORELANE_HOME, as any program makes its files there (here with the usual
        // umask, which would hide a file made for the user alone).
        const mode_t savedMask = ::umask(022);
        // The umask belongs to the whole process, so it is restored even if a check below fails.
        const auto restoreMask = qScopeGuard([savedMask] { ::umask(savedMask); });
        const QString home = m_home->path() + QStringLiteral("/Shared");
        // Takes effect although a folder was already chosen for this run, because the variable is
        // looked at first; the path check below confirms it.
        qputenv("SORELANE_HOME", QFile::encodeName(home));
        Ini_WriteString(QStringLiteral("IDENTITE"), QStringLiteral("NOM"),
                        QStringLiteral("MARTIN PAUL"));
        QCOMPARE(QFileInfo(Ini_FileName()).absolutePath(), home);
        // A plain file made beside the ini gives the rights to expect. With a umask of 022 that is
        // 666 less 022, or 644.
        QFile reference(home + QStringLiteral("/reference"));
        QVERIFY(reference.open(QIODevice::WriteOnly));
        QCOMPARE(QFile::permissions(Ini_FileName()), reference.permissions());
        // Guards the comparison above: if the reference were private too, equal permissions would
        // prove nothing.
        QVERIFY(reference.permissions() & QFile::ReadOther);
#endif
    }

    void userName_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<bool>("fromEnvironment");
        QTest::newRow("from the environment") << QByteArray("jdupont") << true;
        QTest::newRow("unset") << QByteArray() << false;
        // A name with a slash or of more than 255 characters is refused, and the answer must then
        // come from somewhere other than the variable.
        QTest::newRow("a path") << QByteArray("../x") << false;
        QTest::newRow("too long") << QByteArray(256, 'a') << false;
    }
    void userName()
    {
        QFETCH(QByteArray, user);
        QFETCH(bool, fromEnvironment);
#ifdef Q_OS_WIN
        // The system's name of the user, whatever the environment says.
        const char *variable = "USERNAME";
        fromEnvironment = false;
#else
        const char *variable = "USER";
#endif
        const QByteArray saved = qgetenv(variable);
        // A null array means the variable is absent, which is not the same as set to an empty
        // text.
        if (user.isNull())
            qunsetenv(variable);
        else
            qputenv(variable, user);
        const QString name = Get_UserName();
        // Restored before the checks, so a failing one does not leave a false user name in the
        // environment.
        qputenv(variable, saved);
        if (fromEnvironment) {
            QCOMPARE(name, QString::fromLocal8Bit(user));
        } else {
            // The name found instead is not known in advance, so only the limits are checked: not
            // empty, no slash, at most 255 characters.
            QVERIFY(!name.isEmpty());
            QVERIFY(!name.contains(u'/'));
            QVERIFY(name.size() <= 255);
#ifdef Q_OS_WIN
            QVERIFY(name != QString::fromLocal8Bit(user));
            // Asked again with the variable restored, the name must be the same, which shows that
            // the variable has no part in it.
            QCOMPARE(name, Get_UserName());
#endif
        }
    }

    // Read back from a file's version resource, as the file's properties show it.
    void fileVersionOfAFile()
    {
#ifdef Q_OS_WIN
        const QRegularExpression fourParts(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"));
        const QString system = QDir(qEnvironmentVariable("SystemRoot"))
                                   .filePath(QStringLiteral("System32/kernel32.dll"));
        QVERIFY2(fourParts.match(File_VersionOf(system)).hasMatch(), qPrintable(system));
        // A test has no version resource: the project's version stands in.
        QCOMPARE(File_VersionOf(QCoreApplication::applicationFilePath()), QString());
        // A file that does not exist gives an empty text, just like one without a version
        // resource, and no error.
        QCOMPARE(File_VersionOf(m_home->file(QStringLiteral("none.exe"))), QString());
#else
        QSKIP("version resources are Windows files");
#endif
    }

    void versionLog()
    {
        const QString saved = QDir::currentPath();
        // The second call names its file without a folder, so the current directory is set to the
        // test home to keep it from landing elsewhere.
        QVERIFY(QDir::setCurrent(m_home->path()));
        const QString written = Version_LOG(QStringLiteral("TST | \u00E9"));
        const QString fromVersion = Version_LOG(QString(), QStringLiteral("other.version"));
        const QString missing = m_home->path() + QStringLiteral("/none/x.version");
        const QString failed = Version_LOG(QStringLiteral("x"), missing);
        // All calls are made before this point and checked after it, so no failing comparison can
        // leave the process in the test folder.
        QDir::setCurrent(saved);

        QCOMPARE(written, QString());
        QFile file(m_home->file(QStringLiteral("tst_core_appinfo.version")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The text is stored with one byte for each character, U+00E9 as E9, and ends with CR LF
        // on every platform.
        QCOMPARE(file.readAll(), QByteArray("TST | \xE9\r\n"));
        QCOMPARE(fromVersion, QString());
        QFile other(m_home->file(QStringLiteral("other.version")));
        QVERIFY(other.open(QIODevice::ReadOnly));
        // With an empty text the file gets the program's version instead, with the same line
        // ending.
        QCOMPARE(other.readAll(), File_Version().toLatin1() + "\r\n");
        // A failed write is reported in the returned text, not thrown as Ini_WriteString does; an
        // empty result means success.
        QCOMPARE(failed, QStringLiteral("ERR:wk_ini | Version_LOG =>Impossible d'écrire dans ") +
                             QDir::toNativeSeparators(missing) +
                             WriteReason("le dossier n'existe pas", ENOENT));
    }

    // Started from a desktop menu, the current directory is the user's home: the version
    // file goes to the application folder all the same.
    void versionFileInTheApplicationFolder()
    {
        QTemporaryDir elsewhere;
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        const QString written = Version_LOG(QStringLiteral("TST"));
        QDir::setCurrent(saved);
        QCOMPARE(written, QString());
        QCOMPARE(ReadBytes(m_home->file(QStringLiteral("tst_core_appinfo.version"))),
                 QByteArray("TST\r\n"));
        // The current directory must have received nothing, so a second copy of the file written
        // there would be noticed.
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    // The same line again leaves the file alone; another line replaces it.
    void versionLogUnchanged()
    {
        const QString file = m_home->file(QStringLiteral("a.version"));
        QCOMPARE(Version_LOG(QStringLiteral("one"), file), QString());
        const QFileInfo first(file);
        // Taken before the second call, so that it holds the time of the first write.
        const QDateTime modified = first.lastModified();
        // Without a pause a second write could fall on the same time stamp and go unnoticed.
        QTest::qSleep(20);
        QCOMPARE(Version_LOG(QStringLiteral("one"), file), QString());
        // A new QFileInfo is needed, because the earlier one may answer from its cache.
        QCOMPARE(QFileInfo(file).lastModified(), modified);
        QCOMPARE(Version_LOG(QStringLiteral("two"), file), QString());
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Comparing the whole content shows that the new line took the place of "one" and was not
        // added after it.
        QCOMPARE(written.readAll(), QByteArray("two\r\n"));
    }
};

// No test here uses a window, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TstCoreAppInfo)
#include "tst_core_appinfo.moc"
