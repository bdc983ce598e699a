/*
 * Checks that text keeps its bytes through decoding and encoding, and that a write which fails
 * leaves what was there and says why. The function writers report failure by throwing Error, which
 * errorOf() turns into text, while FileReplacement reports through its return values and
 * errorText(); both are compared with the message built by writeError(). The disk tests follow one
 * order: write the old content, take away the room or the write permission, try the write, restore
 * the disk, and only then compare.
 */
#include "core/error.h"
#include "core/filereplacement.h"
#include "core/ini.h"
#include "core/listfile.h"
#include "core/textfile.h"
#include "fulldisk.h"
#include "testfiles.h"
#include "testhome.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <memory>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Only Error is caught; other exceptions go on to the caller. The marker returned on success
// cannot be confused with an Error whose text is empty.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Error &e) {
        return e.text();
    }
    return QStringLiteral("<no error>");
}

// The reason must bring its own separator, as " : ce n'est pas un fichier ordinaire" does below,
// since none is added here.
QString writeError(const QString &path, const QString &reason)
{
    return QStringLiteral("Impossible d'écrire dans ") + QDir::toNativeSeparators(path) + reason;
}

// What a layout file held when the disk filled up: 73 bytes, far below any file buffer.
const QByteArray
    kLayout("[IMAGE]\r\nX=0\r\nY=-10\r\nW=772\r\nH=1110\r\nVISIBLE=1\r\n[TEXTES]\r\nSIZE=12\r\n");

} // namespace

// Keeps no fixture between tests: a slot that needs files makes its own TestHome or FullDisk as a
// local.
class TstCoreTextFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What a file holds comes back byte for byte when its text is written unchanged.
    void unchangedTextSameBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Byte 81 has no character in Windows-1252; it is carried as U+0081 so that encoding can
        // give the same byte back.
        QTest::newRow("Windows-1252") << QByteArray("M\xE2"
                                                    "con \x80\x81\r\n")
                                      << QStringLiteral("Mâcon \u20AC\u0081\r\n");
        QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF\xCE\xA9") << QStringLiteral("\u03A9");
        // As every Linux editor writes it: read as UTF-8, written back without a mark.
        QTest::newRow("UTF-8 without mark")
            << QByteArray("\xC3\x89vry \xE2\x82\xAC\r\n") << QStringLiteral("\u00C9vry \u20AC\r\n");
        // The stray byte E9 becomes the lone surrogate U+DCE9, which is DC00 + E9, so it can be
        // told from real text and written back as E9. The literal is split because "a" is a hex
        // digit.
        QTest::newRow("UTF-8, a byte that is not UTF-8") << QByteArray("\xEF\xBB\xBF"
                                                                       "a\xE9")
                                                         << QStringLiteral("a") + QChar(0xDCE9);
        // A second mark is text: reading it away would write the file otherwise.
        QTest::newRow("two UTF-8 marks")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\n") << QStringLiteral("\uFEFF[S]\r\n");
        QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE\xA9\x03", 4) << QStringLiteral("\u03A9");
        QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\x03\xA9", 4) << QStringLiteral("\u03A9");
    }
    void unchangedTextSameBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        TextEncoding encoding;
        // Decoding fills in the encoding that the two calls below need, so it has to come first.
        QCOMPARE(TextFile_Decode(bytes, &encoding), text);
        QCOMPARE(TextFile_Encode(text, encoding), bytes);
        // Formatting a list ends its last line too: the row EF BB BF CE A9 comes back with 0D 0A
        // added, while rows that already end in a line break must match exactly.
        QCOMPARE(ListFile_Format(ListFile_Parse(bytes), encoding),
                 bytes.endsWith("\n") ? bytes
                                      : TextFile_Encode(text + QStringLiteral("\r\n"), encoding));
    }

    // Every writer of the core, on a real file system without room: the old file stays
    // whole, no temporary file is left, and the message says why. With room again the same
    // write goes through, so the failure was the disk's.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("text file, a few bytes") << "text";
        QTest::newRow("text file, beyond any buffer") << "large";
        QTest::newRow("list file") << "list";
        QTest::newRow("one settings value") << "value";
        QTest::newRow("settings batch") << "batch";
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, writer);
        SKIP_WITHOUT_FULL_DISK();
        FullDisk disk;
        QVERIFY(disk.isValid());
        const QString file = disk.file(QStringLiteral("feuille@user.INI"));
        const QString other = disk.file(QStringLiteral("VILLES.TXT"));
        WriteBytes(file, kLayout);
        WriteBytes(other, "Agen\r\n");
        // Run twice, first on the full disk and then with room, so both attempts are the same
        // write.
        const auto write = [&] {
            if (writer == QStringLiteral("text"))
                TextFile_Write(file, "[IMAGE]\r\nX=1\r\n");
            else if (writer == QStringLiteral("large"))
                TextFile_Write(file, QByteArray(200000, 'x'));
            else if (writer == QStringLiteral("list"))
                ListFile_Write(file, {QStringLiteral("Agen"), QStringLiteral("Mâcon")});
            else if (writer == QStringLiteral("value"))
                Ini_WriteString(QStringLiteral("IMAGE"), QStringLiteral("X"), QStringLiteral("5"),
                                file);
            else {
                // The batch touches both files, so a failure must leave both as they were; the
                // message expected below names the first one.
                IniBatch batch;
                Ini_WriteString(QStringLiteral("IMAGE"), QStringLiteral("X"), QStringLiteral("5"),
                                file);
                Ini_WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"),
                                other);
                batch.commit();
            }
        };

        disk.fill();
        const QString error = errorOf(write);
        // Room is given back before the first comparison, because a failed QCOMPARE leaves the
        // function at once, and because the second write needs it.
        disk.release();

        QCOMPARE(error, writeError(file, disk.reason()));
        QCOMPARE(ReadBytes(file), kLayout);
        QCOMPARE(ReadBytes(other), QByteArray("Agen\r\n"));
        QStringList entries = QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // QStringList sorts by character code, so the capital "V" comes before the small "f", as
        // in the expected list.
        entries.sort();
        QCOMPARE(entries,
                 (QStringList{QStringLiteral("VILLES.TXT"), QStringLiteral("feuille@user.INI")}));
        QCOMPARE(errorOf(write), QStringLiteral("<no error>"));
        // What each writer puts in the file differs from kLayout, so this one check serves all
        // five rows.
        QVERIFY(ReadBytes(file) != kLayout);
    }

    // The reason given for the other failures a user meets.
    void reasonOfTheFailure_data()
    {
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
    void reasonOfTheFailure()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        TestHome home;
        // Both obstacles are made for every row: "plain" is a file used as a parent folder, and
        // "folder" is a folder used as the target.
        WriteBytes(home.file(QStringLiteral("plain")), "x");
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("folder")));
        const QString file = home.file(name);
        QCOMPARE(errorOf([&] { TextFile_Write(file, "x"); }), writeError(file, reason));
        QCOMPARE(ReadBytes(home.file(QStringLiteral("plain"))), QByteArray("x"));
        QVERIFY(QFileInfo(home.file(QStringLiteral("folder"))).isDir());
    }

#ifdef Q_OS_LINUX
    // Only where a file system can be mounted: a read-only one.
    void readOnlyDisk()
    {
        FullDisk disk;
        QVERIFY(disk.isValid());
        if (!disk.isTmpfs())
            QSKIP("no file system can be mounted here");
        const QString file = disk.file(QStringLiteral("a.ini"));
        WriteBytes(file, kLayout);
        // The old content has to be on the disk before it turns read-only.
        QVERIFY(disk.setReadOnly(true));
        const QString error = errorOf([&] { TextFile_Write(file, "x"); });
        // Made writable again before comparing, since a failed comparison would return with the
        // disk still read-only.
        QVERIFY(disk.setReadOnly(false));
        QCOMPARE(error, writeError(file, WriteReason("le disque est en lecture seule", EROFS)));
        QCOMPARE(ReadBytes(file), kLayout);
    }
#endif

#ifdef Q_OS_UNIX
    // Whatever lies in a file's place, every writer says why in French and leaves it as it
    // was, at once: a pipe is never opened (it would wait for a reader), and a device is not
    // replaced by a file.
    void targetThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("reason");
        const QString notAFile = QStringLiteral(" : ce n'est pas un fichier ordinaire");
        const struct
        {
            const char *kind;
            QString reason;
        } kinds[] = {
            {"pipe", notAFile},
            {"folder", WriteReason("c'est un dossier", EISDIR)},
            {"link to /dev/zero", notAFile},
            {"read-only file", WriteReason("l'accès est refusé", EACCES)},
        };
        // Four kinds by three writers give twelve rows, such as "pipe, list file". The test
        // chooses its branches by these same strings, and its last branch takes whatever is left:
        // "read-only file" for the kind, "device" for the writer.
        for (const auto &kind : kinds) {
            for (const char *writer : {"settings value", "list file", "device"}) {
                QTest::addRow("%s, %s", kind.kind, writer)
                    << QString::fromLatin1(kind.kind) << QString::fromLatin1(writer) << kind.reason;
            }
        }
    }
    void targetThatIsNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, writer);
        QFETCH(QString, reason);
        TestHome home;
        const QString file = home.file(QStringLiteral("target"));
        const QByteArray native = QFile::encodeName(file);
        if (kind == QStringLiteral("pipe")) {
            QCOMPARE(::mkfifo(native.constData(), 0644), 0);
        } else if (kind == QStringLiteral("folder")) {
            QVERIFY(QDir(home.path()).mkdir(QStringLiteral("target")));
        } else if (kind == QStringLiteral("link to /dev/zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        } else {
            // Permission bits do not stop root, so the expected refusal would not come.
            if (geteuid() == 0)
                QSKIP("root writes a read-only file");
            WriteBytes(file, kLayout);
            // Only the file is read-only, its folder is not: a rename over it would succeed, so
            // the writer has to heed the file's own permissions.
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        }
        struct stat before;
        // stat() follows links, so for the link this describes /dev/zero itself; whether the link
        // is still there is checked separately below.
        QCOMPARE(::stat(native.constData(), &before), 0);

        // The write runs in its own thread so that a writer stuck on the pipe can be noticed after
        // ten seconds instead of hanging the test.
        auto done = std::async(std::launch::async, [&] {
            if (writer == QStringLiteral("settings value"))
                return errorOf([&] {
                    Ini_WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"),
                                    file);
                });
            if (writer == QStringLiteral("list file"))
                return errorOf([&] { ListFile_Write(file, {QStringLiteral("Agen")}); });
            FileReplacement out(file);
            // The chain stops at the first step that fails, and errorText() then gives the reason;
            // write() has to report all 4 bytes.
            if (out.open() && out.write("%PDF") == 4 && out.commit())
                return QStringLiteral("<no error>");
            return out.errorText();
        });
        if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let a writer stuck on the pipe go, then fail.
            ::close(::open(native.constData(), O_RDONLY | O_NONBLOCK));
            // The thread uses this function's locals by reference, so it must end before QFAIL
            // returns.
            done.wait();
            QFAIL("the write waits");
        }
        QCOMPARE(done.get(), writeError(file, reason));

        struct stat after;
        QCOMPARE(::stat(native.constData(), &after), 0);
        // The same inode and mode show that the target was neither replaced by a new file nor
        // given other permissions.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(QFileInfo(file).isSymLink(), kind == QStringLiteral("link to /dev/zero"));
        if (kind == QStringLiteral("read-only file"))
            QCOMPARE(ReadBytes(file), kLayout);
        // QDir::System is needed for the pipe to be listed at all. A single entry means no
        // temporary file was left beside the target.
        QCOMPARE(
            QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList{QStringLiteral("target")});
    }
#endif

    // A picture or a PDF writes through the same device, in many small writes.
    void replacementAsADevice()
    {
        SKIP_WITHOUT_FULL_DISK();
        FullDisk disk;
        QVERIFY(disk.isValid());
        const QString file = disk.file(QStringLiteral("sheet.pdf"));
        WriteBytes(file, "old");
        {
            disk.fill();
            FileReplacement out(file);
            QVERIFY(out.open());
            // The results of these writes are not checked: whichever step runs out of room,
            // commit() has to report it.
            for (int i = 0; i < 10; ++i)
                out.write("0123456789");
            QVERIFY(!out.commit());
            disk.release();
            QCOMPARE(out.errorText(), writeError(file, disk.reason()));
        }
        QCOMPARE(ReadBytes(file), QByteArray("old"));
        {
            // Leaving this block destroys the replacement without a commit, which must drop the 9
            // bytes written.
            FileReplacement out(file);
            QVERIFY(out.open());
            out.write("new ");
            out.write("bytes");
            // Not committed: the old file stays.
        }
        QCOMPARE(ReadBytes(file), QByteArray("old"));
        FileReplacement out(file);
        QVERIFY(out.open());
        QCOMPARE(out.write("new"), qint64(3));
        QVERIFY(out.commit());
        // After a successful commit the error text is empty.
        QCOMPARE(out.errorText(), QString());
        QCOMPARE(ReadBytes(file), QByteArray("new"));
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("sheet.pdf")});
    }
};

QTEST_GUILESS_MAIN(TstCoreTextFile)
#include "tst_core_textfile.moc"
