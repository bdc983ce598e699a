/*
 * Checks reading, writing, caching and batching of INI files through the Ini_ functions, and
 * through IniDocument directly where the line index matters. Most cases write exact bytes to a
 * file in a fresh folder, call the function under test, then compare either the value read or the
 * whole file byte for byte. A slot ending in _data fills a table, and Qt Test runs the slot of the
 * same name once for each row. Writes go to disk at once unless an IniBatch is alive; then they
 * gather in memory, where reads see them, until the outermost commit().
 */
#include "core/appinfo.h"
#include "core/error.h"
#include "core/ini.h"
#include "core/inicache.h"
#include "core/inidocument.h"
#include "core/textfile.h"
#include "testfiles.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>
#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Turns a thrown Error into its text so that it can be compared. Another type of exception passes
// through, and an action that succeeds gives a marker that matches none of the messages expected
// here.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Error &e) {
        return e.text();
    }
    return QStringLiteral("<no error>");
}

// One write of a script: file 0 or 1 of the case's folder.
struct Write
{
    // Indexes the two names in batch(), which also has one "before" column for each file, so a
    // third file needs more than a new number here.
    int file;
    QString section, key, value;
};
using Script = QList<Write>;

} // namespace

// addColumn and QFETCH carry a Script through Qt's metatype system. The macro specializes a global
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Script)

class TstCoreIni : public QObject
{
    Q_OBJECT

private:
    // Set only between init() and cleanup(), which Qt Test runs around each row of a table, so no
    // row sees files left by the one before.
    std::unique_ptr<TestHome> m_home;
    QString path(const QString &name) const { return m_home->file(name); }

private Q_SLOTS:
    void init()
    {
        // make_unique builds the new home before the assignment would drop an old one. As
        // cleanup() has emptied the pointer by then, two homes never exist together.
        m_home = std::make_unique<TestHome>();
        // When this check fails, Qt Test does not run the test body for that row.
        QVERIFY(m_home->isValid());
    }
    void cleanup() { m_home.reset(); }

    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        // Must stay the same text as the default passed in read(); it tells an absent key from one
        // found with an empty value.
        const QString def = QStringLiteral("<default>");
        const QString s = QStringLiteral("S");
        const QString k = QStringLiteral("k");
        QTest::newRow("plain") << QByteArray("[S]\r\nk=v\r\n") << s << k << "v";
        QTest::newRow("names case-blind") << QByteArray("[s]\r\nKEY=v") << s << "key"
                                          << "v";
        // Byte C9 is É in Windows-1252. Asking for é does not find it, since only the letters A to
        // Z are compared without case; the next row finds it by its exact letter.
        QTest::newRow("only A-Z have a case")
            << QByteArray("[\xC9]\r\nk=v") << QStringLiteral("\u00E9") << k << def;
        QTest::newRow("accented name")
            << QByteArray("[\xC9]\r\nk=v") << QStringLiteral("\u00C9") << k << "v";
        // The j line comes first so that the line break under test is what makes k a key of its
        // own.
        QTest::newRow("LF") << QByteArray("[S]\nj=1\nk=v\n") << s << k << "v";
        QTest::newRow("CR") << QByteArray("[S]\rj=1\rk=v\r") << s << k << "v";
        // Names are trimmed on both sides of the comparison: the file has " S ", the caller asks
        // for " S". The value loses its outer blanks and keeps the one inside.
        QTest::newRow("trimmed") << QByteArray("\t [ S ] \r\n  k \t=  v w  \r\n") << " S" << k
                                 << "v w";
        QTest::newRow("text after ] ignored") << QByteArray("[S] x=1\r\nk=v") << s << k << "v";
        // The name runs to the last bracket of the line: "[a]b] c" is the section "a]b", and the
        // text after that bracket is dropped.
        QTest::newRow("name to the last ]") << QByteArray("[a]b] c\r\nk=v") << "a]b" << k << "v";
        QTest::newRow("no inline comment") << QByteArray("[S]\r\nk=1 ;x") << s << k << "1 ;x";
        // Asks for the key by its name with the semicolon, to show that the line is skipped as a
        // whole and not stored under an odd name.
        QTest::newRow("; comment") << QByteArray("[S]\r\n;k=v\r\n") << s << ";k" << def;
        QTest::newRow("# is no comment") << QByteArray("[S]\r\n#k=v") << s << "#k"
                                         << "v";
        QTest::newRow("split at first =") << QByteArray("[S]\r\nk=a=b") << s << k << "a=b";
        QTest::newRow("line without =") << QByteArray("[S]\r\nk\r\n") << s << k << def;
        QTest::newRow("key before sections") << QByteArray("k=v\r\n[S]\r\n") << s << k << def;
        QTest::newRow("first key wins") << QByteArray("[S]\r\nk=1\r\nK=2") << s << k << "1";
        // Sections of one name are not merged. j stands only in the second [S], so the lookup ends
        // in the first and gives the default.
        QTest::newRow("first section wins")
            << QByteArray("[S]\r\nk=1\r\n[T]\r\n[S]\r\nk=3\r\nj=4") << s << "j" << def;
        QTest::newRow("empty value") << QByteArray("[S]\r\nk=") << s << k << "";
        // Blanks around the value go first, then one matching pair of quotes. Blanks inside the
        // quotes would therefore survive.
        QTest::newRow("double quotes") << QByteArray("[S]\r\nk= \"a b\" ") << s << k << "a b";
        QTest::newRow("single quotes") << QByteArray("[S]\r\nk='a'") << s << k << "a";
        QTest::newRow("empty quotes") << QByteArray("[S]\r\nk=\"\"") << s << k << "";
        QTest::newRow("unmatched quotes") << QByteArray("[S]\r\nk=\"a'") << s << k << "\"a'";
        // A single quote is both the first and the last character, yet not a pair, so it stays.
        QTest::newRow("one quote") << QByteArray("[S]\r\nk=\"") << s << k << "\"";
        QTest::newRow("inner quotes") << QByteArray("[S]\r\nk=\"a\"b\"") << s << k << "a\"b";
        QTest::newRow("long value")
            << QByteArray("[S]\r\nk=" + QByteArray(5000, 'x')) << s << k << QString(5000, u'x');
        // Windows-1252 assigns no character to 81; it reads as U+0081, so the byte has a character
        // to come back from. The others map to the euro sign, é and Ÿ.
        QTest::newRow("Windows-1252")
            << QByteArray("[S]\r\nk=\x80\xE9\x81\x9F") << s << k << "\u20AC\u00E9\u0081\u0178";
        QTest::newRow("UTF-8 mark")
            << QByteArray("\xEF\xBB\xBF[S]\r\nk=\xE2\x82\xAC\xCE\xA9") << s << k << "\u20AC\u03A9";
        // C3 89 is valid UTF-8 and is taken as such even without a mark. A lone E9, as in the
        // Windows-1252 row, is not valid UTF-8 and is read as a single-byte character.
        QTest::newRow("UTF-8 without mark")
            << QByteArray("[S]\r\nk=\xC3\x89vry") << s << k << "\u00C9vry";
        QTest::newRow("UTF-16LE mark")
            << Utf16Le(QStringLiteral("[S]\r\nk=\u03A9\u00E9\r\n")) << s << k << "\u03A9\u00E9";
        QTest::newRow("UTF-16BE mark")
            << Utf16Be(QStringLiteral("[s]\r\nk=\u03A9\r\n")) << s << k << "\u03A9";
        // Without its closing bracket the line opens no section, so k=v still stands before any
        // section and cannot be found.
        QTest::newRow("header without ]") << QByteArray("[S\r\nk=v") << s << k << def;
        // For the same reason such a line does not end the current section: k=v after it still
        // belongs to S.
        QTest::newRow("header without ] in a section")
            << QByteArray("[S]\r\n[T\r\nk=v") << s << k << "v";
        // QByteArrayLiteral takes its length from the literal. The plain constructor would stop at
        // the first zero byte, here the very first one.
        QTest::newRow("binary garbage")
            << QByteArrayLiteral("\x00\xFF\x1A[\x00]\r\n\x90=\x00\r\n[S]\r\nk=v") << s << k << "v";
        QTest::newRow("absent section") << QByteArray("[T]\r\nk=v") << s << k << def;
        // A second mark at the start is passed over too; otherwise it would stand before the
        // bracket and hide the header. Inside a value, as in the next row, the same character is
        // kept.
        QTest::newRow("two UTF-8 marks")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\nk=\xC3\xA9") << s << k << "\u00E9";
        QTest::newRow("UTF-8 mark inside a value")
            << QByteArray("\xEF\xBB\xBF[S]\r\nk=\xEF\xBB\xBFv") << s << k
            << QString(QChar(0xFEFF)) + u'v';
        // Utf16Le() puts one mark in front itself, so the two bytes added here make the second.
        QTest::newRow("two UTF-16LE marks")
            << QByteArray("\xFF\xFE") + Utf16Le(QStringLiteral("[S]\r\nk=v")) << s << k << "v";
        // The extra byte is half of a 16-bit unit. It is left out of the text, so the value is "v"
        // with nothing behind it.
        QTest::newRow("odd UTF-16LE length")
            << Utf16Le(QStringLiteral("[S]\r\nk=v")) + 'x' << s << k << "v";
    }
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QString file = path(QStringLiteral("a.ini"));
        WriteBytes(file, content);
        QCOMPARE(Ini_ReadString(section, key, QStringLiteral("<default>"), file), expected);
        // A file of several megabytes is read without its index, the same way.
        if (TextFile_Encoding(content) == TextEncoding::Windows1252) {
            // The line break comes first so that a last line such as "k=v" is closed and cannot
            // run on into the filler. The semicolon makes the 5 MiB a comment, which leaves the
            // expected value as it was.
            WriteBytes(file, content + "\r\n;" + QByteArray(5 << 20, 'x'));
            QCOMPARE(Ini_ReadString(section, key, QStringLiteral("<default>"), file), expected);
        }
    }

    void readMissingFile()
    {
        // A missing file and, below, a missing folder are no errors for a reader: both give the
        // default.
        QCOMPARE(Ini_ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d"),
                                path(QStringLiteral("none.ini"))),
                 QStringLiteral("d"));
        QCOMPARE(Ini_ReadInteger(QStringLiteral("S"), QStringLiteral("k"), 5,
                                 path(QStringLiteral("no/none.ini"))),
                 5);
    }

    void readInteger_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("expected"); // the default is 7

        QTest::newRow("decimal") << QByteArray("12") << 12;
        QTest::newRow("negative") << QByteArray("-12") << -12;
        QTest::newRow("plus") << QByteArray("+3") << 3;
        QTest::newRow("0x") << QByteArray("0x1F") << 31;
        QTest::newRow("$") << QByteArray("$ff") << 255;
        // Hexadecimal covers all 32 bits and is taken as two's complement, so FFFFFFFF is -1. One
        // more digit, as in $100000000, no longer fits and gives the default.
        QTest::newRow("$FFFFFFFF") << QByteArray("$FFFFFFFF") << -1;
        QTest::newRow("max") << QByteArray("2147483647") << 2147483647;
        // The cast is needed because a row's value must have the exact type of its column, and
        // -2147483648 written plainly is wider than int.
        QTest::newRow("min") << QByteArray("-2147483648") << int(-2147483648LL);
        // One above the largest int: the default, not a value wrapped round to the negative side.
        QTest::newRow("beyond 32 bits") << QByteArray("2147483648") << 7;
        QTest::newRow("hex beyond 32 bits") << QByteArray("$100000000") << 7;
        QTest::newRow("blank") << QByteArray("") << 7;
        // The whole text must be a number. Leading digits are not taken on their own, so this
        // gives 7 and not 12.
        QTest::newRow("12abc") << QByteArray("12abc") << 7;
        QTest::newRow("1.0") << QByteArray("1.0") << 7;
        QTest::newRow("oui") << QByteArray("oui") << 7;
        QTest::newRow("prefix only") << QByteArray("0x") << 7;
        QTest::newRow("sign only") << QByteArray("-") << 7;
        // The quotes are removed as for a string before the number is parsed.
        QTest::newRow("quoted") << QByteArray("\"42\"") << 42;
    }
    void readInteger()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, expected);
        const QString file = path(QStringLiteral("a.ini"));
        WriteBytes(file, "[S]\r\nk=" + stored + "\r\n");
        // No row that stores a valid number expects 7, so a default returned by mistake cannot
        // pass for a parsed value.
        QCOMPARE(Ini_ReadInteger(QStringLiteral("S"), QStringLiteral("k"), 7, file), expected);
    }

    void readBool_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("def");
        QTest::addColumn<bool>("expected");
        // Where the stored number must decide, the default is the opposite of the expected result:
        // 2 against false, then 0 against true.
        QTest::newRow("2 is true") << QByteArray("2") << false << true;
        QTest::newRow("0 is false") << QByteArray("0") << true << false;
        QTest::newRow("oui gives the default") << QByteArray("oui") << false << false;
        QTest::newRow("blank gives the default") << QByteArray("") << true << true;
    }
    void readBool()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, def);
        QFETCH(bool, expected);
        const QString file = path(QStringLiteral("a.ini"));
        WriteBytes(file, "[OPTIONS]\r\nAUTO_ACTE=" + stored + "\r\n");
        QCOMPARE(Ini_ReadBool(QStringLiteral("OPTIONS"), QStringLiteral("AUTO_ACTE"), def, file),
                 expected);
    }

    void write_data()
    {
        // Null and empty differ: QByteArray() leaves the file out, while QByteArray("") creates it
        // with no bytes. write() tells them apart with isNull().
        QTest::addColumn<QByteArray>("before"); // null: no file
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        const QString s = QStringLiteral("S");
        const QString k = QStringLiteral("k");
        QTest::newRow("new file") << QByteArray() << s << k << "v" << QByteArray("[S]\r\nk=v\r\n");
        QTest::newRow("empty file")
            << QByteArray("") << s << k << "v" << QByteArray("[S]\r\nk=v\r\n");
        // Only the value's part of the line changes. The indent, the spelling "Key" and the LF
        // stay, while the blanks around the equals sign and after the old value go.
        QTest::newRow("replaced in place")
            << QByteArray("; c\n[s]\n  Key = old  \n\n[T]\nx=1") << s << "KEY"
            << "new" << QByteArray("; c\n[s]\n  Key=new\n\n[T]\nx=1");
        // The new line follows a=1, the last line that holds a key, and not the end of the
        // section: the line without an equals sign, the comment and the blank line stay below it.
        QTest::newRow("new key after the last key line")
            << QByteArray("[S]\r\na=1\r\nno key\r\n; c\r\n\r\n[T]\r\n") << s << k << "v"
            << QByteArray("[S]\r\na=1\r\nk=v\r\nno key\r\n; c\r\n\r\n[T]\r\n");
        // With no key to follow, the line goes right under the header. It ends in CR LF even
        // though the rest of the file uses LF.
        QTest::newRow("new key in a section without keys")
            << QByteArray("[S]\n\n[T]\n") << s << k << "v" << QByteArray("[S]\nk=v\r\n\n[T]\n");
        // The open last line is closed first. Without that the file would hold "a=1k=v", one key
        // with a wrong value.
        QTest::newRow("new key after a last line without break")
            << QByteArray("[S]\r\na=1") << s << k << "v" << QByteArray("[S]\r\na=1\r\nk=v\r\n");
        // The section is added after everything, the trailing blank line included, and no blank
        // line of its own is put before it.
        QTest::newRow("new section at the end") << QByteArray("[T]\r\na=1\r\n\r\n") << s << k << "v"
                                                << QByteArray("[T]\r\na=1\r\n\r\n[S]\r\nk=v\r\n");
        QTest::newRow("new section after a last line without break")
            << QByteArray("[T]\r\na=1") << s << k << "v"
            << QByteArray("[T]\r\na=1\r\n[S]\r\nk=v\r\n");
        // Writes pick the same line that reads pick, the first key in the first section. Changing
        // a later duplicate would leave the next read with the old value.
        QTest::newRow("first of duplicates")
            << QByteArray("[S]\r\nk=1\r\nk=2\r\n[S]\r\nk=3\r\n") << s << k << "9"
            << QByteArray("[S]\r\nk=9\r\nk=2\r\n[S]\r\nk=3\r\n");
        QTest::newRow("new key in the first of duplicates")
            << QByteArray("[S]\r\na=1\r\n[S]\r\nb=2\r\n") << s << k << "v"
            << QByteArray("[S]\r\na=1\r\nk=v\r\n[S]\r\nb=2\r\n");
        QTest::newRow("keys before sections stay")
            << QByteArray("k=0\r\n") << s << k << "1" << QByteArray("k=0\r\n[S]\r\nk=1\r\n");
        // Each CR and each LF becomes one blank, so CR LF leaves two. Written as they are, the
        // breaks would open a section X and cut the value to "a".
        QTest::newRow("line breaks in a value")
            << QByteArray("[S]\r\nk=1\r\n") << s << k << "a\r\n[X]\nb=c"
            << QByteArray("[S]\r\nk=a  [X] b=c\r\n");
        QTest::newRow("names trimmed") << QByteArray() << " S "
                                       << " k "
                                       << "v" << QByteArray("[S]\r\nk=v\r\n");
        // The lone E9 already makes the file Windows-1252, and both new characters exist there:
        // the euro sign is 80, é is E9.
        QTest::newRow("Windows-1252 kept")
            << QByteArray("[S]\r\nj=\xE9\r\n") << s << k << "\u20AC\u00E9"
            << QByteArray("[S]\r\nj=\xE9\r\nk=\x80\xE9\r\n");
        QTest::newRow("UTF-8 mark kept")
            << QByteArray("\xEF\xBB\xBF[S]\r\nk=1\r\n") << s << k << "\u03A9"
            << QByteArray("\xEF\xBB\xBF[S]\r\nk=\xCE\xA9\r\n");
        // C3 89 marks the file as UTF-8, so the omega is added as CE A9 and no mark is put in
        // front.
        QTest::newRow("UTF-8 without mark kept")
            << QByteArray("[S]\r\nj=\xC3\x89vry\r\n") << s << k << "\u03A9"
            << QByteArray("[S]\r\nj=\xC3\x89vry\r\nk=\xCE\xA9\r\n");
        // Pure ASCII fits either encoding, and Windows-1252 is chosen. C9 followed by "v" is not
        // valid UTF-8, so it reads back as É.
        QTest::newRow("ASCII file: Windows-1252")
            << QByteArray("[S]\r\nj=1\r\n") << s << k << "\u00C9vry"
            << QByteArray("[S]\r\nj=1\r\nk=\xC9vry\r\n");
        // "Ã©" in Windows-1252 is C3 A9, the UTF-8 of "é": written so, it would read back
        // as "é".
        QTest::newRow("Windows-1252 bytes that would read as UTF-8")
            << QByteArray("[S]\r\nj=1\r\n") << s << k << "\u00C3\u00A9"
            << Utf16Le(QStringLiteral("[S]\r\nj=1\r\nk=\u00C3\u00A9\r\n"));
        QTest::newRow("UTF-16LE kept")
            << Utf16Le(QStringLiteral("[S]\r\nk=1\r\n")) << s << k << "\u00E9"
            << Utf16Le(QStringLiteral("[S]\r\nk=\u00E9\r\n"));
        // The omega has no Windows-1252 byte, so the whole file is converted and not just the new
        // line. The old E9 and 81 become U+00E9 and U+0081, the same characters that reading gave
        // before.
        QTest::newRow("beyond Windows-1252: UTF-16LE")
            << QByteArray("[T]\r\nj=\xE9\x81\r\n") << s << k << "\u03A9"
            << Utf16Le(QStringLiteral("[T]\r\nj=\u00E9\u0081\r\n[S]\r\nk=\u03A9\r\n"));
        // A key can force the wider encoding as well as a value: Œ exists in Windows-1252, ā does
        // not.
        QTest::newRow("new file beyond Windows-1252")
            << QByteArray() << s << "\u0152\u0101"
            << "v" << Utf16Le(QStringLiteral("[S]\r\n\u0152\u0101=v\r\n"));
        // Bytes outside the edited line must come back exactly, zero bytes and an unfinished
        // header included.
        QTest::newRow("garbage kept")
            << QByteArrayLiteral("\x00\xFF\x81\x1A[\x00\r\n[S]\r\nk=1\r\n\x90\x9D") << s << k << "2"
            << QByteArrayLiteral("\x00\xFF\x81\x1A[\x00\r\n[S]\r\nk=2\r\n\x90\x9D");
        // The mark settles the encoding, so é is written as C3 A9. The bytes E9 C3, which are not
        // valid UTF-8, stay as bytes and are not replaced by a substitute character.
        QTest::newRow("bad UTF-8 kept")
            << QByteArray("\xEF\xBB\xBFx=\xE9\xC3\r\n[S]\r\nk=1\r\n") << s << k << "\u00E9"
            << QByteArray("\xEF\xBB\xBFx=\xE9\xC3\r\n[S]\r\nk=\xC3\xA9\r\n");
        // The broken header counts as an ordinary line, so S is missing and gets a header of its
        // own at the end.
        QTest::newRow("header without ]")
            << QByteArray("[S\r\n") << s << k << "v" << QByteArray("[S\r\n[S]\r\nk=v\r\n");
        // The first section is read and written alike, the second mark kept.
        QTest::newRow("two UTF-8 marks kept")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\nk=DUPONT\r\n") << s << k << "\u00E9"
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\nk=\xC3\xA9\r\n");
        QTest::newRow("new section after two UTF-8 marks")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[T]\r\nk=1\r\n") << s << k << "v"
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[T]\r\nk=1\r\n[S]\r\nk=v\r\n");
        QTest::newRow("two UTF-16LE marks kept")
            << QByteArray("\xFF\xFE") + Utf16Le(QStringLiteral("[S]\r\nk=1\r\n")) << s << k << "2"
            << QByteArray("\xFF\xFE") + Utf16Le(QStringLiteral("[S]\r\nk=2\r\n"));
        // The lone last byte stays last; the same value written again changes nothing.
        QTest::newRow("odd UTF-16LE length, same value")
            << Utf16Le(QStringLiteral("[S]\r\nk=1\r\n")) + 'x' << s << k << "1"
            << Utf16Le(QStringLiteral("[S]\r\nk=1\r\n")) + 'x';
        // New text goes in before the lone byte. Behind it, each following 16-bit unit would be
        // shifted by one byte and unreadable.
        QTest::newRow("odd UTF-16LE length, new section")
            << Utf16Le(QStringLiteral("[T]\r\nk=1\r\n")) + 'x' << s << k << "2"
            << Utf16Le(QStringLiteral("[T]\r\nk=1\r\n[S]\r\nk=2\r\n")) + 'x';
        QTest::newRow("odd UTF-16BE length")
            << Utf16Be(QStringLiteral("[S]\r\nk=1")) + 'x' << s << k << "2"
            << Utf16Be(QStringLiteral("[S]\r\nk=2")) + 'x';
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        const QString file = path(QStringLiteral("a.ini"));
        // An empty but existing file is written here too; only a null column leaves the folder
        // without a.ini.
        if (!before.isNull())
            WriteBytes(file, before);
        Ini_WriteString(section, key, value, file);
        QCOMPARE(ReadBytes(file), after);
        // A temporary or backup file left beside the target would show up in this list.
        QCOMPARE(QDir(m_home->path()).entryList(QDir::Files), QStringList{QStringLiteral("a.ini")});
    }

    // Windows gives the default without its trailing blanks, a value found as it stands.
    void defaultWithoutTrailingBlanks_data()
    {
        QTest::addColumn<QString>("def");
        QTest::addColumn<QString>("absent");
        QTest::addColumn<QString>("found"); // the value of a key holding the default, quoted
        QTest::newRow("trailing blanks") << "ab  "
                                         << "ab"
                                         << "ab  ";
        QTest::newRow("inner and leading blanks kept") << " a b "
                                                       << " a b"
                                                       << " a b ";
        QTest::newRow("only blanks") << "   "
                                     << ""
                                     << "   ";
        QTest::newRow("a tab stays") << "a\t"
                                     << "a\t"
                                     << "a\t";
    }
    void defaultWithoutTrailingBlanks()
    {
        QFETCH(QString, def);
        QFETCH(QString, absent);
        QFETCH(QString, found);
        const QString file = path(QStringLiteral("a.ini"));
        // The quotes protect the blanks: unquoted, the stored value would itself be trimmed and
        // the last check could not tell the two cases apart.
        Ini_WriteString(QStringLiteral("S"), QStringLiteral("k"), u'"' + def + u'"', file);
        // Three ways to be absent follow: no such key, no such section, no such file. Each must
        // trim the default alike.
        QCOMPARE(Ini_ReadString(QStringLiteral("S"), QStringLiteral("j"), def, file), absent);
        QCOMPARE(Ini_ReadString(QStringLiteral("T"), QStringLiteral("k"), def, file), absent);
        QCOMPARE(Ini_ReadString(QStringLiteral("S"), QStringLiteral("j"), def,
                                path(QStringLiteral("none.ini"))),
                 absent);
        QCOMPARE(Ini_ReadString(QStringLiteral("S"), QStringLiteral("k"), QString(), file), found);
    }

    // Edits keep an index of the lines as they go; after any edit, reads must give what a
    // fresh read of the file made gives, and the next edit the bytes it gives on that file.
    void editsReadAsTheFileTheyMake()
    {
        // Names and values with the characters that give a line its meaning.
        const QStringList names = {
            QStringLiteral("S"),  QStringLiteral("s"),      QStringLiteral(" S "),
            QStringLiteral("T"),  QStringLiteral("[S]"),    QStringLiteral("a]b"),
            QStringLiteral("[x"), QStringLiteral(";c"),     QStringLiteral("k=v"),
            QStringLiteral(""),   QStringLiteral("\u00E9"), QStringLiteral("\u03A9")};
        const QStringList values =
            names +
            QStringList{QStringLiteral("x]"), QStringLiteral("\"q\""), QStringLiteral("a\r\nb")};
        // The starts mix line breaks, duplicate sections, double marks, an odd length and missing
        // last breaks, since a document edited in memory must handle these like one just parsed.
        const QByteArray starts[] = {
            QByteArray(),
            QByteArray("[S]\r\nk=1\r\n"),
            QByteArray("k=0\r\n[S]\na=1\n\n[T]\r\n;c\r\nx=2"),
            QByteArray("[S]\r\n[s]\r\nk=3\r\n[T]\r"),
            QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\n[x=1\r\nk"),
            Utf16Le(QStringLiteral("[S]\r\nk=\u03A9\r\n")) + 'x',
            QByteArray("[S]\r\n; a=1\r\n\r\n[x\r\nfoo"),
        };
        // The seed is fixed, so a failing round fails again in the next run.
        QRandomGenerator random(1252);
        const auto pick = [&random](const QStringList &from) {
            return from.at(random.bounded(int(from.size())));
        };
        for (int round = 0; round < 120; ++round) {
            // 120 rounds over seven starts give each start 17 or 18 different runs of edits. The
            // document lives through all 25 steps of a round, so an index that drifts a little at
            // each edit has time to show it.
            IniDocument document = IniDocument::fromBytes(starts[round % std::size(starts)]);
            for (int step = 0; step < 25; ++step) {
                const QString section = pick(names);
                const QString key = pick(names);
                const QString value = pick(values);
                // Parsed from the bytes before the edit, this copy has a newly built index. Equal
                // bytes after the same setValue() show that the long-lived index pointed at the
                // right line.
                IniDocument fresh = IniDocument::fromBytes(document.toBytes());
                document.setValue(section, key, value);
                fresh.setValue(section, key, value);
                QCOMPARE(document.toBytes(), fresh.toBytes());
                // Parsed again after the edit, to compare reads: each of the 12 names as a section
                // with each as a key, 144 lookups a step.
                fresh = IniDocument::fromBytes(document.toBytes());
                for (const QString &s : names) {
                    for (const QString &k : names) {
                        // Stands for an absent key, so that a key found with an empty value does
                        // not compare equal to it.
                        const QString none = QStringLiteral("<none>");
                        QCOMPARE(document.value(s, k).value_or(none),
                                 fresh.value(s, k).value_or(none));
                    }
                }
            }
        }
    }

    void fileMadeLargeByOneValueReadsAsASmallOne()
    {
        // Beyond 4 MiB a file with few lines is indexed, one with many is scanned: both
        // must read the first such key in the first such section.
        const QByteArray longValue(5 << 20, 'x');
        // A has k twice and then comes back as [a], so the answer 1 is right only if neither the
        // later key nor the later section wins. 0 and 2 would each point to one of those mistakes.
        const QByteArray head("[A]\r\nk=1\r\nk=0\r\n[a]\r\nk=2\r\n[B]\r\nlong=");
        // Opens with the line break that ends the long value. The k of B comes after that long
        // line, so finding 3 shows that the line was passed correctly; [b] with 4 is a later
        // duplicate.
        const QByteArray tail("\r\n;c\r\nk=3\r\n[b]\r\nk=4\r\n[C]\r\nk=\"5\"");
        QByteArray manyLines;
        // Adds 200,000 lines of 8 bytes, about 1.6 MB. They are comments before the first section,
        // so both variants must give the same answers.
        for (int i = 0; i < 200000; ++i)
            manyLines += "; note\r\n";
        for (const QByteArray &bytes :
             {head + longValue + tail, manyLines + head + longValue + tail}) {
            IniDocument document = IniDocument::fromBytes(bytes);
            QCOMPARE(document.value(u"a", u"K"), QStringLiteral("1"));
            QCOMPARE(document.value(u"B", u"k"), QStringLiteral("3"));
            QCOMPARE(document.value(u"C", u"k"), QStringLiteral("5"));
            QCOMPARE(document.value(u"B", u"long").value_or(QString()).size(), longValue.size());
            QVERIFY(!document.value(u"D", u"k"));
            QCOMPARE(document.toBytes(), bytes);
            // The edited line lies behind the long value, and the result is parsed once more below
            // to show that the value kept its full length.
            document.setValue(QStringLiteral("B"), QStringLiteral("k"), QStringLiteral("6"));
            QCOMPARE(document.value(u"B", u"k"), QStringLiteral("6"));
            QCOMPARE(IniDocument::fromBytes(document.toBytes())
                         .value(u"B", u"long")
                         .value_or(QString())
                         .size(),
                     longValue.size());
        }
    }

    void writeTypedValues()
    {
        // The three writes share one section and different keys, so the lines must stand in the
        // order of the calls, booleans as 1 and 0.
        const QString file = path(QStringLiteral("a.ini"));
        Ini_WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("X"), -15, file);
        Ini_WriteBool(QStringLiteral("OPTIONS"), QStringLiteral("VERROU"), true, file);
        Ini_WriteBool(QStringLiteral("OPTIONS"), QStringLiteral("AFFICHE"), false, file);
        QCOMPARE(ReadBytes(file), QByteArray("[OPTIONS]\r\nX=-15\r\nVERROU=1\r\nAFFICHE=0\r\n"));
    }

    void defaultFile()
    {
        // Without a file argument, writing, Ini_FileName() and reading must all settle on the same
        // path, here one inside the test home named after the program.
        Ini_WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
        const QString expected = m_home->path() + QStringLiteral("/tst_core_ini.INI");
        QCOMPARE(Ini_FileName(), expected);
        QCOMPARE(ReadBytes(expected), QByteArray("[S]\r\nk=v\r\n"));
        QCOMPARE(Ini_ReadString(QStringLiteral("S"), QStringLiteral("k"), QString()),
                 QStringLiteral("v"));
    }

    void readsSeeHandEdits()
    {
        const QString file = path(QStringLiteral("a.ini"));
        Ini_WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("1"), file);
        // Goes past the Ini functions and keeps the size the same, so neither what the write left
        // in memory nor a comparison of sizes may answer the next read.
        WriteBytes(file, "[S]\r\nk=2\r\n");
        QCOMPARE(Ini_ReadInteger(QStringLiteral("S"), QStringLiteral("k"), 0, file), 2);
    }

    // Right after a file was written, by us or by another, a change within the same tick
    // of the clock that stamps files may leave its stamp as it was: the next read must see
    // it all the same. Rounds, so that some changes fall within the tick wherever it ends.
    void changeRightAfterIsSeen_data()
    {
        // Tells who writes the starting file: Ini_WriteString, which knows the bytes it wrote, or
        // plain WriteBytes, standing in for another program.
        QTest::addColumn<bool>("ours");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        const auto row = [](bool ours, const char *change, const char *expected) {
            QTest::addRow("%s, %s", ours ? "ours" : "theirs", change)
                << ours << QString::fromLatin1(change) << QString::fromLatin1(expected);
        };
        for (bool ours : {true, false}) {
            row(ours, "overwritten in place", "2");
            row(ours, "rewritten, same size", "2");
        }
        // Only for the foreign file, whose last line is open: a "2" added to it makes "k=12".
        // After our own final line break it would start a new line instead.
        row(false, "appended to", "12");
        row(true, "grown by a byte", "12");
        row(true, "shrunk by a byte", "");
        row(true, "replaced, same size", "3");
        row(true, "deleted", "<default>");
    }
    void changeRightAfterIsSeen()
    {
        QFETCH(bool, ours);
        QFETCH(QString, change);
        QFETCH(QString, expected);
        const QString file = path(QStringLiteral("a.ini"));
        const QString other = path(QStringLiteral("other.ini"));
        const auto read = [&] {
            return Ini_ReadString(QStringLiteral("S"), QStringLiteral("k"),
                                  QStringLiteral("<default>"), file);
        };
        // Another program's file without a last line break, so that a byte added reads.
        const QByteArray start = ours ? "[S]\r\nk=1\r\n" : "[S]\r\nk=1";
        // The text holds a single "1", the value itself, so replacing that character changes one
        // byte and no length.
        QByteArray overwrite = start;
        overwrite.replace('1', '2');
        for (int round = 0; round < 20; ++round) {
            QFile::remove(file);
            // Made again in each round, because the "replaced" case renames it away. It has the
            // size of the file that we write, so size alone cannot reveal the swap.
            WriteBytes(other, "[S]\r\nk=3\r\n");
            if (ours)
                Ini_WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("1"),
                                file);
            else
                WriteBytes(file, start);
            QCOMPARE(ReadBytes(file), start);
            // Not only a check: this read gives the cache the content that the change below must
            // make it drop.
            QCOMPARE(read(), QStringLiteral("1"));
            if (change == QStringLiteral("overwritten in place")) {
                // The file object ends with this block, which flushes and closes it. The read
                // after the branches would otherwise run before the new bytes reach the disk.
                QFile f(file);
                QVERIFY(f.open(QIODevice::ReadWrite)); // no truncation: the size never changes
                QCOMPARE(f.write(overwrite), overwrite.size());
            } else if (change == QStringLiteral("appended to")) {
                QFile f(file);
                QVERIFY(f.open(QIODevice::Append));
                QCOMPARE(f.write("2"), 1);
            } else if (change == QStringLiteral("rewritten, same size")) {
                WriteBytes(file, overwrite);
            } else if (change == QStringLiteral("grown by a byte")) {
                WriteBytes(file, "[S]\r\nk=12\r\n");
            } else if (change == QStringLiteral("shrunk by a byte")) {
                WriteBytes(file, "[S]\r\nk=\r\n");
            } else if (change == QStringLiteral("replaced, same size")) {
                // QFile::rename does not overwrite an existing target, so the old file has to go
                // first.
                QVERIFY(QFile::remove(file) && QFile::rename(other, file));
            } else {
                QVERIFY(QFile::remove(file));
            }
            QCOMPARE(read(), expected);
            QCOMPARE(read(), expected); // and what it kept of it
        }
    }

    // A file left alone is not read again while its stamp is unchanged; every change to it
    // must still be seen, the same size within the same second included.
    void changeToASettledFile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        QTest::newRow("edited in place, same size") << "edit"
                                                    << "2";
        QTest::newRow("edited, other size") << "grow"
                                            << "22";
        QTest::newRow("replaced by an older file") << "replace"
                                                   << "3";
        QTest::newRow("deleted") << "delete"
                                 << "<default>";
    }
    void changeToASettledFile()
    {
        QFETCH(QString, change);
        QFETCH(QString, expected);
        const QString file = path(QStringLiteral("a.ini"));
        const QString older = path(QStringLiteral("older.ini"));
        // Written before a.ini and of the same size, so after the swap the file's time is not
        // newer than the one remembered. Looking only for a later time would miss the change.
        WriteBytes(older, "[S]\r\nk=3\r\n");
        WriteBytes(file, "[S]\r\nk=1\r\n");
        // The call returns the former settle time, which is put back below. A short one lets the
        // file count as settled after the sleep without a long wait.
        const qint64 saved = IniFileCache::setSettleTimeForTests(100);
        QTest::qSleep(200);
        const auto read = [&] {
            return Ini_ReadString(QStringLiteral("S"), QStringLiteral("k"),
                                  QStringLiteral("<default>"), file);
        };
        const QString first = read();
        const QString second = read(); // from what the first one kept
        if (change == QStringLiteral("edit"))
            WriteBytes(file, "[S]\r\nk=2\r\n");
        else if (change == QStringLiteral("grow"))
            WriteBytes(file, "[S]\r\nk=22\r\n");
        else if (change == QStringLiteral("replace"))
            QVERIFY(QFile::remove(file) && QFile::rename(older, file));
        else
            QVERIFY(QFile::remove(file));
        const QString third = read();
        // Put back before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the short settle time to the tests that follow. This is why the three results are
        // held in variables.
        IniFileCache::setSettleTimeForTests(saved);
        QCOMPARE(first, QStringLiteral("1"));
        QCOMPARE(second, QStringLiteral("1"));
        QCOMPARE(third, expected);
    }

    // A large act table is kept too, and read in parts when its bytes are compared: a
    // change far into it, the size the same, is seen right after a write and once settled.
    void changeToALargeFileIsSeen_data()
    {
        QTest::addColumn<bool>("settled");
        QTest::newRow("right after a write") << false;
        QTest::newRow("settled") << true;
    }
    void changeToALargeFileIsSeen()
    {
        QFETCH(bool, settled);
        const QString file = path(QStringLiteral("large.ini"));
        QByteArray bytes;
        // Fills up to 1.5 MiB with sections of a little over 1,000 bytes, about 1,550 of them.
        // [LAST] comes behind them all, so a comparison that looked only at the start of the file
        // would see no difference.
        for (int s = 0; bytes.size() < (3 << 20) / 2; ++s)
            bytes += "[S" + QByteArray::number(s) + "]\r\nk=" + QByteArray(1000, 'a') + "\r\n";
        bytes += "[LAST]\r\nk=1\r\n";
        WriteBytes(file, bytes);
        const qint64 saved = IniFileCache::setSettleTimeForTests(100);
        const auto read = [&] {
            return Ini_ReadString(QStringLiteral("LAST"), QStringLiteral("k"),
                                  QStringLiteral("<default>"), file);
        };
        // Replaces the 1 by a 2 through our own write, so the cache has a chance to keep the
        // content before the foreign change.
        Ini_WriteString(QStringLiteral("LAST"), QStringLiteral("k"), QStringLiteral("2"), file);
        if (settled)
            QTest::qSleep(200);
        const QString first = read();
        const QString second = read();
        QByteArray changed = ReadBytes(file);
        // Searching with the header in front changes this one digit and nothing in the filler
        // sections.
        changed.replace("[LAST]\r\nk=2", "[LAST]\r\nk=3");
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite)); // in place: size and, maybe, stamp the same
        QCOMPARE(f.write(changed), changed.size());
        // This file object lives to the end of the function, so it must be closed by hand for the
        // third read to find the bytes on disk.
        f.close();
        const QString third = read();
        IniFileCache::setSettleTimeForTests(saved);
        QCOMPARE(first, QStringLiteral("2"));
        QCOMPARE(second, QStringLiteral("2"));
        QCOMPARE(third, QStringLiteral("3"));
    }

    void writeFailure_data()
    {
        // The path is relative to the test home. The reason is the tail of the message, built by
        // WriteReason() from a text and the system's error number.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder")
            << QStringLiteral("none/a.ini") << WriteReason("le dossier n'existe pas", ENOENT);
        QTest::newRow("parent is a file")
            << QStringLiteral("plain/a.ini")
            << WriteReason("un élément du chemin n'est pas un dossier", ENOTDIR);
        QTest::newRow("target is a folder")
            << QStringLiteral("folder") << WriteReason("c'est un dossier", EISDIR);
    }
    void writeFailure()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // The plain file and the folder are made for each row, needed or not, so that the listing
        // at the end is the same for all three.
        WriteBytes(path(QStringLiteral("plain")), "x");
        QVERIFY(QDir(m_home->path()).mkdir(QStringLiteral("folder")));
        const QString file = path(name);
        QCOMPARE(errorOf([&] {
                     Ini_WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"),
                                     file);
                 }),
                 QStringLiteral("Impossible d'écrire dans ") + QDir::toNativeSeparators(file) +
                     reason);
        // A failed write creates nothing: neither the missing folder nor a temporary file appears
        // beside the two entries made above.
        QCOMPARE(QDir(m_home->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("folder"), QStringLiteral("plain")}));
    }

    // Defaults on reading, and no write that would replace it with a single value.
    void unreadableFileIsKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("beyond 64 MiB") << "large";
#ifdef Q_OS_UNIX
        QTest::newRow("a pipe") << "pipe";
        // The bytes the file had, just after it was written, while the file is not trusted.
        QTest::newRow("a pipe giving the bytes just written, read") << "pipe with bytes";
        QTest::newRow("a pipe giving the bytes just written, written")
            << "pipe with bytes, written first";
#endif
    }
    void unreadableFileIsKept()
    {
        QFETCH(QString, kind);
        const QString file = path(QStringLiteral("a.ini"));
        // 100 MiB, clearly past the 64 MiB limit. Its first bytes are a valid [S] with k=1, so
        // reading just the beginning would give 1 and not the default.
        const qint64 large = qint64(100) << 20;
        const QByteArray bytes("[S]\r\nk=1\r\n");
        // Stays -1 for the rows without a filled pipe; the refill and the closing below both go by
        // this.
        int pipeWriter = -1;
        const auto fillPipe = [&] {
#ifdef Q_OS_UNIX
            char drain[64];
            // Empties the pipe so that it then holds the bytes exactly once. The descriptor does
            // not block, so reading an empty pipe returns -1 and ends the loop instead of hanging.
            while (::read(pipeWriter, drain, sizeof drain) > 0) {
            }
            QCOMPARE(::write(pipeWriter, bytes.constData(), size_t(bytes.size())),
                     ssize_t(bytes.size()));
#endif
        };
        if (kind == QStringLiteral("large")) {
            WriteBytes(file, bytes);
            QVERIFY(QFile::resize(file, large)); // sparse: costs no disk
        } else {
#ifdef Q_OS_UNIX
            if (kind.startsWith(QStringLiteral("pipe with bytes"))) {
                // Lets our own write leave these bytes in the cache. The file is then removed and
                // a pipe of the same name offers the same bytes, so comparing content alone would
                // take it for the old file.
                Ini_WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("1"),
                                file);
                QCOMPARE(ReadBytes(file), bytes);
                QVERIFY(QFile::remove(file));
            }
            QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
            if (kind.startsWith(QStringLiteral("pipe with bytes"))) {
                // Opened for both directions because opening only for writing without blocking
                // fails while nobody reads. Holding it open also keeps the bytes in the pipe until
                // they are read.
                pipeWriter = ::open(QFile::encodeName(file).constData(), O_RDWR | O_NONBLOCK);
                QVERIFY(pipeWriter >= 0);
                fillPipe();
            }
#endif
        }
        // A failing check returns from the middle of the test, so the descriptor is closed by a
        // guard and not by a last statement.
        const auto closePipe = qScopeGuard([&] {
#ifdef Q_OS_UNIX
            if (pipeWriter >= 0)
                ::close(pipeWriter);
#endif
        });
        // The stored value is 1 in the large file and in the filled pipe, so "d" proves that the
        // content was not used.
        const auto checkRead = [&] {
            QCOMPARE(
                Ini_ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d"), file),
                QStringLiteral("d"));
        };
        // The refusal differs by kind: a file over the limit gets the message for EFBIG, a pipe
        // the one for something that is not a regular file.
        const auto checkWrite = [&] {
            QCOMPARE(errorOf([&] {
                         Ini_WriteString(QStringLiteral("S"), QStringLiteral("k"),
                                         QStringLiteral("2"), file);
                     }),
                     QStringLiteral("Impossible d'écrire dans ") + QDir::toNativeSeparators(file) +
                         (kind == QStringLiteral("large")
                              ? WriteReason("fichier trop grand pour la taille permise", EFBIG)
                              : QStringLiteral(" : ce n'est pas un fichier ordinaire")));
        };
        // The first of the two meets what was kept of the file.
        const bool writeFirst = kind.endsWith(QStringLiteral("written first"));
        if (writeFirst)
            checkWrite();
        else
            checkRead();
        // The first check may have taken bytes out of the pipe; refilled, it offers the second
        // check the same content.
        if (pipeWriter >= 0)
            fillPipe();
        if (writeFirst)
            checkRead();
        else
            checkWrite();
        // The object itself must have survived: still 100 MiB, or still something other than a
        // regular file. A write that started from an empty document would have left a small
        // regular file.
        const QFileInfo info(file);
        if (kind == QStringLiteral("large"))
            QCOMPARE(info.size(), large);
        else
            QVERIFY(info.exists() && !info.isFile());
    }

#ifdef Q_OS_UNIX
    // A disk that fills up during the write (root ignores folder permissions, not this).
    void failedWriteKeepsOldFile()
    {
        const QString file = path(QStringLiteral("a.ini"));
        const QByteArray old("[S]\r\nk=1\r\n");
        WriteBytes(file, old);

        rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        // Only the soft limit is lowered. An ordinary process may raise it again up to the hard
        // limit, but could not restore a hard limit once lowered. 4096 leaves room for the old 10
        // bytes and none for the 100,000 characters written below.
        small.rlim_cur = 4096;
        // By default this signal ends the process. Ignored, it lets the write fail with EFBIG,
        // which is the error under test.
        const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const QString error = errorOf([&] {
            Ini_WriteString(QStringLiteral("S"), QStringLiteral("k"), QString(100000, u'x'), file);
        });
        // Limit and handler go back before any comparison, since a failure there would return and
        // leave the rest of the run with files of 4096 bytes at most.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previousHandler);

        QCOMPARE(error, QStringLiteral("Impossible d'écrire dans ") +
                            QDir::toNativeSeparators(file) +
                            WriteReason("fichier trop grand pour la taille permise", EFBIG));
        // The old bytes are whole, not cut off or half replaced, and the listing below shows no
        // partial file left beside them.
        QCOMPARE(ReadBytes(file), old);
        QCOMPARE(QDir(m_home->path()).entryList(QDir::Files), QStringList{QStringLiteral("a.ini")});
    }
#endif

    void badInput()
    {
        // A 10 MB line and binary garbage: defaults, and the lines come back intact.
        const QString file = path(QStringLiteral("a.ini"));
        QByteArray garbage(1 << 16, Qt::Uninitialized);
        // A fixed seed gives the same garbage in each run, so the result does not depend on
        // chance.
        QRandomGenerator random(1252);
        for (char &c : garbage)
            c = char(random.bounded(256));
        garbage[0] = 'x'; // no byte-order mark
        // The 10 MiB line has no equals sign, so it is no key; the reader has to get past it to
        // find k=v.
        const QByteArray longLine = "[S]\r\n" + QByteArray(10 << 20, 'y') + "\r\nk=v\r\n";
        WriteBytes(file, garbage + "\r\n" + longLine);

        QCOMPARE(Ini_ReadString(QStringLiteral("S"), QStringLiteral("k"), QString(), file),
                 QStringLiteral("v"));
        QCOMPARE(
            Ini_ReadString(QStringLiteral("S"), QStringLiteral("j"), QStringLiteral("d"), file),
            QStringLiteral("d"));
        Ini_WriteString(QStringLiteral("S"), QStringLiteral("j"), QStringLiteral("w"), file);
        // j follows k=v, the last key line of S, which is also the end of the file. All bytes
        // before it are unchanged, the random ones included.
        QCOMPARE(ReadBytes(file), garbage + "\r\n" + longLine + "j=w\r\n");
    }

    void batch_data()
    {
        QTest::addColumn<QByteArray>("before0"); // null: no file
        QTest::addColumn<QByteArray>("before1");
        QTest::addColumn<Script>("script");

        // Names are plain Latin-1 literals, while the value is a QString because some rows need
        // characters beyond Latin-1.
        const auto w = [](int file, const char *section, const char *key, const QString &value) {
            return Write{file, QString::fromLatin1(section), QString::fromLatin1(key), value};
        };
        // Switches between the files and returns to keys already written. In file 0, "s" and "A"
        // meet the earlier S and a, so a ends as 5 and not as a second line.
        QTest::newRow("new files")
            << QByteArray() << QByteArray()
            << Script{w(0, "S", "a", QStringLiteral("1")), w(1, "T", "b", QStringLiteral("2")),
                      w(0, "S", "c", QStringLiteral("3")), w(0, "U", "a", QStringLiteral("4")),
                      w(0, "s", "A", QStringLiteral("5")), w(1, "T", "b", QStringLiteral("6"))};
        QTest::newRow("edits of existing files")
            << QByteArray("; c\n[S]\na = 1\n\n[T]\nx=1") << QByteArray("[S]\r\na=1")
            << Script{w(0, "T", "y", QStringLiteral("2")),     w(0, "S", "b", QStringLiteral("3")),
                      w(1, "S", "a", QStringLiteral("\"q\"")), w(0, "V", "x", QString()),
                      w(1, "S", "b", QStringLiteral("4")),     w(0, "S", "a", QStringLiteral("5"))};
        // File 0 starts as Windows-1252 and turns UTF-16 at the omega, the second write to it. The
        // é that follows must then be added in the new encoding, as it would be if the file were
        // read again from disk.
        QTest::newRow("turns UTF-16 on the way")
            << QByteArray("[S]\r\na=\xE9\r\n") << Utf16Le(QStringLiteral("[S]\r\n"))
            << Script{w(0, "S", "b", QStringLiteral("x")), w(0, "S", "c", QStringLiteral("\u03A9")),
                      w(0, "S", "d", QStringLiteral("\u00E9")),
                      w(1, "S", "a", QStringLiteral("\u03A9"))};
    }
    void batch()
    {
        QFETCH(QByteArray, before0);
        QFETCH(QByteArray, before1);
        QFETCH(Script, script);
        const QString names[2] = {QStringLiteral("a.ini"), QStringLiteral("b.ini")};
        // Holds the reference: the same script done with single writes, each going to disk. The
        // batch works on its own copies in the test home.
        QTemporaryDir single;
        QVERIFY(single.isValid());
        for (int i = 0; i < 2; ++i) {
            const QByteArray before = i == 0 ? before0 : before1;
            if (!before.isNull()) {
                WriteBytes(single.filePath(names[i]), before);
                WriteBytes(path(names[i]), before);
            }
        }
        // The value read is not simply the value written: "q" in quotes comes back as a bare q.
        // The batch is therefore compared with what a real read gave.
        QStringList readBack; // what a read gives after each single write
        for (const Write &step : script) {
            const QString file = single.filePath(names[step.file]);
            Ini_WriteString(step.section, step.key, step.value, file);
            readBack << Ini_ReadString(step.section, step.key, QString(), file);
        }

        // Created only after the reference run; alive earlier, it would have gathered those writes
        // too.
        IniBatch batch;
        for (qsizetype i = 0; i < script.size(); ++i) {
            const Write &step = script[i];
            // Each file by two names: still one file.
            const QString file =
                step.file == 0 ? path(names[0]) : m_home->path() + QStringLiteral("/./") + names[1];
            Ini_WriteString(step.section, step.key, step.value, file);
            // Reads under the plain name while file 1 is written under a name with "/./", so the
            // pending value is found only if both lead to one entry.
            QCOMPARE(Ini_ReadString(step.section, step.key, QString(), path(names[step.file])),
                     readBack[i]);
        }
        // Nothing may reach the disk before commit(). For a file that does not exist, ReadBytes()
        // gives the text used here.
        QCOMPARE(ReadBytes(path(names[0])), before0.isNull() ? "<missing>" : before0);
        QCOMPARE(ReadBytes(path(names[1])), before1.isNull() ? "<missing>" : before1);
        batch.commit();
        // Two files, however many writes the script has: each is written once with all its
        // changes.
        QCOMPARE(batch.filesWritten(), 2);
        for (const QString &name : names)
            QCOMPARE(ReadBytes(path(name)), ReadBytes(single.filePath(name)));
    }

    // Two names of one file gather in one entry: both values written, once.
    void batchKnowsAFileByAnyOfItsNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("native");
        QTest::addColumn<bool>("sameFile");
#ifdef Q_OS_WIN
        // Windows takes a.ini and A.INI for one file. Elsewhere they count as two, and the rows in
        // another case then expect two separate files.
        const bool caseBlind = true;
#else
        const bool caseBlind = false;
#endif
        QTest::newRow("the same name") << QStringLiteral("a.ini") << false << true;
        QTest::newRow("the system's separators") << QStringLiteral("a.ini") << true << true;
        QTest::newRow("other case") << QStringLiteral("A.INI") << false << caseBlind;
        QTest::newRow("other case, the system's separators")
            << QStringLiteral("A.Ini") << true << caseBlind;
    }
    void batchKnowsAFileByAnyOfItsNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, native);
        QFETCH(bool, sameFile);
        const QString first = path(QStringLiteral("a.ini"));
        QString other = m_home->path() + QLatin1Char('/') + name;
        if (native)
            other = QDir::toNativeSeparators(other);
        IniBatch batch;
        Ini_WriteString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("1"), first);
        Ini_WriteString(QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("2"), other);
        // Asks through the second name for a key written through the first. When the names mean
        // different files, the batch must not mix them, and the empty default comes back.
        QCOMPARE(Ini_ReadString(QStringLiteral("S"), QStringLiteral("a"), QString(), other),
                 sameFile ? QStringLiteral("1") : QString());
        batch.commit();
        QCOMPARE(batch.filesWritten(), sameFile ? 1 : 2);
        // For one file both keys must be there; two entries for it would each have written their
        // own key and the later would have replaced the earlier.
        QCOMPARE(ReadBytes(first),
                 sameFile ? QByteArray("[S]\r\na=1\r\nb=2\r\n") : QByteArray("[S]\r\na=1\r\n"));
    }

    void batchReadsOtherFilesFromDisk()
    {
        const QString a = path(QStringLiteral("a.ini"));
        const QString b = path(QStringLiteral("b.ini"));
        IniBatch batch;
        Ini_WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("1"), a);
        // This file is not written through the batch, so the batch holds nothing for it. Both
        // reads must come from disk and follow the change from 2 to 3.
        WriteBytes(b, "[S]\r\nk=2\r\n");
        QCOMPARE(Ini_ReadInteger(QStringLiteral("S"), QStringLiteral("k"), 0, b), 2);
        WriteBytes(b, "[S]\r\nk=3\r\n");
        QCOMPARE(Ini_ReadInteger(QStringLiteral("S"), QStringLiteral("k"), 0, b), 3);
        batch.commit();
        // Only a counts. Reading b inside the batch does not make it a file to write.
        QCOMPARE(batch.filesWritten(), 1);
    }

    void batchWithoutCommitWritesNothing()
    {
        const QString file = path(QStringLiteral("a.ini"));
        {
            // The inner block ends the batch without commit(), which drops the gathered write.
            IniBatch batch;
            Ini_WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("1"), file);
        }
        QVERIFY(!QFile::exists(file));
        // With the batch gone, this write must go straight to disk, and it must not bring along
        // the dropped k=1.
        Ini_WriteString(QStringLiteral("S"), QStringLiteral("j"), QStringLiteral("2"), file);
        QCOMPARE(ReadBytes(file), QByteArray("[S]\r\nj=2\r\n")); // no batch left behind
    }

    void nestedBatch()
    {
        const QString file = path(QStringLiteral("a.ini"));
        IniBatch outer;
        Ini_WriteString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("1"), file);
        {
            IniBatch inner;
            Ini_WriteString(QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("2"), file);
            // A read inside the inner batch sees what the outer one has gathered.
            QCOMPARE(Ini_ReadInteger(QStringLiteral("S"), QStringLiteral("a"), 0, file), 1);
            inner.commit();
            // The inner commit hands its changes on and writes no file itself, so it counts 0. The
            // disk is touched only when the outer batch commits, then once for both keys.
            QCOMPARE(inner.filesWritten(), 0);
        }
        QVERIFY(!QFile::exists(file));
        outer.commit();
        QCOMPARE(outer.filesWritten(), 1);
        QCOMPARE(ReadBytes(file), QByteArray("[S]\r\na=1\r\nb=2\r\n"));
    }

    void batchFailureWritesTheOthers()
    {
        const QString bad = path(QStringLiteral("none/a.ini"));
        const QString good = path(QStringLiteral("b.ini"));
        IniBatch batch;
        // The failing file is gathered first, so that a commit giving up at the first error could
        // leave the good one unwritten.
        Ini_WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("1"), bad);
        Ini_WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2"), good);
        QCOMPARE(errorOf([&] { batch.commit(); }),
                 QStringLiteral("Impossible d'écrire dans ") + QDir::toNativeSeparators(bad) +
                     WriteReason("le dossier n'existe pas", ENOENT));
        // The error is thrown although the other file was written, and the count covers only files
        // that were really written.
        QCOMPARE(batch.filesWritten(), 1);
        QCOMPARE(ReadBytes(good), QByteArray("[S]\r\nk=2\r\n"));
    }
};

// Runs the slots with a core application only, so no display is needed. The moc file is included
// below because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TstCoreIni)
#include "tst_core_ini.moc"
