#include "app/folderlock.h"
#include "core/appinfo.h"
#include "fulldisk.h"
#include "pdftools.h"
#include "programprocess.h"
#include "readonlyfolder.h"
#include "scripteddialogs.h"
#include "testfiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// known, non-empty bytes fails for a missing file too.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(SorelaneExecutable()), qPrintable(SorelaneExecutable()));
    }
    void pdfOfTheRestoredSheet();
    void pdfThatCannotBeWritten();
    void printWritesNoFile_data();
    void printWritesNoFile();
    void pageRunMakesNoFolder_data();
    void pageRunMakesNoFolder();
    void pdfOnAFullDisk();
    void fileSizeLimit_data();
    void fileSizeLimit();
    void pdfChecksTheFormPicture_data();
    void pdfChecksTheFormPicture();
    void secondProgramOnTheFolder();
    void staleLockInAReadOnlyFolder();
    void answersOnTheTerminal_data();
    void answersOnTheTerminal();
    void otherArgumentsLeaveTheWindowAlone();
    void aPictureArgumentWaitsForTheAnswer();
};

void TestCommandLine::pdfOfTheRestoredSheet()
{
    QTemporaryDir home;
    const QString settings = home.filePath(s("sorelane.INI"));
    // The bytes are compared whole after the run, so a rewrite that merely changed the CR LF line
    // ends or added a default key would show.
    const QByteArray stored = "[IDENTITE]\r\nNOM=DUPONT JEAN\r\nMATRICULE=1850275123456\r\n";
    QFile file(settings);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(stored);
    file.close();

    const QString pdf = home.filePath(s("sheet.pdf"));
    const ProgramRun run = RunSorelane(home.path(), {s("--pdf"), pdf});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());

    const PdfText page = ReadPdfText(pdf);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    QCOMPARE(page.pageCount, 1);
    // An A4 page is 210 by 297 mm, and 210 / 25.4 * 72 gives 595.3 points, 297 gives 841.9. The
    // margin of 1.5 points, about half a millimetre, leaves room for a page size rounded to whole
    // points.
    QVERIFY(qAbs(page.pageSize.width() - 595.3) < 1.5);
    QVERIFY(qAbs(page.pageSize.height() - 841.9) < 1.5);
    QCOMPARE(page.find(s("DUPONT")).size(), 1);
    QCOMPARE(page.find(s("1850275123456")).size(), 1);
    QCOMPARE(CountPdfImages(pdf), 0);

    // Nothing written but the PDF: the settings as they were, no layout file, no built-in
    // picture, models folder or version file.
    QCOMPARE(readAll(settings), stored);
    // QDir sorts the entries by name, so the expected names stand in that order.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{s("sheet.pdf"), s("sorelane.INI")}));
}

// A print run saves nothing, as its help says, whether the printer takes the job or not:
// no built-in picture, models folder, version or settings file, even at a first start.
void TestCommandLine::printWritesNoFile_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("told");
    QTest::addColumn<qint64>("fileSizeLimit");
    QTest::newRow("no such printer")
        << s("NOSUCHPRINTER") << 1 << s("Rien n'a été imprimé") << qint64(-1);
    // A queue that refuses the job once it is made: the whole print run, and no page left
    // in the PDF printers' folder for the print tests running beside this one.
    QTest::newRow("a queue that refuses it")
        << s("SorelaneRefus") << 1 << s("Impossible d'imprimer sur SorelaneRefus") << qint64(-1);
    // Below the built-in picture's 170 KB, which a first start once wrote.
    QTest::newRow("a queue that refuses it, under a file-size limit")
        << s("SorelaneRefus") << 1 << s("Impossible d'imprimer sur SorelaneRefus")
        << qint64(100 * 1024);
}

void TestCommandLine::printWritesNoFile()
{
    QFETCH(QString, printer);
    QFETCH(int, exitCode);
    QFETCH(QString, told);
    QFETCH(qint64, fileSizeLimit);
#ifdef Q_OS_WIN
    if (fileSizeLimit >= 0)
        QSKIP("no file-size limit on Windows");
#endif
    if (printer != QLatin1String("NOSUCHPRINTER") && QPrinterInfo::printerInfo(printer).isNull())
        QSKIP("the print queue SorelaneRefus is not there (scripts/start-cups)");
    for (const bool firstStart : {true, false}) {
        QTemporaryDir home;
        const QString settings = home.filePath(s("sorelane.INI"));
        const QByteArray stored = "[IDENTITE]\r\nNOM=DUPONT JEAN\r\n";
        if (!firstStart) {
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(stored);
        }
        const ProgramRun run = RunSorelane(home.path(), {s("--print"), printer}, {}, fileSizeLimit);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(told), qPrintable(run.err));
        QCOMPARE(
            QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            firstStart ? QStringList() : QStringList{s("sorelane.INI")});
        if (!firstStart)
            QCOMPARE(readAll(settings), stored);
    }
}

// Nor does a page run make the application folder it would read from: neither the one
// SORELANE_HOME names, nor the per-user data folder of an installed program.
void TestCommandLine::pageRunMakesNoFolder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<int>("exitCode");
    const QStringList pdf{s("--pdf"), s("sheet.pdf")};
    const QStringList print{s("--print"), s("NOSUCHPRINTER")};
    QTest::newRow("--pdf, SORELANE_HOME") << pdf << false << 0;
    QTest::newRow("--print, SORELANE_HOME") << print << false << 1;
    QTest::newRow("--pdf, installed") << pdf << true << 0;
    QTest::newRow("--print, installed") << print << true << 1;
}

void TestCommandLine::pageRunMakesNoFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, installed);
    QFETCH(int, exitCode);
#ifndef Q_OS_LINUX
    if (installed)
        QSKIP("the per-user data folder of an installation is checked on Linux");
#endif
    QTemporaryDir root;
    const QString data = root.filePath(s("data"));
    QProcessEnvironment env;
    if (!installed) {
        env.insert(s("SORELANE_HOME"), data);
        const ProgramRun run = RunSorelane(root.path(), arguments, env);
        QCOMPARE(run.exitCode, exitCode);
    } else {
        // A copy of the program lying where an installation puts it, beside its mark.
        const QString bin = root.filePath(s("bin"));
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QFile::copy(SorelaneExecutable(), bin + s("/sorelane")));
        const QString mark = QDir::cleanPath(bin + u'/' + Installed_Mark());
        QVERIFY(QDir().mkpath(QFileInfo(mark).absolutePath()));
        WriteBytes(mark, QByteArray());
        QProcess process;
        QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"SORELANE_HOME", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            system.remove(s(name));
        system.insert(s("HOME"), root.path());
        system.insert(s("XDG_DATA_HOME"), data);
        process.setProcessEnvironment(system);
        process.setWorkingDirectory(root.path());
        process.start(bin + s("/sorelane"), arguments);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), exitCode);
    }
    QVERIFY2(!QFileInfo::exists(data), qPrintable(data));
    QCOMPARE(QFileInfo::exists(root.filePath(s("sheet.pdf"))), exitCode == 0);
}

void TestCommandLine::pdfThatCannotBeWritten()
{
    QTemporaryDir home;
    const QString pdf = home.filePath(s("no-such-folder/sheet.pdf"));
    const ProgramRun run = RunSorelane(home.path(), {s("--pdf"), pdf});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(s("Impossible d'écrire dans ") + QDir::toNativeSeparators(pdf) +
                              WriteReason("le dossier n'existe pas", ENOENT)),
             qPrintable(run.err));
    QVERIFY(!QFile::exists(pdf));
}

// On a disk without room: exit status 1, the reason, and the PDF that was there before,
// whole, with nothing beside it.
void TestCommandLine::pdfOnAFullDisk()
{
    SKIP_WITHOUT_FULL_DISK();
    FullDisk disk;
    QVERIFY(disk.isValid());
    QTemporaryDir home;
    const QString pdf = disk.file(s("sheet.pdf"));
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("%PDF-1.4 the old one");
    old.close();
    disk.fill();
    const ProgramRun run = RunSorelane(home.path(), {s("--pdf"), pdf});
    disk.release();
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(s("Impossible d'écrire dans ") + QDir::toNativeSeparators(pdf) +
                              disk.reason()),
             qPrintable(run.err));
    QCOMPARE(readAll(pdf), QByteArray("%PDF-1.4 the old one"));
    QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{s("sheet.pdf")});
}

// Under a file-size limit (ulimit -f) the write past it fails instead of ending the program:
// the reason on the terminal, what was kept, exit status 1, and no file half written.
void TestCommandLine::fileSizeLimit_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("kept");
    // The proof holds the form picture: some 200 KB.
    QTest::newRow("--pdf --proof, a PDF there before")
        << QStringList{s("--pdf"), s("sheet.pdf"), s("--proof")} << s("sheet.pdf")
        << QByteArray("%PDF-1.4 the old one") << s(". Le fichier garde son contenu précédent.");
    QTest::newRow("--pdf --proof, no PDF before")
        << QStringList{s("--pdf"), s("sheet.pdf"), s("--proof")} << s("sheet.pdf") << QByteArray()
        << s(". Aucun fichier n'a été écrit.");
}

void TestCommandLine::fileSizeLimit()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(QByteArray, before);
    QFETCH(QString, kept);
#ifdef Q_OS_WIN
    QSKIP("no file-size limit on Windows");
#endif
    if (arguments.contains(s("--print")) &&
        QPrinterInfo::printerInfo(arguments.constLast()).isNull())
        QSKIP("the print queue SorelaneSansMarges is not there (scripts/start-cups)");
    QTemporaryDir home;
    const QString path = home.filePath(file);
    if (!before.isEmpty())
        WriteBytes(path, before);
    arguments.replaceInStrings(QRegularExpression(s("^sheet.pdf$")), path);
    const ProgramRun run = RunSorelane(home.path(), arguments, {}, 100 * 1024);
    QCOMPARE(run.exitCode, 1);
    const QString told = s("Impossible d'écrire dans ") + QDir::toNativeSeparators(path) +
                         WriteReason("fichier trop grand pour la taille permise", EFBIG) + kept;
    QVERIFY2(run.err.contains(told), qPrintable(run.err));
    QCOMPARE(readAll(path), before.isEmpty() ? QByteArray() : before);
    QCOMPARE(QFile::exists(path), !before.isEmpty());
    const QStringList left = QDir(home.path()).entryList({s("*.pdf*"), s("*.jpg*")}, QDir::Files);
    QCOMPARE(left, before.isEmpty() ? QStringList() : QStringList{file});
}

// A second program on the same folder is told before it reads anything, and goes on only if
// the user wants; the lock of a program that was killed is taken over without a word.
void TestCommandLine::pdfChecksTheFormPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    QByteArray jpeg;
    {
        // QBuffer writes straight into jpeg and keeps a pointer to it; the inner block ends the
        // buffer before the rows take their copies of the bytes.
        QImage picture(40, 60, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QBuffer buffer(&jpeg);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(picture.save(&buffer, "JPG"));
    }
    // Three rows hold the same JPEG bytes under different names, and two hold bytes that are no
    // picture under a JPEG name. The outcome therefore follows the content of the file, not its
    // extension.
    QTest::newRow("a JPEG file") << s("forme.jpg") << jpeg << true;
    QTest::newRow("a JPEG file, upper case") << s("FORME.JPEG") << jpeg << true;
    QTest::newRow("a JPEG file named PNG") << s("forme.png") << jpeg << true;
    QTest::newRow("no picture named JPEG") << s("forme.jpg") << QByteArray(300, 'x') << false;
    QTest::newRow("an empty file") << s("forme.jpg") << QByteArray() << false;
}

// The page does not print the form picture, but tells as the window would that it cannot
// be read, and prints the page all the same.
void TestCommandLine::pdfChecksTheFormPicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QTemporaryDir home;
    const QString picture = home.filePath(name);
    QFile file(picture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QFile settings(home.filePath(s("sorelane.INI")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // The path is stored as the bytes of QFile::encodeName, the same form in which
    // aPictureArgumentBecomesTheFormImage finds it in the settings the program writes.
    settings.write("[DEFAUT]\r\nIMAGE=" + QFile::encodeName(picture) + "\r\n");
    settings.close();

    const QString pdf = home.filePath(s("sheet.pdf"));
    const ProgramRun run = RunSorelane(home.path(), {s("--pdf"), pdf});
    QCOMPARE(run.exitCode, 0);
    const QString told =
        s("ERR:INI_GETExecute => Image \"%1\" illisible : ").arg(QDir::toNativeSeparators(picture));
    // The comparison covers both cases: with readable true the message must be absent, with
    // readable false it must be there.
    QVERIFY2(run.err.contains(told) != readable, qPrintable(run.err));
    // These settings give no NOM, so the page carries the default name of the sheet.
    QCOMPARE(ReadPdfText(pdf).find(s("TARTAMPION")).size(), 1);
}

// Goes through three stages on one lock file: two FolderLock objects in this process, one object
// beside the running program, and one after that program was killed. The scripted dialogs record
// each question and answer it from confirmAnswers.
void TestCommandLine::secondProgramOnTheFolder()
{
    QTemporaryDir home;
    const QString settings = home.filePath(s("sorelane.INI"));
    const QString lockFile = settings + s(".lock");
    ScriptedDialogs dialogs;
    const QString question =
        s("Sorelane est déjà ouvert sur le dossier \"%1\".\n\nSi les deux restent ouverts, le "
          "dernier fermé enregistre sa mise en page et ses listes à la place de celles de "
          "l'autre.\n\nContinuer quand même ?")
            .arg(QDir::toNativeSeparators(home.path()));
    {
        FolderLock first(settings);
        QVERIFY(first.claim(dialogs));
        QVERIFY(dialogs.messages().isEmpty());
        QVERIFY(QFile::exists(lockFile));

        FolderLock second(settings);
        // The answers are used in turn: the refusal makes claim return false, and the second call
        // asks again, since first still holds the lock, and returns true.
        dialogs.confirmAnswers = {false, true};
        QVERIFY(!second.claim(dialogs));
        QVERIFY(second.claim(dialogs));
        QCOMPARE(dialogs.messages(), (QStringList{question, question}));
    }
    QVERIFY(!QFile::exists(lockFile));

    // The real program holds its folder while its window runs.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(s("SORELANE_HOME"), home.path());
    env.insert(s("QT_QPA_PLATFORM"), s("offscreen"));
    QProcess running;
    running.setProcessEnvironment(env);
    running.setWorkingDirectory(home.path());
    running.start(SorelaneExecutable(), QStringList());
    QVERIFY(running.waitForStarted());
    // waitForStarted tells only that the process exists, not that it has reached its lock, so the
    // file is polled for up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lockFile), 20000);
    dialogs.clear();
    dialogs.confirmAnswers = {false};
    {
        FolderLock beside(settings);
        QVERIFY(!beside.claim(dialogs));
    }
    QCOMPARE(dialogs.messages(), QStringList{question});

    // Killed, it leaves its lock; the next program takes it over without a question.
    running.kill();
    // Waiting for the end matters here: nothing alive may stand behind the lock when next claims
    // it.
    QVERIFY(running.waitForFinished());
    QVERIFY(QFile::exists(lockFile));
    dialogs.clear();
    FolderLock next(settings);
    QVERIFY(next.claim(dialogs));
    // claim also returns true for a user who goes on beside another program, so its result alone
    // does not say that the lock was taken.
    QVERIFY(next.isLocked());
    QVERIFY(dialogs.messages().isEmpty());
}

// A folder turned read-only while the program ran keeps its lock after the end: the next
// program there, which cannot save either, starts without asking.
void TestCommandLine::staleLockInAReadOnlyFolder()
{
    SKIP_WITHOUT_READ_ONLY_FOLDER();
    QTemporaryDir home;
    const QString settings = home.filePath(s("sorelane.INI"));
    const QString lockFile = settings + s(".lock");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(s("SORELANE_HOME"), home.path());
    env.insert(s("QT_QPA_PLATFORM"), s("offscreen"));
    QProcess running;
    running.setProcessEnvironment(env);
    running.setWorkingDirectory(home.path());
    running.start(SorelaneExecutable(), QStringList());
    QVERIFY(running.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lockFile), 20000);
    ReadOnlyFolder readOnly(home.path());
    QVERIFY(readOnly.isValid());
    running.kill();
    QVERIFY(running.waitForFinished());
    QVERIFY(QFile::exists(lockFile));

    ScriptedDialogs dialogs;
    dialogs.confirmAnswers = {false};
    FolderLock next(settings);
    QVERIFY(next.claim(dialogs));
    QCOMPARE(dialogs.messages(), QStringList());
}

void TestCommandLine::answersOnTheTerminal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("help") << QStringList{s("--help")} << 0 << s("--pdf <fichier>") << QString();
    QTest::newRow("help with Qt's options")
        << QStringList{s("--help-all")} << 0 << s("-platform") << QString();
    QTest::newRow("help with Qt's options, the program's own in French")
        << QStringList{s("--help-all")} << 0 << s("restaurée au démarrage") << QString();
    QTest::newRow("version") << QStringList{s("--version")} << 0
                             << s("Sorelane %1").arg(File_Version()) << QString();
    QTest::newRow("pdf without a file") << QStringList{s("--pdf")} << 1 << QString() << s("pdf");
}

void TestCommandLine::answersOnTheTerminal()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir home;
    const ProgramRun run = RunSorelane(home.path(), arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.out.contains(out), qPrintable(run.out));
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    // Nothing of the program's own files is touched.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestCommandLine::otherArgumentsLeaveTheWindowAlone()
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(s("SORELANE_HOME"), home.path());
    env.insert(s("QT_QPA_PLATFORM"), s("offscreen"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.path());
    process.start(SorelaneExecutable(), {s("feuille.txt"), s("--autre-option")});
    QVERIFY(process.waitForStarted());
    // The window runs, as it would without them, its messages in boxes of its own.
    QVERIFY(!process.waitForFinished(1500));
    process.kill();
    process.waitForFinished();
    const QString err = ProgramOutputText(process.readAllStandardError());
    QVERIFY2(err.contains(s("Option inconnue ignorée : autre-option")), qPrintable(err));
    QVERIFY2(!err.contains(s("Création du Dossier")), qPrintable(err));
}

void TestCommandLine::aPictureArgumentWaitsForTheAnswer()
{
    QTemporaryDir home;
    // The models folder of the built-in form exists: no first-start message in the way.
    QVERIFY(QDir(home.path()).mkdir(s("feuille_de_soin_medecin")));
    QTemporaryDir elsewhere;
    const QString picture = elsewhere.filePath(s("scan.png"));
    QImage scan(40, 60, QImage::Format_RGB32);
    scan.fill(Qt::white);
    QVERIFY(scan.save(picture));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(s("SORELANE_HOME"), home.path());
    env.insert(s("QT_QPA_PLATFORM"), s("offscreen"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.path());
    process.start(SorelaneExecutable(), {picture});
    QVERIFY(process.waitForStarted());
    // As "Ouvrir avec" from a file manager: the program asks (the end-to-end case
    // open_with_picture answers), and until then the form and its settings stay.
    // The version file tells that the layout load ran.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath(s("sorelane.version"))), 15000);
    QTest::qWait(2000);
    const QString settings = home.filePath(s("sorelane.INI"));
    process.kill();
    process.waitForFinished();
    QVERIFY2(!readAll(settings).contains("scan"), readAll(settings).constData());
    QVERIFY(!QFile::exists(elsewhere.filePath(s("scan"))));
}

// The class with Q_OBJECT is defined in this source and not in a header, so the moc output has to
// be included after it.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
