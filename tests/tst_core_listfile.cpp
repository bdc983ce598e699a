/*
 * Checks how list files are read and written, byte for byte, in the encodings the rows cover. Each
 * test works in a temporary folder made by init() and removed by cleanup(). The data rows give raw
 * bytes on one side and decoded lines on the other, and write() also reads its result back, so the
 * two directions must agree.
 */
#include "core/error.h"
#include "core/listfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// QStringList from UTF-8 literals.
QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // The marker makes a file that was never written differ from an empty one in a comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failure here is recorded and leaves only this helper; the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TstCoreListFile : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_home;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        // Set again for each test, since each has its own folder.
        qputenv("SORELANE_HOME", QFile::encodeName(m_home->path()));
    }
    void cleanup()
    {
        qunsetenv("SORELANE_HOME");
        // Destroying the object deletes the folder and what the test left in it.
        m_home.reset();
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("missing") << QByteArray() << QStringList{};
        // An empty but non-null array, so the file is created with no bytes, unlike the row above.
        QTest::newRow("empty") << QByteArray("") << QStringList{};
        QTest::newRow("CR LF") << QByteArray("b\r\na\r\n") << texts({"b", "a"});
        QTest::newRow("mixed ends") << QByteArray("a\nb\rc\r\nd") << texts({"a", "b", "c", "d"});
        QTest::newRow("blank lines kept")
            << QByteArray("a\r\n\r\n b \r\n") << texts({"a", "", " b "});
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // "c" of "con" is one.
        QTest::newRow("Windows-1252") << QByteArray("M\xE2"
                                                    "con\r\n\x80\r\n")
                                      << texts({"M\u00E2con", "\u20AC"});
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF\xCE\xA9\r\n") << texts({"\u03A9"});
        // The length is given because the text holds zero bytes, at which the plain constructor
        // would stop.
        QTest::newRow("UTF-16LE mark")
            << QByteArray("\xFF\xFE\xA9\x03\r\x00\n\x00x\x00", 10) << texts({"\u03A9", "x"});
    }
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        const QString file = m_home->filePath(QStringLiteral("VILLES.TXT"));
        if (!content.isNull())
            writeBytes(file, content);
        QCOMPARE(ListFile_Read(file), lines);
    }

    void write_data()
    {
        QTest::addColumn<QByteArray>("before"); // null: no file
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("Windows-1252") << QByteArray() << texts({"Agen", "M\u00E2con \u20AC"})
                                      << QByteArray("Agen\r\nM\xE2"
                                                    "con \x80\r\n");
        // An empty list truncates the file to nothing, without a last line end.
        QTest::newRow("empty list") << QByteArray("a\r\n") << QStringList{} << QByteArray("");
        // The omega has no Windows-1252 code, so the whole file turns to UTF-8, the "é" included.
        QTest::newRow("beyond Windows-1252: UTF-8 mark")
            << QByteArray("a\r\n") << texts({"\u00E9", "\u03A9"})
            << QByteArray("\xEF\xBB\xBF\xC3\xA9\r\n\xCE\xA9\r\n");
        // "é" would fit Windows-1252, but the mark already in the file decides the encoding.
        QTest::newRow("UTF-8 mark kept") << QByteArray("\xEF\xBB\xBFx\r\n") << texts({"\u00E9"})
                                         << QByteArray("\xEF\xBB\xBF\xC3\xA9\r\n");
        // The old content matters only for its mark; the line ends are two bytes per character as
        // well.
        QTest::newRow("UTF-16LE mark kept") << QByteArray("\xFF\xFEx\x00", 4) << texts({"\u03A9"})
                                            << QByteArray("\xFF\xFE\xA9\x03\r\x00\n\x00", 8);
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, after);
        const QString file = m_home->filePath(QStringLiteral("CPAMS.TXT"));
        if (!before.isNull())
            writeBytes(file, before);
        ListFile_Write(file, lines);
        QCOMPARE(readBytes(file), after);
        QCOMPARE(ListFile_Read(file), lines);
    }

    void writeFailure()
    {
        // The folder "none" does not exist, so the file cannot be created.
        const QString file = m_home->filePath(QStringLiteral("none/TAMPONS.TXT"));
        QString text;
        try {
            ListFile_Write(file, {QStringLiteral("x")});
        } catch (const Error &e) {
            text = e.text();
        }
        // If nothing is thrown, `text` is still empty and the comparison fails.
        QCOMPARE(text,
                 QStringLiteral("Impossible d'écrire dans ") + QDir::toNativeSeparators(file));
    }
};

QTEST_GUILESS_MAIN(TstCoreListFile)
#include "tst_core_listfile.moc"
