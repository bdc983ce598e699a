// The paths that follow from a form image, as Linux and Windows name them.
#include "core/formpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Qt Test runs each test slot once per row that the slot of the same name ending in _data adds.
// The fetched names must match the column names declared there.
class TestCoreFormPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formPaths_data();
    void formPaths();
    void imageFromSetting_data();
    void imageFromSetting();
    void otherAppFolder_data();
    void otherAppFolder();
};

void TestCoreFormPaths::formPaths_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("models");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("layout");
    QTest::newRow("slashes") << s("/srv/cabinet/Feuille.jpg") << s("/srv/cabinet/Feuille/")
                             << s("FEUILLE") << s("/srv/cabinet/Feuille@jdupont.INI");
    // The image has no extension, so the last dot of the whole path is the one in v1.2. Cutting
    // there would leave /srv/v1.
    QTest::newRow("a dot in a folder") << s("/srv/v1.2/feuille") << s("/srv/v1.2/feuille/")
                                       << s("FEUILLE") << s("/srv/v1.2/feuille@jdupont.INI");
#ifdef Q_OS_WIN
    // The folder is a key of the settings file: it must be the Windows program's, backslash
    // and all.
    QTest::newRow("backslashes") << s("c:\\sorelane\\feuille_de_soin_medecin.jpg")
                                 << s("c:\\sorelane\\feuille_de_soin_medecin\\")
                                 << s("FEUILLE_DE_SOIN_MEDECIN")
                                 << s("c:\\sorelane\\feuille_de_soin_medecin@jdupont.INI");
    // The separator nearest the file name is a backslash, and the expected folder ends with the
    // same one. The dot in Mes.images must not count as an extension.
    QTest::newRow("both, backslash last")
        << s("C:/Users/x\\Mes.images\\cerfa.tif") << s("C:/Users/x\\Mes.images\\cerfa\\")
        << s("CERFA") << s("C:/Users/x\\Mes.images\\cerfa@jdupont.INI");
#else
    // A backslash is a character of a Linux file name.
    QTest::newRow("backslash in a name")
        << s("/srv/a\\b.jpg") << s("/srv/a\\b/") << s("A\\B") << s("/srv/a\\b@jdupont.INI");
#endif
}

void TestCoreFormPaths::formPaths()
{
    QFETCH(QString, image);
    QFETCH(QString, models);
    QFETCH(QString, name);
    QFETCH(QString, layout);
    const PathState paths = FormPaths(image, s("jdupont"));
    QCOMPARE(paths.FORM_IMAGE, image);
    QCOMPARE(paths.DOSSIER_MODELES, models);
    QCOMPARE(paths.NOM_MODELES, name);
    QCOMPARE(paths.FORM_INI, layout);
}

void TestCoreFormPaths::imageFromSetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("appFolder");
    QTest::addColumn<QString>("image");
    // The folder is passed with its final separator, and the name follows it directly.
    QTest::newRow("bare name") << s("feuille.jpg") << s("/srv/sorelane/")
                               << s("/srv/sorelane/feuille.jpg");
    // A setting that already has a folder comes back unchanged, whatever the application folder
    // is.
    QTest::newRow("a path") << s("/srv/autre/feuille.jpg") << s("/srv/sorelane/")
                            << s("/srv/autre/feuille.jpg");
#ifdef Q_OS_WIN
    QTest::newRow("Windows path") << s("c:\\sorelane\\feuille_de_soin_medecin.jpg")
                                  << s("d:\\ailleurs\\")
                                  << s("c:\\sorelane\\feuille_de_soin_medecin.jpg");
    QTest::newRow("bare name, Windows folder")
        << s("feuille.jpg") << s("c:\\sorelane\\") << s("c:\\sorelane\\feuille.jpg");
#endif
}

void TestCoreFormPaths::imageFromSetting()
{
    QFETCH(QString, setting);
    QFETCH(QString, appFolder);
    QFETCH(QString, image);
    QCOMPARE(FormImage_FromSetting(setting, appFolder), image);
}

// Which folder an image of the settings belongs to, in a tree of folders each of which may
// hold a settings file: "own" runs, "cabinet" is another program's, "scans" is no program's.
void TestCoreFormPaths::otherAppFolder_data()
{
    QTest::addColumn<QString>("image"); // in the tree
    QTest::addColumn<QString>("other"); // expected, in the tree; empty: none
    QTest::newRow("in the running folder") << s("own/formes/fiche.jpg") << QString();
    // own/vieux has its own sorelane.INI, but lying below the running folder decides: no other
    // application is expected.
    QTest::newRow("in a folder below it that has settings")
        << s("own/vieux/fiche.jpg") << QString();
    QTest::newRow("in another application folder") << s("cabinet/fiche.jpg") << s("cabinet");
    // Neither cabinet/formes nor the folder a holds settings, so the answer has to come from a
    // folder further up.
    QTest::newRow("below another application folder")
        << s("cabinet/formes/a/fiche.jpg") << s("cabinet");
    // The folder perdu is never created in the tree, so the answer cannot depend on the image or
    // its folder existing.
    QTest::newRow("missing, in another application folder")
        << s("cabinet/perdu/x.jpg") << s("cabinet");
    // scans does hold a settings file, but it is autre.INI, not the name passed to the call.
    QTest::newRow("in no application folder") << s("scans/fiche.jpg") << QString();
    QTest::newRow("a bare file name") << s("fiche.jpg") << QString();
}

void TestCoreFormPaths::otherAppFolder()
{
    QFETCH(QString, image);
    QFETCH(QString, other);
    QTemporaryDir tree;
    // mkpath also makes the parents, own and cabinet. The folders must come first, as opening a
    // file does not create its folder.
    for (const char *folder : {"own/formes", "own/vieux", "cabinet/formes/a", "scans"})
        QVERIFY(QDir(tree.path()).mkpath(s(folder)));
    for (const char *settings : {"own/sorelane.INI", "own/vieux/sorelane.INI",
                                 "cabinet/sorelane.INI", "scans/autre.INI"}) {
        // Opening for writing is enough to create the file, which stays empty.
        QFile file(tree.filePath(s(settings)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A bare name stays bare: joined to the tree it would become a path, and the last row would
    // test something else.
    const QString path = image.contains(u'/') ? tree.filePath(image) : image;
    const QString found = Path_OtherAppFolder(
        QDir::toNativeSeparators(path),
        QDir::toNativeSeparators(tree.filePath(s("own"))) + QDir::separator(), s("sorelane.INI"));
    // The inputs have native separators, but the folder is expected with forward slashes and no
    // final one, even on Windows.
    QCOMPARE(found, other.isEmpty() ? QString() : QDir::cleanPath(tree.filePath(other)));
}

// This main makes a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestCoreFormPaths)
#include "tst_core_formpaths.moc"
