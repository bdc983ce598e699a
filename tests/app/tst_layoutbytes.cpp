#include "app/mainwindow.h"
#include "core/appinfo.h"
#include "core/clock.h"
#include "programfixture.h"
#include "sheet/sheet.h"
#include "sheet/stamplabel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// Layout files as the tests and the Windows program know them, loaded and saved again:
// the bytes of every file the save writes are compared with the ones kept in
// data/layouts/<case>/out. SORELANE_WRITE_LAYOUT_BYTES=1 writes them there instead, for a
// change of format made on purpose.

namespace {

const QString kData = QStringLiteral(SORELANE_TEST_DATA "/layouts/");

// The files of a case, by their name in the case's folders.
const char *const kFiles[] = {"settings.INI", "layout.INI", "VILLES.TXT", "CPAMS.TXT",
                              "HISTORIQUE.TXT"};

QString pathFor(const ProgramFixture &f, const QString &name)
{
    if (name == QLatin1String("settings.INI"))
        return f.home.settingsFile();
    if (name == QLatin1String("layout.INI"))
        return f.home.file(QStringLiteral("feuille_de_soin_medecin@") + Get_UserName() +
                           QStringLiteral(".INI"));
    return f.home.file(name);
}

// The application folder and the user name of the layout file's name stand as @APP@ and
// @USER@ in the kept files, with / for the separator: they are plain ASCII in the program
// settings files the cases use, which hold no other path.
QByteArray userPart(const QString &user)
{
    return (QLatin1Char('@') + user + QStringLiteral(".INI")).toUtf8();
}

QByteArray toKept(QByteArray bytes, bool settings)
{
    bytes.replace(App_Folder().toUtf8(), "@APP@").replace(userPart(Get_UserName()), "@@USER@.INI");
    return settings ? bytes.replace('\\', '/') : bytes;
}

QByteArray fromKept(QByteArray bytes)
{
    return bytes.replace("@APP@", App_Folder().toUtf8())
        .replace("@@USER@.INI", userPart(Get_UserName()));
}

// The stamp sizes itself to its text: its width is the font's, which differs from one
// system to another. It stands as @NOTE_Z@ in the kept layout files once found equal to
// the label's.
QByteArray maskStampWidth(const QByteArray &bytes, int width)
{
    const bool utf16 = bytes.startsWith("\xFF\xFE");
    QString text = utf16 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                                              bytes.size() / 2)
                         : QString::fromLatin1(bytes);
    const QRegularExpression zLine(QStringLiteral("(\\[NOTE\\][^\\[]*?\r\nZ=)%1\r\n").arg(width));
    text.replace(zLine, QStringLiteral("\\1@NOTE_Z@\r\n"));
    if (!utf16)
        return text.toLatin1();
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QByteArray readFile(const QString &path, bool *exists = nullptr)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (exists)
        *exists = opened;
    return opened ? file.readAll() : QByteArray();
}

} // namespace

class TestLayoutBytes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { SetTodayForTests(QDate(2026, 3, 12)); }
    void cleanup() { SetTodayForTests(QDate()); }

    void savedAsBefore_data();
    void savedAsBefore();
};

void TestLayoutBytes::savedAsBefore_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("first start, no file") << QStringLiteral("first-start");
    QTest::newRow("the Windows checks' sheet") << QStringLiteral("windows-fixture");
    QTest::newRow("every key, other lines and cases") << QStringLiteral("full");
    QTest::newRow("UTF-16 layout, UTF-8 settings") << QStringLiteral("utf16");
}

void TestLayoutBytes::savedAsBefore()
{
    QFETCH(QString, name);
    ProgramFixture f;
    f.stop();
    // The first start's files are there already; the case's own are put beside them.
    for (const char *file : kFiles) {
        bool given = false;
        const QByteArray bytes =
            readFile(kData + name + QStringLiteral("/in/") + QLatin1String(file), &given);
        if (given)
            f.home.write(QDir(f.home.path()).relativeFilePath(pathFor(f, QLatin1String(file))),
                         fromKept(bytes));
    }
    f.start();
    f.window()->INI_SAVEExecute();
    QVERIFY2(f.dialogs->messages().isEmpty(), qPrintable(f.dialogs->messages().join(u'\n')));

    const bool writeKept = qEnvironmentVariableIntValue("SORELANE_WRITE_LAYOUT_BYTES") == 1;
    for (const char *file : kFiles) {
        const QString kept = kData + name + QStringLiteral("/out/") + QLatin1String(file);
        bool saved = false;
        QByteArray bytes = toKept(readFile(pathFor(f, QLatin1String(file)), &saved),
                                  qstrcmp(file, "settings.INI") == 0);
        if (qstrcmp(file, "layout.INI") == 0)
            bytes = maskStampWidth(bytes, f.sheet()->note()->width());
        QVERIFY2(saved, file);
        if (writeKept) {
            QDir().mkpath(kData + name + QStringLiteral("/out"));
            QFile out(kept);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
            continue;
        }
        bool known = false;
        const QByteArray expected = readFile(kept, &known);
        QVERIFY2(known, qPrintable(kept));
        // Line by line first, to show where they part.
        QCOMPARE(QString::fromLatin1(bytes).split(u'\n'),
                 QString::fromLatin1(expected).split(u'\n'));
        QCOMPARE(bytes, expected);
    }
}

QTEST_MAIN(TestLayoutBytes)
#include "tst_layoutbytes.moc"
