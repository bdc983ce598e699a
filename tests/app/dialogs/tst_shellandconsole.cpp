// What the program hands to the Windows shell, and what it writes on the terminal without a
// window.
#include "app/dialogs/consoledialogs.h"
#include "app/dialogs/shellopen.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cstdio>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <shellapi.h>
#endif

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

class TestShellAndConsole : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quotedArgument_data();
    void quotedArgument();
    void consoleMessagesInUtf8();
    void fileWithoutADesktopProgram_data();
    void fileWithoutADesktopProgram();
};

void TestShellAndConsole::quotedArgument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("notes file") << s("c:\\sorelane\\_NOTES.TXT")
                                << s("\"c:\\sorelane\\_NOTES.TXT\"");
    QTest::newRow("blanks") << s("C:\\Program Files\\Mon cabinet\\_NOTES.TXT")
                            << s("\"C:\\Program Files\\Mon cabinet\\_NOTES.TXT\"");
    QTest::newRow("accents") << s("c:\\médecin\\_NOTES.TXT") << s("\"c:\\médecin\\_NOTES.TXT\"");
    // A backslash before the closing quote would escape it.
    QTest::newRow("trailing backslash") << s("c:\\sorelane\\") << s("\"c:\\sorelane\\\\\"");
    QTest::newRow("quote") << s("a\"b") << s("\"a\\\"b\"");
    QTest::newRow("backslash before a quote") << s("a\\\"b") << s("\"a\\\\\\\"b\"");
    QTest::newRow("UNC path") << s("\\\\serveur\\partage\\_NOTES.TXT")
                              << s("\"\\\\serveur\\partage\\_NOTES.TXT\"");
    QTest::newRow("empty") << QString() << s("\"\"");
}

void TestShellAndConsole::quotedArgument()
{
    QFETCH(QString, argument);
    QFETCH(QString, quoted);
    QCOMPARE(Shell_QuotedArgument(argument), quoted);
#ifdef Q_OS_WIN
    // Read back as Windows splits a command line: one argument, the same text.
    const std::wstring line = (s("notepad.exe ") + quoted).toStdWString();
    int count = 0;
    LPWSTR *parts = CommandLineToArgvW(line.c_str(), &count);
    QVERIFY(parts);
    const QStringList read = [&] {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list.append(QString::fromWCharArray(parts[i]));
        return list;
    }();
    LocalFree(parts);
    QCOMPARE(read, (QStringList{s("notepad.exe"), argument}));
#endif
}

// Whatever the system's 8-bit code page (Windows-1252 on Windows), a file or a pipe gets
// UTF-8, lines ending with a line feed.
void TestShellAndConsole::consoleMessagesInUtf8()
{
    std::FILE *file = std::tmpfile();
    QVERIFY(file);
    {
        ConsoleDialogs dialogs(file);
        dialogs.error(s("Traductions françaises introuvables\rœuvre gardée"));
        dialogs.openExternally(QUrl(s("https://exemple.fr/")));
    }
    std::rewind(file);
    QByteArray bytes(4096, '\0');
    bytes.truncate(qsizetype(std::fread(bytes.data(), 1, size_t(bytes.size()), file)));
    std::fclose(file);
    QCOMPARE(bytes, QByteArray("Traductions fran\xC3\xA7"
                               "aises introuvables\n\xC5\x93uvre gard\xC3\xA9"
                               "e\nhttps://exemple.fr/ : annul\xC3\xA9 (pas de fen\xC3\xAAtre)\n"));
}

QTEST_GUILESS_MAIN(TestShellAndConsole)
void TestShellAndConsole::fileWithoutADesktopProgram_data()
{
    QTest::addColumn<QByteArray>("xdgMime"); // the body of the script, empty: no xdg-mime
    QTest::addColumn<bool>("program");
    const QByteArray query = "[ \"$1 $2 $3\" = \"query default image/jpeg\" ] && ";
    QTest::newRow("a picture program") << query + "echo visionneuse.desktop" << true;
    QTest::newRow("none") << query + "echo" << false;
    // Nothing known: the launcher is left to say it.
    QTest::newRow("xdg-mime fails") << QByteArray("exit 4") << true;
    QTest::newRow("no xdg-mime") << QByteArray() << true;
}

// xdg-open, asked for a file of a type no program takes, does nothing and says nothing.
void TestShellAndConsole::fileWithoutADesktopProgram()
{
#ifdef Q_OS_WIN
    QSKIP("the Windows shell says itself when no program takes a type");
#else
    QFETCH(QByteArray, xdgMime);
    QFETCH(bool, program);
    QTemporaryDir bin;
    if (!xdgMime.isEmpty()) {
        QFile file(bin.filePath(QStringLiteral("xdg-mime")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + xdgMime + "\n");
        file.close();
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    }
    // Only the test's folder: no xdg-mime of the machine's.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ":/nowhere");
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    const QString picture = bin.filePath(QStringLiteral("forme.jpg"));
    QFile(picture).open(QIODevice::WriteOnly);

    QCOMPARE(Shell_HasProgramFor(picture), program);
#endif
}

#include "tst_shellandconsole.moc"
