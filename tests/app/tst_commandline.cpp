#include "core/appinfo.h"
#include "pdftools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The program itself, built at the top of the build tree.
QString program()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(s("../sorelane"));
}

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program on a machine without a display, with `home` as its application folder
// and current directory.
Run runProgram(const QString &home, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(s(name));
    env.insert(s("SORELANE_HOME"), home);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home);
    process.start(program(), arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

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
    void initTestCase() { QVERIFY2(QFile::exists(program()), qPrintable(program())); }
    void pdfOfTheRestoredSheet();
    void pdfThatCannotBeWritten();
    void answersOnTheTerminal_data();
    void answersOnTheTerminal();
    void otherArgumentsLeaveTheWindowAlone();
};

void TestCommandLine::pdfOfTheRestoredSheet()
{
    QTemporaryDir home;
    const QString settings = home.filePath(s("sorelane.INI"));
    const QByteArray stored = "[IDENTITE]\r\nNOM=DUPONT JEAN\r\nMATRICULE=1850275123456\r\n";
    QFile file(settings);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(stored);
    file.close();

    const QString pdf = home.filePath(s("sheet.pdf"));
    const Run run = runProgram(home.path(), {s("--pdf"), pdf});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());
    // The message a window would have shown goes to the terminal.
    QVERIFY2(run.err.contains(s("Création du Dossier des Modèles SORELANE en")),
             qPrintable(run.err));

    const PdfText page = ReadPdfText(pdf);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    QCOMPARE(page.pageCount, 1);
    QVERIFY(qAbs(page.pageSize.width() - 595.3) < 1.5);
    QVERIFY(qAbs(page.pageSize.height() - 841.9) < 1.5);
    QCOMPARE(page.find(s("DUPONT")).size(), 1);
    QCOMPARE(page.find(s("1850275123456")).size(), 1);
    QCOMPARE(CountPdfImages(pdf), 0);

    // Nothing saved: the settings as they were, no layout file.
    QCOMPARE(readAll(settings), stored);
    QCOMPARE(QDir(home.path()).entryList({s("*.INI")}, QDir::Files),
             QStringList{s("sorelane.INI")});
}

void TestCommandLine::pdfThatCannotBeWritten()
{
    QTemporaryDir home;
    const QString pdf = home.filePath(s("no-such-folder/sheet.pdf"));
    const Run run = runProgram(home.path(), {s("--pdf"), pdf});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(s("Impossible d'écrire dans ") + QDir::toNativeSeparators(pdf)),
             qPrintable(run.err));
    QVERIFY(!QFile::exists(pdf));
}

void TestCommandLine::answersOnTheTerminal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("help") << QStringList{s("--help")} << 0 << s("--pdf <fichier>") << QString();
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
    const Run run = runProgram(home.path(), arguments);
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
    process.start(program(), {s("feuille.txt"), s("--autre-option")});
    QVERIFY(process.waitForStarted());
    // The window runs, as it would without them, its messages in boxes of its own.
    QVERIFY(!process.waitForFinished(1500));
    process.kill();
    process.waitForFinished();
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(err.contains(s("Option inconnue ignorée : autre-option")), qPrintable(err));
    QVERIFY2(!err.contains(s("Création du Dossier")), qPrintable(err));
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
