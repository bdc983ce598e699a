/*
 * Pins down how list files are read and written by comparing exact bytes, lines and French error
 * messages. The data rows pair file bytes with the expected lines; read() goes from bytes to
 * lines, and write() goes from lines to bytes and back again. The remaining slots make
 * ListFile_Write fail and compare the text of the Error it throws. They all work in the folder of
 * m_home, which init() renews, so no row sees another's files.
 */
#include "core/error.h"
#include "core/listfile.h"
#include "testfiles.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

class TstCoreListFile : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each data row, not just each slot, so the "missing"
    // row does not find the VILLES.TXT of an earlier row.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(m_home->isValid());
    }
    void cleanup() { m_home.reset(); }

    void read_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("missing") << QByteArray() << QStringList{};
        QTest::newRow("empty") << QByteArray("") << QStringList{};
        QTest::newRow("CR LF") << QByteArray("b\r\na\r\n") << Texts({"b", "a"});
        // CR, LF and CR LF each end one line, so the pair after "c" gives no empty line before
        // "d".
        QTest::newRow("mixed ends") << QByteArray("a\nb\rc\r\nd") << Texts({"a", "b", "c", "d"});
        QTest::newRow("blank lines kept")
            << QByteArray("a\r\n\r\n b \r\n") << Texts({"a", "", " b "});
        // The literal is split because "c" is a hex digit and would otherwise be taken into the
        // escape \xE2.
        QTest::newRow("Windows-1252") << QByteArray("M\xE2"
                                                    "con\r\n\x80\r\n")
                                      << Texts({"M\u00E2con", "\u20AC"});
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF\xCE\xA9\r\n") << Texts({"\u03A9"});
        QTest::newRow("UTF-8 without mark")
            << QByteArray("\xC3\x89vry\r\nAgen\r\n") << Texts({"\u00C9vry", "Agen"});
        // The length is given because the bytes hold zeros, where a plain C string would end.
        QTest::newRow("UTF-16LE mark")
            << QByteArray("\xFF\xFE\xA9\x03\r\x00\n\x00x\x00", 10) << Texts({"\u03A9", "x"});
        // The first CR ends an empty line and CR LF ends another; the last LF closes an empty line
        // and opens no sixth one.
        QTest::newRow("CR CR LF, ends left open")
            << QByteArray("\r\r\na\rb\n\n") << Texts({"", "", "a", "b", ""});
    }
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        const QString file = m_home->file(QStringLiteral("VILLES.TXT"));
        if (!content.isNull())
            WriteBytes(file, content);
        QCOMPARE(ListFile_Read(file), lines);

        // In two steps: the text, then its lines as views.
        QString text = QStringLiteral("left over");
        // The text starts out filled, so the "missing" row passes only if a failed read also
        // empties it.
        QCOMPARE(ListFile_ReadText(file, &text), !content.isNull());
        QStringList viewed;
        for (QStringView line : ListFile_Lines(text))
            viewed.append(line.toString());
        QCOMPARE(viewed, lines);
    }

    void write_data()
    {
        QTest::addColumn<QByteArray>("before"); // null: no file
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("Windows-1252") << QByteArray() << Texts({"Agen", "M\u00E2con \u20AC"})
                                      << QByteArray("Agen\r\nM\xE2"
                                                    "con \x80\r\n");
        // No lines means no bytes at all, not a lone line break.
        QTest::newRow("empty list") << QByteArray("a\r\n") << QStringList{} << QByteArray("");
        QTest::newRow("beyond Windows-1252: UTF-8 mark")
            << QByteArray("a\r\n") << Texts({"\u00E9", "\u03A9"})
            << QByteArray("\xEF\xBB\xBF\xC3\xA9\r\n\xCE\xA9\r\n");
        QTest::newRow("UTF-8 mark kept") << QByteArray("\xEF\xBB\xBFx\r\n") << Texts({"\u00E9"})
                                         << QByteArray("\xEF\xBB\xBF\xC3\xA9\r\n");
        QTest::newRow("UTF-8 without mark kept")
            << QByteArray("\xC3\x89vry\r\n") << Texts({"\u00C9vry", "\u03A9"})
            << QByteArray("\xC3\x89vry\r\n\xCE\xA9\r\n");
        QTest::newRow("ASCII file: Windows-1252")
            << QByteArray("Agen\r\n") << Texts({"\u00C9vry"}) << QByteArray("\xC9vry\r\n");
        QTest::newRow("Windows-1252 bytes that would read as UTF-8")
            << QByteArray("Agen\r\n") << Texts({"\u00C3\u00A9"})
            << QByteArray("\xEF\xBB\xBF\xC3\x83\xC2\xA9\r\n");
        QTest::newRow("UTF-16LE mark kept") << QByteArray("\xFF\xFEx\x00", 4) << Texts({"\u03A9"})
                                            << QByteArray("\xFF\xFE\xA9\x03\r\x00\n\x00", 8);
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, after);
        const QString file = m_home->file(QStringLiteral("CPAMS.TXT"));
        if (!before.isNull())
            WriteBytes(file, before);
        ListFile_Write(file, lines);
        QCOMPARE(ReadBytes(file), after);
        QCOMPARE(ListFile_Read(file), lines);
    }

#ifdef Q_OS_UNIX
    // A pipe where a list file belongs is neither waited on nor replaced.
    void writeOverAPipe()
    {
        const QString file = m_home->file(QStringLiteral("VILLES.TXT"));
        QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        QString text;
        try {
            ListFile_Write(file, {QStringLiteral("Agen")});
        } catch (const Error &e) {
            // Without an exception the text stays empty and the comparison below fails.
            text = e.text();
        }
        QCOMPARE(text, QStringLiteral("Impossible d'écrire dans ") +
                           QDir::toNativeSeparators(file) +
                           QStringLiteral(" : ce n'est pas un fichier ordinaire"));
        QVERIFY(QFileInfo(file).exists() && !QFileInfo(file).isFile());
    }
#endif

    void writeFailure()
    {
        // The folder "none" is never created, so the write has nowhere to go.
        const QString file = m_home->file(QStringLiteral("none/TAMPONS.TXT"));
        QString text;
        try {
            ListFile_Write(file, {QStringLiteral("x")});
        } catch (const Error &e) {
            text = e.text();
        }
        QCOMPARE(text, QStringLiteral("Impossible d'écrire dans ") +
                           QDir::toNativeSeparators(file) +
                           WriteReason("le dossier n'existe pas", ENOENT));
    }
};

QTEST_GUILESS_MAIN(TstCoreListFile)
#include "tst_core_listfile.moc"
