#include "core/ini.h"
#include "testfiles.h"
#include "testhome.h"

#include <QDir>
#include <QTest>
#include <memory>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

// Our INI module against the system's own private-profile functions: the same starting
// bytes in two files, the same writes through each, then the same bytes and the same reads.

namespace {

struct Write
{
    Write(QStringView s, QStringView k, QStringView v)
        : section(s.toString()), key(k.toString()), value(v.toString())
    {
    }
    QString section, key, value;
};
using Writes = QList<Write>;

struct Read
{
    Read(QStringView s, QStringView k) : section(s.toString()), key(k.toString()) {}
    QString section, key;
};
using Reads = QList<Read>;

const QString kDefault = QStringLiteral("<none>");

#ifdef Q_OS_WIN
const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

QString systemRead(const Read &read, const QString &file)
{
    std::vector<wchar_t> buffer(4096, L'\0');
    const DWORD size =
        GetPrivateProfileStringW(wide(read.section), wide(read.key), wide(kDefault), buffer.data(),
                                 DWORD(buffer.size()), wide(QDir::toNativeSeparators(file)));
    return QString::fromWCharArray(buffer.data(), int(size));
}

bool systemWrite(const Write &write, const QString &file)
{
    return WritePrivateProfileStringW(wide(write.section), wide(write.key), wide(write.value),
                                      wide(QDir::toNativeSeparators(file)));
}
#endif

} // namespace

Q_DECLARE_METATYPE(Writes)
Q_DECLARE_METATYPE(Reads)

class TstCoreIniWindows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;

private Q_SLOTS:
    void initTestCase()
    {
#ifndef Q_OS_WIN
        QSKIP("compares with the Windows private-profile functions");
#else
        // The module's code page for files without a mark is Windows-1252.
        if (GetACP() != 1252)
            QSKIP("the system's ANSI code page is not Windows-1252");
#endif
    }
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(m_home->isValid());
    }
    void cleanup()
    {
        m_home.reset();
    }

    // Rows left out, for Wine's ways: it writes the whole file again from its own reading,
    // where Windows keeps the bytes it does not change (a todo_wine of Wine's own tests), so
    // blank lines, indents, blanks around "=" and LF or CR line ends are lost and a new key
    // goes after the comments and lines without "=" ending its section; it strips a written
    // value's blanks, which none of its tests shows Windows doing; and it writes into a line
    // without "=" named like the key, which Windows does not list as a key (Wine's tests).
    void sameAsTheSystem_data()
    {
        QTest::addColumn<QByteArray>("before"); // null: no file
        QTest::addColumn<Writes>("writes");
        QTest::addColumn<Reads>("reads");
        QTest::addColumn<bool>("sameBytes");

        const Reads sk{{u"S", u"k"}};
        QTest::newRow("replaced in place, spelling kept")
            << QByteArray("[s]\r\nKey=old\r\nj=1\r\n") << Writes{{u"S", u"KEY", u"new"}}
            << Reads{{u"S", u"key"}, {u"s", u"J"}} << true;
        QTest::newRow("new key after the last key")
            << QByteArray("[S]\r\n; c\r\na=1\r\n[T]\r\nb=2\r\n") << Writes{{u"S", u"k", u"v"}} << sk
            << true;
        QTest::newRow("new key after a last line without break")
            << QByteArray("[S]\r\na=1") << Writes{{u"S", u"k", u"v"}} << sk << true;
        QTest::newRow("new key in a section without keys")
            << QByteArray("[S]\r\n[T]\r\nb=2\r\n") << Writes{{u"S", u"k", u"v"}} << sk << true;
        QTest::newRow("new section after a line break")
            << QByteArray("[T]\r\na=1\r\n") << Writes{{u"S", u"k", u"v"}} << sk << true;
        QTest::newRow("new section after a last line without break")
            << QByteArray("[T]\r\na=1") << Writes{{u"S", u"k", u"v"}} << sk << true;
        QTest::newRow("missing file created")
            << QByteArray() << Writes{{u"S", u"k", u"v"}, {u"S", u"j", u"w"}, {u"T", u"k", u"x"}}
            << Reads{{u"S", u"k"}, {u"S", u"j"}, {u"T", u"k"}} << true;
        QTest::newRow("empty file") << QByteArray("") << Writes{{u"S", u"k", u"v"}} << sk << true;
        QTest::newRow("names without case")
            << QByteArray("[sEcT]\r\nKeY=1\r\n")
            << Writes{{u"SECT", u"key", u"2"}, {u"Sect", u"J", u"3"}}
            << Reads{{u"sect", u"KEY"}, {u"SECT", u"j"}} << true;
        QTest::newRow("only A to Z have a case")
            << QByteArray("[\xC9]\r\nk=1\r\n") << Writes{{u"\u00E9", u"k", u"2"}}
            << Reads{{u"\u00C9", u"k"}, {u"\u00E9", u"k"}} << true;
        QTest::newRow("duplicate sections")
            << QByteArray("[S]\r\nk=1\r\n[T]\r\n[S]\r\nk=3\r\nj=4\r\n")
            << Writes{{u"S", u"k", u"9"}, {u"S", u"i", u"5"}}
            << Reads{{u"S", u"k"}, {u"S", u"j"}, {u"S", u"i"}} << true;
        QTest::newRow("duplicate keys")
            << QByteArray("[S]\r\nk=1\r\nK=2\r\n") << Writes{{u"S", u"k", u"9"}} << sk << true;
        QTest::newRow("spaces and quotes")
            << QByteArray("[S]\r\na=\"x y\"\r\nb='z'\r\nc=\"\r\nd=\"e'\r\ne=1 ;f\r\n")
            << Writes{{u"S", u"k", u"\"a b\""}, {u"S", u"j", u"'c'"}, {u"S", u"i", u"d \" e"}}
            << Reads{{u"S", u"a"}, {u"S", u"b"}, {u"S", u"c"}, {u"S", u"d"},
                     {u"S", u"e"}, {u"S", u"k"}, {u"S", u"j"}, {u"S", u"i"}}
            << true;
        QTest::newRow("line without =")
            << QByteArray("[S]\r\nfoo\r\na=1\r\n") << Writes{{u"S", u"k", u"v"}}
            << Reads{{u"S", u"foo"}, {u"S", u"a"}, {u"S", u"k"}} << true;
        QTest::newRow("UTF-16LE with its mark")
            << Utf16Le(QStringLiteral("[S]\r\nk=\u03A9\r\n"))
            << Writes{{u"S", u"j", u"\u00E9\u0152"}, {u"T", u"k", u"\u4E2D"}}
            << Reads{{u"S", u"k"}, {u"S", u"j"}, {u"T", u"k"}} << true;
        // Bytes that are no UTF-8: a file that is valid UTF-8 beyond ASCII is read as UTF-8
        // here, where the system reads its code page.
        QTest::newRow("Windows-1252")
            << QByteArray("[S]\r\nj=\x80\xE9\x81\r\n") << Writes{{u"S", u"k", u"\u20AC\u00E9"}}
            << Reads{{u"S", u"j"}, {u"S", u"k"}} << true;
        QTest::newRow("CR line ends") << QByteArray("[S]\rk=1\r[T]\rk=2") << Writes{}
                                      << Reads{{u"S", u"k"}, {u"T", u"k"}} << true;
        // The system turns what its code page lacks into other characters ("?", or "O" for
        // an omega), where ours turns the file into UTF-16LE, which the system reads alike.
        QTest::newRow("beyond Windows-1252")
            << QByteArray("[T]\r\nj=\xE9\r\n") << Writes{{u"S", u"k", u"\u03A9"}}
            << Reads{{u"T", u"j"}, {u"S", u"k"}} << false;
    }
    void sameAsTheSystem()
    {
#ifdef Q_OS_WIN
        QFETCH(QByteArray, before);
        QFETCH(Writes, writes);
        QFETCH(Reads, reads);
        QFETCH(bool, sameBytes);
        const QString system = m_home->file(QStringLiteral("system.ini"));
        const QString ours = m_home->file(QStringLiteral("ours.ini"));
        if (!before.isNull()) {
            WriteBytes(system, before);
            WriteBytes(ours, before);
        }
        const auto readsAlike = [&](const QString &file) {
            for (const Read &read : reads) {
                QCOMPARE(Ini_ReadString(read.section, read.key, kDefault, file),
                         systemRead(read, file));
            }
        };
        readsAlike(ours);
        if (QTest::currentTestFailed())
            return;
        for (const Write &write : writes) {
            QVERIFY(systemWrite(write, system));
            Ini_WriteString(write.section, write.key, write.value, ours);
        }
        if (sameBytes)
            QCOMPARE(ReadBytes(ours), ReadBytes(system));
        readsAlike(ours);
        if (QTest::currentTestFailed())
            return;
        readsAlike(system);
#endif
    }
};

QTEST_GUILESS_MAIN(TstCoreIniWindows)
#include "tst_core_iniwindows.moc"
