#include "app/commands.h"
#include "app/formimage/formimagecommands.h"
#include "app/layoutstore.h"
#include "app/lists/entrylist.h"
#include "app/lists/listbox.h"
#include "app/mainwindow.h"
#include "app/print/pdfexport.h"
#include "app/toolwindows/historywindow.h"
#include "app/toolwindows/optionswindow.h"
#include "core/appinfo.h"
#include "core/clock.h"
#include "core/formpaths.h"
#include "core/ini.h"
#include "fulldisk.h"
#include "pdftools.h"
#include "programfixture.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMap>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <sys/stat.h>
#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The path follows the current form image: FORM.JPG has its layout in FORM@, the user name and
// .INI, beside it. A path taken before a change of image names the layout of the old one.
QString layoutFile(const ProgramFixture &f)
{
    return f.window()->paths().FORM_INI;
}

// A picture of a form of our own, written where the test wants it.
void writePicture(const QString &path, const char *format = "JPG")
{
    // The size differs from the 746 by 1096 of the built-in picture, so it tells which of the two
    // the panel shows.
    QImage picture(200, 300, QImage::Format_RGB32);
    picture.fill(Qt::cyan);
    QVERIFY(picture.save(path, format));
}

// A plain-colour JPEG of that size: a page-sized one encodes small. The header of a JPEG
// says its size, so a small one given a false size tells what a reader does with it.
void writeScan(const QString &path, const QSize &size, const QSize &declared = QSize())
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(250, 245, 230));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(picture.save(&buffer, "JPG"));
    if (declared.isValid()) {
        const int frame = bytes.indexOf(QByteArrayLiteral("\xFF\xC0"));
        QVERIFY(frame > 0);
        bytes[frame + 5] = char(declared.height() >> 8);
        bytes[frame + 6] = char(declared.height() & 0xFF);
        bytes[frame + 7] = char(declared.width() >> 8);
        bytes[frame + 8] = char(declared.width() & 0xFF);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The messages but the one announcing the models folder of a new image.
QStringList withoutFolderNotice(QStringList messages)
{
    messages.removeIf(
        [](const QString &m) { return m.startsWith(s("Création du Dossier des Modèles")); });
    return messages;
}

// Plays a file manager's drag onto the NOM field, the enter event before the drop as in a real
// one. The events hold only a pointer to data, which must outlive them; sendEvent returns once the
// handlers have run, so the effects can be checked right after the call.
void dropFiles(ProgramFixture &f, const QStringList &paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    QWidget *target = f.edit("NOM");
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// Everything the layout keeps of a sheet, as text, to compare two runs.
QStringList snapshot(const ProgramFixture &f)
{
    QStringList lines;
    auto rect = [](const QWidget *w) {
        return QStringLiteral("%1,%2,%3x%4")
            .arg(w->x())
            .arg(w->y())
            .arg(w->width())
            .arg(w->height());
    };
    for (const SheetEdit *edit : f.sheet()->edits()) {
        const QFont font = edit->font();
        lines << QStringLiteral("%1 %2 [%3] %4 %5 %6%7%8%9 border=%10 3d=%11 hidden=%12")
                     .arg(edit->objectName(), rect(edit), edit->text(), font.family())
                     .arg(font.pointSize())
                     .arg(font.bold())
                     .arg(font.italic())
                     .arg(font.underline())
                     .arg(font.strikeOut())
                     .arg(edit->hasBorder())
                     .arg(edit->threeD())
                     .arg(edit->isHidden());
    }
    for (const DateEdit *date : f.sheet()->dateEdits())
        lines << QStringLiteral("%1 %2 [%3]").arg(date->objectName(), rect(date), date->text());
    const StampLabel *note = f.sheet()->note();
    lines << QStringLiteral("NOTE %1,%2 [%3] %4 %5 %6%7 %8 %9 hidden=%10")
                 .arg(note->x())
                 .arg(note->y())
                 .arg(note->text(), note->font().family())
                 .arg(note->font().pointSize())
                 .arg(note->font().bold())
                 .arg(note->font().underline())
                 .arg(note->textColor().name())
                 .arg(note->angle())
                 .arg(note->isHidden());
    const QLabel *oriente = f.sheet()->oriente();
    lines << QStringLiteral("oriente %1,%2 [%3] hidden=%4")
                 .arg(oriente->x())
                 .arg(oriente->y())
                 .arg(oriente->text())
                 .arg(oriente->isHidden());
    const QRect panel = f.window()->imagePanel()->geometry();
    lines << QStringLiteral("panel %1,%2,%3,%4")
                 .arg(panel.x())
                 .arg(panel.y())
                 .arg(panel.width())
                 .arg(panel.height());
    for (const char *name : {"LISTE_VILLES", "Liste_CPAMS"}) {
        const QAbstractItemModel *entries = f.sheet()->list(s(name))->model();
        for (int i = 0; i < entries->rowCount(); ++i)
            lines << s(name) + QLatin1Char(' ') + entries->index(i, 0).data().toString();
    }
    lines << QStringLiteral("border=%1 3d=%2 lock=%3")
                 .arg(f.window()->commands()->isChecked(Command::mnu_Border))
                 .arg(f.window()->commands()->isChecked(Command::mnu_3D))
                 .arg(f.window()->commands()->isChecked(Command::mnu_VERROU));
    lines << s("caption ") + f.window()->windowTitle();
    return lines;
}

// Starts the program (again) on another application folder.
void startOn(ProgramFixture &f, const QString &folder)
{
    // Must come before start, so that the program begun there finds the new folder.
    qputenv("SORELANE_HOME", QFile::encodeName(folder));
    f.start();
}

// Every file under `folder`, by its path there, with its bytes.
QMap<QString, QByteArray> filesIn(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(folder).relativeFilePath(path),
                     file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

// As a user copies it: every folder and file.
bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(path);
        if (!(it.fileInfo().isDir()
                  ? QDir().mkpath(target)
                  : QDir().mkpath(QFileInfo(target).absolutePath()) && QFile::copy(path, target)))
            return false;
    }
    return true;
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init and cleanup around each test function. With a fixed day, the dates of a
    // sheet do not change between two starts, even when a test runs past midnight.
    void init() { SetTodayForTests(QDate(2026, 3, 12)); }
    void cleanup() { SetTodayForTests(QDate()); }

    void firstStartWritesImageFolderAndVersion();
    void everythingSurvivesARestart();
    void heightsSetByPlacingPrintTheSameAfterARestart();
    void onlyStylesAreAdded();
    void freeFieldsAreRecordedByText();
    void emptyFreeFieldsLeaveTheRecordAlone();
    void otherLinesOfTheFilesAreKept();
    void saveWritesEachFileOnce();
    void stopWhenTheLayoutFolderIsGone();
    void copiedFolderKeepsToItsOwnFiles_data();
    void copiedFolderKeepsToItsOwnFiles();
    void damagedPictureReportedAndLoadGoesOn();
    void orienteLabelGrowsToItsText();
    void damagedLayoutFileReadsDefaults();
    void changeImageWithAndWithoutLayout();
    void dropTakesOnlyJpegAndTheFirstFile();
    void pictureHandedOverAsksFirst_data();
    void pictureHandedOverAsksFirst();
    void unloadablePictureChangesNothing();
    void editImageAndFrameCommands();
    void editImageWithoutAPictureProgram();
    void imageOnAWindowsDrive_data();
    void imageOnAWindowsDrive();
    void killedDuringSaveLeavesAWholeFile();
    void formImageThatIsNoFile_data();
    void formImageThatIsNoFile();
    void coordinatesKeptToASaneRange();
    void builtInImageOnAFullDisk();
    void missingImageKeepsTheUsersDefaultPicture_data();
    void missingImageKeepsTheUsersDefaultPicture();
    void scanSizes_data();
    void scanSizes();
};

void TestLayout::firstStartWritesImageFolderAndVersion()
{
    ProgramFixture f;
    // The one message tells of the models folder that was made; the second start below finds the
    // folder and has nothing to say.
    QCOMPARE(f.startMessages.size(), 1);
    QVERIFY(QFileInfo(f.home.file(s("feuille_de_soin_medecin"))).isDir());
    QCOMPARE(f.window()->paths().FORM_IMAGE, f.home.file(s("feuille_de_soin_medecin.jpg")));
    QCOMPARE(layoutFile(f),
             f.home.file(s("feuille_de_soin_medecin@") + Get_UserName() + s(".INI")));
    // The models name is the base name of the image in capitals, while the file names keep their
    // own case.
    QCOMPARE(f.window()->paths().NOM_MODELES, s("FEUILLE_DE_SOIN_MEDECIN"));
    QCOMPARE(f.home.read(Exe_Name(false) + s(".version")),
             Caption_Line(QString()).toLatin1() + "\r\n");
    // Read back from the disk and not taken from the window, so the size proves that the file
    // written is a picture that can be decoded.
    QImage written(f.home.file(s("feuille_de_soin_medecin.jpg")));
    QCOMPARE(written.size(), QSize(746, 1096));

    // The next start finds its folder: no message.
    f.start();
    QVERIFY(f.startMessages.isEmpty());
}

void TestLayout::everythingSurvivesARestart()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    Sheet *sheet = f.sheet();
    f.edit("NOM")->move(190, 80);
    f.edit("TARIF_2")->setGeometry(463, 816, 95, 22);
    f.edit("COCHE_ALD_0")->resize(15, 20);
    sheet->dateEdit(s("DATE_ACTE"))->setGeometry(4, 790, 140, 28);
    f.window()->imagePanel()->setGeometry(3, -6, 760, 1100);
    QFont font(s("DejaVu Serif"));
    font.setPointSize(11);
    font.setBold(true);
    font.setItalic(true);
    for (SheetEdit *edit : sheet->edits())
        edit->setFont(font);
    const char *values[][2] = {
        {"NOM", "DURAND PAUL"},     {"MATRICULE", "1 84 12 75 123 456"},
        {"ADRESSE", "3 RUE HAUTE"}, {"ACTE_1", "CS"},
        {"ACTE_2", "MPC"},          {"ACTE_3", "K"},
        {"ACTE_4", "ID"},           {"CCAM_1", "YYYY010"},
        {"CCAM_2", "DEQP003"},      {"TARIF_1", "25,00"},
        {"TARIF_2", "2,00"},        {"TARIF_3", "3,50"},
        {"TARIF_4", "1,00"},        {"MONTANT_TOTAL", "31,50"},
        {"COCHE_NP_COMP", "X"},     {"COCHE_NP_OBLIGAT", "X"},
    };
    for (const auto &v : values)
        f.edit(v[0])->setText(s(v[1]));
    sheet->dateEdit(s("DDN"))->setText(s("01/02/1984"));
    sheet->dateEdit(s("DDG"))->setText(s("05/01/2026"));
    StampLabel *note = sheet->note();
    note->setText(s("DUPLICATA"));
    QFont stampFont = note->font();
    stampFont.setUnderline(true);
    note->setFont(stampFont);
    note->setTextColor(QColor(200, 10, 30));
    note->setAngle(30);
    note->move(120, 340);
    sheet->oriente()->move(95, 640);
    sheet->oriente()->hide();
    ListBox_Entries(sheet->list(s("LISTE_VILLES")))->setEntries({s("PARIS"), s("lyon")});
    ListBox_Entries(sheet->list(s("Liste_CPAMS")))->addIfAbsent(s("CPAM DE PARIS"));
    f.window()->commands()->setChecked(Command::mnu_3D, true);
    f.window()->commands()->setChecked(Command::mnu_Border, true);
    for (SheetEdit *edit : sheet->edits())
        edit->setThreeD(true);
    f.program->options()->move(300, 200);
    f.program->options()->show();
    f.program->history()->list()->addItem(s("CS"));

    const QStringList before = snapshot(f);
    QVERIFY(f.close());
    f.start();
    QVERIFY(f.startMessages.isEmpty());
    QCOMPARE(snapshot(f), before);
    QCOMPARE(Ini_ReadString(s("OPTIONS"), s("X"), QString()), s("300"));
    QCOMPARE(Ini_ReadBool(s("OPTIONS"), s("AFFICHE"), false), true);
    QVERIFY(QFile::exists(f.home.file(s("HISTORIQUE.TXT"))));
}

// "Placer les champs sur les cadres" and the keys of the keyboard placement change the
// fields' heights, which come back at the next start, in this program's own key beside the
// place: the page prints the same before and after. A reader of the old keys finds them as
// they were, and a layout without the new key leaves each field its own height.
void TestLayout::heightsSetByPlacingPrintTheSameAfterARestart()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    const char *values[][2] = {{"NOM", "DURAND PAUL"}, {"ACTE_1", "CS"},
                               {"ACTE_2", "MPC"},      {"TARIF_1", "25,00"},
                               {"TARIF_2", "2,00"},    {"TARIF_3", "3,50"},
                               {"TARIF_4", "1,00"},    {"MONTANT_TOTAL", "31,50"}};
    for (const auto &v : values)
        f.edit(v[0])->setText(s(v[1]));
    f.window()->Create_CompoEdit(1, s("NOUVEAU"), s("LIBRE"), 300, 420, 120);
    f.edit("NOUVEAU_1")->resize(120, 30);
    f.command("Placerleschampssurlescadres1")->trigger(); // runs once the boxes are found
    // The count is of the fields moved: some lie on their boxes already.
    QTRY_VERIFY2_WITH_TIMEOUT(
        f.dialogs->messages().value(0).contains(s(" champs placés sur leur cadre.\n\n"
                                                  "Sans cadre, laissé à sa place : NOUVEAU_1")),
        qPrintable(f.dialogs->messages().join(u'|')), 10000);
    f.edit("ADRESSE")->resize(f.edit("ADRESSE")->width(), 29); // Ctrl+Down, three times
    QHash<QString, QRect> placed;
    for (const SheetEdit *edit : f.sheet()->edits())
        placed.insert(edit->objectName(), edit->geometry());
    for (const DateEdit *date : f.sheet()->dateEdits())
        placed.insert(date->objectName(), date->geometry());
    QVERIFY(placed.value(s("TARIF_2")).height() < 26);

    QTemporaryDir out;
    auto page = [&](const char *name) {
        const QString pdf = out.filePath(s(name));
        return ExportSheetPdf(pdf, *f.window()->printCommand(), *f.sheet(),
                              f.window()->windowTitle()) == 0
                   ? ReadPdfText(pdf)
                   : PdfText{};
    };
    const PdfText before = page("before.pdf");
    QVERIFY(before.error.isEmpty());
    QVERIFY(f.close());
    f.start();
    f.edit("NOUVEAU_1")->setText(s("LIBRE")); // free texts are not kept
    for (auto it = placed.cbegin(); it != placed.cend(); ++it)
        QCOMPARE(f.sheet()->field(it.key())->geometry(), it.value());
    const PdfText after = page("after.pdf");
    QCOMPARE(after.words.size(), before.words.size());
    for (int i = 0; i < before.words.size(); ++i) {
        QCOMPARE(after.words[i].text, before.words[i].text);
        QCOMPARE(after.words[i].box, before.words[i].box);
    }

    // The old keys keep their meaning; the height is a key of its own in the same section.
    const QString file = layoutFile(f);
    const QRect tarif = placed.value(s("TARIF_2"));
    QCOMPARE(Ini_ReadInteger(s("TARIF_2"), s("X"), -1, file), tarif.x());
    QCOMPARE(Ini_ReadInteger(s("TARIF_2"), s("Y"), -1, file), tarif.y());
    QCOMPARE(Ini_ReadInteger(s("TARIF_2"), s("Z"), -1, file), tarif.width());
    QCOMPARE(Ini_ReadInteger(s("TARIF_2"), s("H"), -1, file), tarif.height());
    const QByteArray bytes = f.home.read(QFileInfo(file).fileName());
    QVERIFY(bytes.contains(QStringLiteral("[TARIF_2]\r\nX=%1\r\nY=%2\r\nZ=%3\r\nH=%4\r\n")
                               .arg(tarif.x())
                               .arg(tarif.y())
                               .arg(tarif.width())
                               .arg(tarif.height())
                               .toLatin1()));

    // A layout as the Windows program writes it: the fields keep their design heights.
    QVERIFY(f.close());
    QFile::remove(file);
    Ini_WriteInteger(s("TARIF_2"), s("X"), 470, file);
    f.start();
    QCOMPARE(f.edit("TARIF_2")->geometry(), QRect(470, 815, 97, 26));
    QCOMPARE(f.edit("TARIF_3")->height(), 22);
}

void TestLayout::onlyStylesAreAdded()
{
    ProgramFixture f;
    const QString file = layoutFile(f);
    Ini_WriteBool(s("TEXTES"), s("BOLD"), false, file);
    Ini_WriteBool(s("TEXTES"), s("ENCADRE"), false, file);
    Ini_WriteBool(s("TEXTES"), s("UNDERLINE"), true, file);
    f.start();
    for (const SheetEdit *edit : f.sheet()->edits()) {
        QVERIFY2(edit->font().bold(), qPrintable(edit->objectName()));
        QVERIFY(edit->font().underline());
        QVERIFY(!edit->hasBorder());
    }
    QVERIFY(!f.window()->commands()->isChecked(Command::mnu_Border));
}

void TestLayout::freeFieldsAreRecordedByText()
{
    ProgramFixture f;
    f.window()->Create_CompoEdit(1, s("NOUVEAU"), QString(), 10, 20, 80);
    f.window()->Create_CompoEdit(2, s("NOUVEAU"), s("texte"), 300, 400, 120);
    QVERIFY(f.close());
    const QString file = layoutFile(f);
    // A free field gets an entry in the list only if it has a text: the first one is empty, so N
    // is 1 and entry 1 names NOUVEAU_2. The section of the empty field is written all the same,
    // with X=10.
    QCOMPARE(Ini_ReadString(s("NOUVEAUX"), s("N"), QString(), file), s("1"));
    QCOMPARE(Ini_ReadString(s("NOUVEAUX"), s("1"), QString(), file), s("NOUVEAU_2"));
    QCOMPARE(Ini_ReadString(s("NOUVEAU_1"), s("X"), QString(), file), s("10"));

    // On load a field is named after its place in the list, not after the section it is read from.
    // Entry 1 becomes the field NOUVEAU_1, with the 300, 400 and 120 of section NOUVEAU_2. The
    // text is not brought back.
    f.start();
    const QList<SheetEdit *> free = f.sheet()->freeFields();
    QCOMPARE(free.size(), 1);
    QCOMPARE(free.first()->objectName(), s("NOUVEAU_1"));
    QVERIFY(free.first()->text().isEmpty());
    QCOMPARE(free.first()->pos(), QPoint(300, 400));
    QCOMPARE(free.first()->width(), 120);

    // A second load in the same run keeps the field and puts it back at its recorded place.
    free.first()->move(5, 5);
    f.window()->INI_GETExecute();
    QVERIFY(f.dialogs->messages().isEmpty());
    // The lists hold pointers, so being equal means the very same widget was kept, not a new one
    // under the same name.
    QCOMPARE(f.sheet()->freeFields(), free);
    QCOMPARE(free.first()->pos(), QPoint(300, 400));
}

void TestLayout::emptyFreeFieldsLeaveTheRecordAlone()
{
    ProgramFixture f;
    const QString file = layoutFile(f);
    Ini_WriteInteger(s("NOUVEAUX"), s("N"), 2, file);
    Ini_WriteString(s("NOUVEAUX"), s("1"), s("NOUVEAU_1"), file);
    Ini_WriteString(s("NOUVEAUX"), s("2"), s("NOUVEAU_7"), file);
    Ini_WriteInteger(s("NOUVEAU_7"), s("X"), 33, file);
    f.start();
    // Entry 2 becomes the field NOUVEAU_2 although its X of 33 lies in section NOUVEAU_7. Entry 1
    // has no section behind it, so that field takes the default place, 100, 100.
    QCOMPARE(f.sheet()->freeFields().size(), 2);
    QCOMPARE(f.sheet()->edit(s("NOUVEAU_2"))->x(), 33);
    QCOMPARE(f.sheet()->edit(s("NOUVEAU_1"))->pos(), QPoint(100, 100));
    // Both fields are empty at this save. The recorded list is then left as it is instead of being
    // replaced by an empty one, and the next start finds both fields again.
    QVERIFY(f.close());
    QCOMPARE(Ini_ReadString(s("NOUVEAUX"), s("2"), QString(), file), s("NOUVEAU_7"));
    f.start();
    QCOMPARE(f.sheet()->freeFields().size(), 2);

    // An empty name ends the list.
    Ini_WriteString(s("NOUVEAUX"), s("1"), QString(), file);
    // N still says 2 and entry 2 still names a section, yet the reading stops at entry 1, so no
    // field is made.
    f.start();
    QCOMPARE(f.sheet()->freeFields().size(), 0);
}

void TestLayout::otherLinesOfTheFilesAreKept()
{
    ProgramFixture f;
    const QString file = layoutFile(f);
    QFile::remove(file);
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The section is spelled in small letters where the program says NOM, and so is its key. Names
    // are matched without regard to case, so the 5 is read from here, and the save must write into
    // this section rather than add a second one.
    out.write("; notes de la secretaire\r\n[MAISON]\r\ncle=valeur\r\n[nom]\r\nx=5\r\n"
              "COMMENT=garde\r\n\r\n[ACTES]\r\nACTE_1=C\r\n");
    out.close();
    f.start();
    QCOMPARE(f.edit("NOM")->x(), 5);
    QCOMPARE(f.edit("ACTE_1")->text(), s("C"));
    f.edit("NOM")->move(7, 78);
    QVERIFY(f.close());
    const QByteArray bytes = f.home.read(QFileInfo(file).fileName());
    // The prefix checks the order as well: x is changed in its place and in its own spelling, and
    // no new key is put between it and COMMENT.
    QVERIFY(
        bytes.startsWith("; notes de la secretaire\r\n[MAISON]\r\ncle=valeur\r\n[nom]\r\nx=7\r\n"
                         "COMMENT=garde\r\n"));
    QCOMPARE(bytes.count("[nom]"), 1);
    QCOMPARE(bytes.count("[NOM]"), 0);
}

void TestLayout::saveWritesEachFileOnce()
{
#ifdef Q_OS_LINUX
    ProgramFixture f;
    f.window()->INI_SAVEExecute(); // every file there: the next save replaces them
    // Every file written, made or put in place in the application folder, as the system
    // saw it: a file replaced whole appears once, under its own name.
    const int watch = inotify_init1(IN_NONBLOCK);
    // The descriptor does not block, so the read loop below ends with an error once the queue is
    // empty instead of waiting for another event.
    QVERIFY(watch >= 0);
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(f.home.path()).constData(),
                              IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO) >= 0);
    f.window()->INI_SAVEExecute();
    // A file saved twice would count 2, and so would one removed and made anew, with one event for
    // its creation and one for its closing. One moved into place from a temporary name gives a
    // single event under its final name.
    QMap<QString, int> writes;
    alignas(inotify_event) char events[64 * 1024];
    for (ssize_t size; (size = read(watch, events, sizeof events)) > 0;) {
        // The records differ in length: a fixed header, then len bytes of name with their padding.
        // The step to the next record must add both, or the loop would read the middle of a name
        // as a header.
        for (const char *at = events; at < events + size;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            // A temporary file that became one of them is gone by now.
            const QString name = QFile::decodeName(event->name);
            if (event->len > 0 && QFile::exists(f.home.file(name)))
                ++writes[name];
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    // The settings file, the layout file and the three lists: each once.
    const QMap<QString, int> once = {
        {QFileInfo(Ini_FileName()).fileName(), 1},
        {QFileInfo(layoutFile(f)).fileName(), 1},
        {s("HISTORIQUE.TXT"), 1},
        {s("VILLES.TXT"), 1},
        {s("CPAMS.TXT"), 1},
    };
    QCOMPARE(writes, once);
    // The store's own count must agree with what the system saw.
    QCOMPARE(f.window()->layoutStore()->lastSaveFileCount(), 5);
#else
    QSKIP("counts the replacements with inotify");
#endif
}

void TestLayout::stopWhenTheLayoutFolderIsGone()
{
    ProgramFixture f;
    QTemporaryDir scans;
    const QString image = scans.filePath(s("FORM.JPG"));
    writePicture(image);
    f.window()->imageCommands()->changeImage(image);
    QCOMPARE(layoutFile(f),
             QDir::toNativeSeparators(scans.filePath(s("FORM@") + Get_UserName() + s(".INI"))));
    const QString settings = QFileInfo(Ini_FileName()).fileName();
    const QByteArray settingsBefore = f.home.read(settings);
    scans.remove();
    f.dialogs->clear();
    f.window()->move(70, 60);
    QVERIFY(f.close());
    QCOMPARE(f.dialogs->messages(),
             QStringList{QStringLiteral("STOP: Fichier de sauvegarde \"%1\" Inacessible !!!")
                             .arg(QDir::toNativeSeparators(layoutFile(f)))});
    QVERIFY(!QFile::exists(layoutFile(f)));
    // Only the window's place was written: the settings as they were, and that one key in
    // its new section at their end.
    QCOMPARE(f.home.read(settings),
             settingsBefore + "[" + Exe_Name(false).toLatin1() +
                 "]\r\nForm1=" + Geometry_ToText(f.window()->frameGeometry()).toLatin1() + "\r\n");
    QVERIFY(Ini_ReadString(Exe_Name(false), s("Form1"), QString()).startsWith(s("70:60:")));
}

void TestLayout::orienteLabelGrowsToItsText()
{
    // On the screen as on the paper: the whole text, not the 39 pixels of the design.
    ProgramFixture f;
    Ini_WriteString(s("ORIENTE"), s("TEXTE"), s("orienté par le Dr Martin"), layoutFile(f));
    f.start();
    const QLabel *oriente = f.sheet()->oriente();
    QCOMPARE(oriente->text(), s("orienté par le Dr Martin"));
    // The width is measured in the label's own font, so the check holds for whichever font the
    // system supplies. The corner stays at its design place, so the label grows to the right.
    QVERIFY(oriente->width() >= oriente->fontMetrics().horizontalAdvance(oriente->text()));
    QCOMPARE(oriente->pos(), QPoint(91, 638));
}

// A copy of an application folder whose settings still name the form image of the original
// by its full path: the copy's own image, layout and models are used, and said so at the
// start; nothing of the original changes. A picture outside any application folder (a folder
// of scans) stays the one the settings name.
void TestLayout::copiedFolderKeepsToItsOwnFiles_data()
{
    QTest::addColumn<bool>("inOriginal"); // else in a folder of scans
    QTest::newRow("image in the original folder") << true;
    QTest::newRow("image in a folder of scans") << false;
}

void TestLayout::copiedFolderKeepsToItsOwnFiles()
{
    QFETCH(bool, inOriginal);
    ProgramFixture f;
    const QString original = f.home.file(s("cabinet"));
    const QString copy = f.home.file(s("copie"));
    const QString images = inOriginal ? original : f.home.file(s("scans"));
    const QString image = images + s("/formes/fiche.jpg");
    QVERIFY(QDir().mkpath(images + s("/formes/fiche")));
    QVERIFY(QDir().mkpath(original));
    writePicture(image);
    Ini_WriteString(s("DEFAUT"), s("IMAGE"), image, original + u'/' + Exe_Name(false) + s(".INI"));
    startOn(f, original);
    QCOMPARE(f.startMessages, QStringList());
    f.edit("NOM")->move(150, 90);
    QVERIFY(f.close());
    f.stop();
    Ini_WriteString(s("ACTE"), FormPaths(image, QString()).DOSSIER_MODELES, s("BILAN"),
                    original + u'/' + Exe_Name(false) + s(".INI"));
    QVERIFY(copyFolder(original, copy));
    const QMap<QString, QByteArray> before = filesIn(original);
    QVERIFY(before.contains(Exe_Name(false) + s(".INI")));

    startOn(f, copy);
    const QString own = inOriginal ? copy + s("/formes/fiche.jpg") : image;
    QCOMPARE(f.window()->paths().FORM_IMAGE, own);
    if (inOriginal) {
        QVERIFY2(f.startMessages.size() == 1, qPrintable(f.startMessages.join(u'|')));
        const QString message = f.startMessages.constFirst();
        QVERIFY2(message.contains(QDir::toNativeSeparators(original)) &&
                     message.contains(QDir::toNativeSeparators(own)),
                 qPrintable(message));
    } else {
        QCOMPARE(f.startMessages, QStringList());
    }
    QCOMPARE(f.edit("NOM")->pos(), QPoint(150, 90)); // the layout, as copied
    QCOMPARE(f.window()->paths().ACTE_COURANT, s("BILAN"));
    f.edit("NOM")->move(260, 120);
    QVERIFY(f.close());
    f.stop();
    QVERIFY(filesIn(original) == before);
    const QString layout = Path_ReplaceExtension(own, s("@") + Get_UserName() + s(".INI"));
    QCOMPARE(Ini_ReadInteger(s("NOM"), s("X"), 0, layout), 260);

    // The copy's settings now name its own files: nothing more to say.
    startOn(f, copy);
    QCOMPARE(f.startMessages, QStringList());
    QCOMPARE(f.window()->paths().FORM_IMAGE, own);
    QCOMPARE(f.edit("NOM")->pos(), QPoint(260, 120));
    QCOMPARE(f.window()->paths().ACTE_COURANT, s("BILAN"));
    // The original's image chosen by the user is taken as it is.
    if (inOriginal) {
        f.dialogs->clear();
        f.window()->imageCommands()->changeImage(image);
        QCOMPARE(f.window()->paths().FORM_IMAGE, QDir::toNativeSeparators(image));
        QCOMPARE(f.dialogs->messages(), QStringList());
    }
    f.stop();
    QVERIFY(filesIn(original) == before);
}

void TestLayout::damagedPictureReportedAndLoadGoesOn()
{
    ProgramFixture f;
    const QString file = layoutFile(f);
    // These two values show whether the load goes past the picture: if it stopped there, the field
    // would stay at its default place and the act would not be CS.
    Ini_WriteInteger(s("NOM"), s("X"), 42, file);
    Ini_WriteString(s("ACTES"), s("ACTE_1"), s("CS"), file);
    f.home.write(s("feuille_de_soin_medecin.jpg"), QByteArray("not a picture at all", 20));
    f.start();
    QCOMPARE(f.startMessages.size(), 1);
    QVERIFY2(f.startMessages.first().startsWith(s("ERR:INI_GETExecute => ")),
             qPrintable(f.startMessages.first()));
    QCOMPARE(f.edit("NOM")->x(), 42);
    QCOMPARE(f.edit("ACTE_1")->text(), s("CS"));
    QCOMPARE(f.window()->windowTitle(), s("FEUILLE_DE_SOIN_MEDECIN@CS"));
    // The damaged file is left for the user; the built-in picture stays shown.
    QCOMPARE(f.home.read(s("feuille_de_soin_medecin.jpg")).size(), 20);
    QVERIFY(!f.window()->imagePanel()->image()->picture().isNull());
}

void TestLayout::damagedLayoutFileReadsDefaults()
{
    ProgramFixture f;
    const QString file = layoutFile(f);
    // The factor 37 is odd, so the series 11, 48, 85 and so on runs through all 256 byte values,
    // with line ends, brackets, equals signs and null bytes among them. It is the same in each
    // run, so a failure can be repeated.
    QByteArray garbage;
    for (int i = 0; i < 5000; ++i)
        garbage.append(char((i * 37 + 11) % 256));
    garbage.append(
        "\r\n[NOM]\r\nX=abc\r\nY=12abc\r\nZ=300\r\n[ACTES]\r\nACTE_2=K\r\n[TEXTES\r\nSIZE=x\r\n");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(garbage);
    out.close();
    f.start();
    // A number has to be whole to count: X=abc and Y=12abc give the defaults 184 and 78, the
    // second not being read as 12, while Z=300 is taken as the width.
    QCOMPARE(f.edit("NOM")->geometry(), QRect(184, 78, 300, 26));
    QCOMPARE(f.edit("ACTE_2")->text(), s("K"));
    // SIZE=x is no number, so the size stays 12 whichever way the unclosed section line above it
    // is taken.
    QCOMPARE(f.edit("NOM")->font().pointSize(), 12);
    QVERIFY(f.close());
    // The unknown bytes are still there after the save.
    QVERIFY(f.home.read(QFileInfo(file).fileName()).startsWith(garbage.left(4000)));
}

void TestLayout::changeImageWithAndWithoutLayout()
{
    ProgramFixture f;
    QTemporaryDir scans;
    const QString image = scans.filePath(s("FORM.JPG"));
    writePicture(image);
    f.edit("NOM")->move(150, 70);
    f.edit("ACTE_1")->setText(s("CS"));
    f.window()->INI_SAVEExecute();

    // No layout file yet: the fields keep their places, the values take their defaults.
    f.window()->imageCommands()->changeImage(image);
    QCOMPARE(Ini_ReadString(s("DEFAUT"), s("IMAGE"), QString()), QDir::toNativeSeparators(image));
    QCOMPARE(f.window()->windowTitle(), s("FORM@CS"));
    QCOMPARE(f.dialogs->messages(),
             QStringList{QStringLiteral("Création du Dossier des Modèles SORELANE en \"%1\"")
                             .arg(QDir::toNativeSeparators(scans.filePath(s("FORM/"))))});
    QVERIFY(QFileInfo(scans.filePath(s("FORM"))).isDir());
    QCOMPARE(f.window()->imagePanel()->image()->picture().size(), QSize(200, 300));
    QCOMPARE(f.edit("NOM")->pos(), QPoint(150, 70));
    QVERIFY(f.edit("ACTE_1")->text().isEmpty());

    // The layout file of the new image lies beside it; the next start comes back to it.
    f.edit("NOM")->move(160, 75);
    QVERIFY(f.close());
    QVERIFY(QFile::exists(scans.filePath(s("FORM@") + Get_UserName() + s(".INI"))));
    f.start();
    QCOMPARE(f.window()->paths().FORM_IMAGE, QDir::toNativeSeparators(image));
    QCOMPARE(f.edit("NOM")->pos(), QPoint(160, 75));

    // Back to the built-in form: its own layout applies.
    f.window()->imageCommands()->changeImage(f.home.file(s("feuille_de_soin_medecin.jpg")));
    QCOMPARE(f.window()->windowTitle(), s("FEUILLE_DE_SOIN_MEDECIN@CS"));
    QCOMPARE(f.edit("NOM")->pos(), QPoint(150, 70));
}

void TestLayout::pictureHandedOverAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

// "Ouvrir avec" from a file manager hands any photo over: the form changes only when told.
void TestLayout::pictureHandedOverAsksFirst()
{
    QFETCH(bool, answer);
    ProgramFixture f;
    QTemporaryDir photos;
    const QString photo = photos.filePath(s("vacances.jpg"));
    writePicture(photo);
    const QString form = f.window()->paths().FORM_IMAGE;
    const QByteArray settings = f.home.read(s("sorelane.INI"));
    f.dialogs->confirmAnswers = {answer};
    f.window()->imageCommands()->pictureHandedOver(photo);

    QCOMPARE(f.dialogs->shown.first().kind, s("confirm"));
    QCOMPARE(f.dialogs->shown.first().text,
             s("Utiliser cette image comme formulaire ?\n\n\"%1\"\n\nElle remplacera le "
               "formulaire actuel \"%2\" ; sans cela, rien ne change.")
                 .arg(QDir::toNativeSeparators(photo), QDir::toNativeSeparators(form)));
    QCOMPARE(QFileInfo(photos.filePath(s("vacances"))).isDir(), answer);
    if (answer) {
        QCOMPARE(f.window()->paths().FORM_IMAGE, QDir::toNativeSeparators(photo));
        QCOMPARE(f.window()->windowTitle(), s("VACANCES@CS"));
    } else {
        QCOMPARE(f.dialogs->shown.size(), 1);
        QCOMPARE(f.window()->paths().FORM_IMAGE, form);
        QCOMPARE(f.home.read(s("sorelane.INI")), settings);
        QCOMPARE(f.window()->imagePanel()->image()->picture().size(), QSize(746, 1096));
    }

    // The form's own picture handed over again: nothing to ask.
    f.dialogs->clear();
    f.window()->imageCommands()->pictureHandedOver(f.window()->paths().FORM_IMAGE);
    QVERIFY(f.dialogs->shown.isEmpty());
}

void TestLayout::dropTakesOnlyJpegAndTheFirstFile()
{
    ProgramFixture f;
    QTemporaryDir scans;
    const QString png = scans.filePath(s("form.png"));
    const QString jpeg = scans.filePath(s("form.jpeg"));
    const QString first = scans.filePath(s("Premier.Jpg"));
    const QString second = scans.filePath(s("second.jpg"));
    writePicture(png, "PNG");
    writePicture(jpeg);
    writePicture(first);
    writePicture(second);
    const QString refusal = s("On ne peut déposer que des images au format \"JPG\"");
    for (const QString &path : {png, jpeg}) {
        f.dialogs->clear();
        dropFiles(f, {path});
        QCOMPARE(f.dialogs->messages(), QStringList{refusal});
        QCOMPARE(f.window()->paths().FORM_IMAGE, f.home.file(s("feuille_de_soin_medecin.jpg")));
        QCOMPARE(Ini_ReadString(s("DEFAUT"), s("IMAGE"), s("absent")), s("absent"));
    }
    dropFiles(f, {first, second});
    QCOMPARE(f.window()->paths().FORM_IMAGE, QDir::toNativeSeparators(first));
    QCOMPARE(f.window()->windowTitle(), s("PREMIER@CS"));
    QCOMPARE(f.edit("NOM")->text(), s("TARTAMPION HUGUETTE"));
}

void TestLayout::unloadablePictureChangesNothing()
{
    ProgramFixture f;
    QTemporaryDir scans;
    const QString damaged = scans.filePath(s("damaged.bmp"));
    QFile out(damaged);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The two files fail for different reasons: this one has a known extension but no picture
    // behind its first letters, the other is turned away for its extension alone.
    out.write("BM not really");
    out.close();
    const QString metafile = scans.filePath(s("form.emf"));
    QFile emf(metafile);
    QVERIFY(emf.open(QIODevice::WriteOnly));
    emf.close();

    const QString title = f.window()->windowTitle();
    // The answers are used in turn, one for each time the command opens the dialog.
    f.dialogs->fileAnswers = {damaged, metafile};
    f.command("ChargeruneImage1")->trigger();
    f.command("ChargeruneImage1")->trigger();
    const QStringList messages = f.dialogs->messages();
    QCOMPARE(messages.size(), 2);
    QVERIFY(messages.at(0).startsWith(s("Image \"")));
    QCOMPARE(messages.at(1), s("Extension de fichier image inconnue (.emf)"));
    QCOMPARE(f.window()->windowTitle(), title);
    QCOMPARE(Ini_ReadString(s("DEFAUT"), s("IMAGE"), s("absent")), s("absent"));
    QCOMPARE(f.window()->imagePanel()->image()->picture().size(), QSize(746, 1096));

    // The dialog: its title and start folder; its first filter, read by a file dialog as it
    // reads filters, lists every picture the dialog offers, and nothing else.
    const ScriptedDialogs::Shown &dialog = f.dialogs->shown.first();
    QCOMPARE(dialog.kind, s("open"));
    QCOMPARE(dialog.text, s("Choisir une IMAGE JPG"));
    const QStringList detail = dialog.detail.split(QLatin1Char('\n'));
    QCOMPARE(detail.value(0), App_Folder());
    // Qt's own dialog splits the filter text into name patterns, and its file system model holds
    // the result, so the test checks the patterns as a user's dialog would apply them.
    QFileDialog reader(nullptr, QString(), scans.path(), detail.value(1));
    const auto *model = reader.findChild<QFileSystemModel *>();
    QVERIFY(model);
    // QDir::match takes no notice of case, so a pattern in small letters covers scan.JPEG as well.
    for (const char *name : {"scan.jpg", "scan.JPEG", "scan.bmp", "scan.tif", "scan.tiff",
                             "scan.ico", "scan.gif", "scan.png", "scan.emf", "scan.wmf"})
        QVERIFY2(QDir::match(model->nameFilters(), s(name)), name);
    QVERIFY(!QDir::match(model->nameFilters(), s("notes.txt")));
}

void TestLayout::editImageAndFrameCommands()
{
    ProgramFixture f;
    f.command("Editerlimage1")->trigger();
    QCOMPARE(f.dialogs->shown.size(), 1);
    QCOMPARE(f.dialogs->shown.first().kind, s("open-url"));
    QCOMPARE(f.dialogs->shown.first().text,
             QUrl::fromLocalFile(f.window()->paths().FORM_IMAGE).toString());

    f.dialogs->clear();
    // A double click on the image must do the same as the menu command, and do it once.
    QTest::mouseDClick(f.window()->imagePanel()->image(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(5, 5));
    QCOMPARE(f.dialogs->shown.size(), 1);

    f.dialogs->clear();
    // With the file gone, the command reports it instead of handing the path to another program.
    QFile::remove(f.window()->paths().FORM_IMAGE);
    f.command("Editerlimage1")->trigger();
    QCOMPARE(f.dialogs->messages(),
             QStringList{QStringLiteral("Image \"%1\" non trouvée")
                             .arg(QDir::toNativeSeparators(f.window()->paths().FORM_IMAGE))});

    // "Cadrer l'image" shows both tool windows, then hides both.
    f.program->history()->hide();
    // Both windows are hidden first, so the result does not depend on how the program left them at
    // its start.
    f.program->options()->hide();
    f.command("Configurer1")->trigger();
    QVERIFY(!f.program->options()->isHidden());
    QVERIFY(!f.program->history()->isHidden());
    f.command("Configurer1")->trigger();
    QVERIFY(f.program->options()->isHidden());
    QVERIFY(f.program->history()->isHidden());
}

void TestLayout::editImageWithoutAPictureProgram()
{
    ProgramFixture f;
    f.dialogs->openAnswers = {false};
    f.command("Editerlimage1")->trigger();
    QCOMPARE(f.dialogs->messages(),
             QStringList{s("Aucun programme n'est réglé sur cet ordinateur pour ouvrir l'image "
                           "\"%1\" : elle n'a pas été ouverte.\nChoisissez un programme pour ce "
                           "type d'image dans les réglages du bureau, puis recommencez.")
                             .arg(QDir::toNativeSeparators(f.window()->paths().FORM_IMAGE))});
    QCOMPARE(f.dialogs->shown.last().kind, s("information"));
}

void TestLayout::imageOnAWindowsDrive_data()
{
    QTest::addColumn<QString>("setting");
    QTest::newRow("drive, backslashes") << s("C:\\cabinet\\formulaires\\feuille.jpg");
    QTest::newRow("drive, slashes") << s("d:/Scans/FORM.JPG");
    QTest::newRow("network share") << s("\\\\serveur\\cabinet\\feuille.jpg");
}

// A settings file carried over from Windows: its picture cannot be reached here.
void TestLayout::imageOnAWindowsDrive()
{
#ifdef Q_OS_WIN
    QSKIP("a Windows path is an ordinary path on Windows");
#endif
    QFETCH(QString, setting);
    ProgramFixture f;
    Ini_WriteString(s("DEFAUT"), s("IMAGE"), setting);
    const QStringList before =
        QDir(f.home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    f.start();
    QCOMPARE(f.startMessages,
             QStringList{s("L'image du formulaire \"%1\" est sur un lecteur Windows, que ce "
                           "système ne connaît pas.\nSorelane s'ouvre sur le formulaire intégré ; "
                           "copiez l'image sur cet ordinateur et chargez-la avec « Charger "
                           "l'image d'un formulaire » pour la retrouver.")
                             .arg(setting)});
    QCOMPARE(f.window()->paths().FORM_IMAGE, f.home.file(s("feuille_de_soin_medecin.jpg")));
    QCOMPARE(f.window()->windowTitle(), s("FEUILLE_DE_SOIN_MEDECIN@CS"));
    QCOMPARE(f.window()->imagePanel()->image()->picture().size(), QSize(746, 1096));
    // No folder nor file named after the Windows path.
    QCOMPARE(QDir(f.home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
}

void TestLayout::killedDuringSaveLeavesAWholeFile()
{
    // A child process saves the layout again and again, alternating two states; it is
    // killed at several moments and the layout file must be one of the two, whole.
    TestHome home;
    QStringList seen;
    for (int round = 0; round < 6; ++round) {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({s("--save-loop")});
        // The tests' screen file is named without a drive: on Windows it is found from the
        // test's own drive, not from the temporary folder's.
        child.setWorkingDirectory(QCoreApplication::applicationDirPath());
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start();
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(20000)); // the first save is done
        QTest::qWait(15 + round * 23);
        child.kill();
        QVERIFY(child.waitForFinished());

        // The number of the last save the child finished; the file holds that one, or the
        // next one if the kill came between its replacement and the report.
        const QList<QByteArray> reports = child.readAllStandardOutput().split('\n');
        bool reported = false;
        int last = -1;
        for (const QByteArray &line : reports) {
            bool ok = false;
            const int number = line.toInt(&ok);
            if (ok) {
                last = number;
                reported = true;
            }
        }
        QVERIFY(reported);
        const QString file = home.file(s("feuille_de_soin_medecin@") + Get_UserName() + s(".INI"));
        const QString acte = Ini_ReadString(s("ACTES"), s("ACTE_1"), s("missing"), file);
        const QString total = Ini_ReadString(s("TARIFS"), s("TOTAL"), s("missing"), file);
        const int saved = acte.mid(1).toInt();
        QVERIFY2(acte == QStringLiteral("A%1").arg(saved) && (saved == last || saved == last + 1),
                 qPrintable(QStringLiteral("%1 after save %2").arg(acte).arg(last)));
        QCOMPARE(total, QStringLiteral("%1,00").arg(saved));
        QCOMPARE(Ini_ReadString(s("oriente"), s("TEXTE"), QString(), file), s("orienté"));
        seen << acte;
    }
    // The kills came while the saves went on, not after a single one.
    QVERIFY2(std::any_of(seen.cbegin(), seen.cend(),
                         [](const QString &acte) { return acte.mid(1).toInt() > 0; }),
             qPrintable(seen.join(QLatin1Char(' '))));
}

// A pipe where the form image should be must not hold the start-up or a change of image in
// its open: it is refused, and said so.
void TestLayout::formImageThatIsNoFile_data()
{
    // Names the way by which the path reaches the program: the settings read at the start, a drop
    // on the sheet, or the file dialog.
    QTest::addColumn<QString>("how");
    QTest::newRow("at start") << s("start");
    QTest::newRow("dropped") << s("drop");
    QTest::newRow("chosen") << s("dialog");
}

void TestLayout::formImageThatIsNoFile()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no FIFO to put in a folder");
#else
    QFETCH(QString, how);
    ProgramFixture f;
    const QString pipe = f.home.file(s("scan.jpg"));
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString refusal =
        s("Image \"%1\" illisible : ce n'est pas un fichier ordinaire").arg(pipe);
    if (how == s("start")) {
        Ini_WriteString(s("DEFAUT"), s("IMAGE"), pipe);
        f.start();
        QVERIFY2(f.startMessages.contains(s("ERR:INI_GETExecute => ") + refusal),
                 qPrintable(f.startMessages.join(u'|')));
        QCOMPARE(f.window()->paths().FORM_IMAGE, pipe);
        QCOMPARE(f.window()->imagePanel()->image()->picture().size(), QSize(746, 1096));
        // The rest of the load went on.
        QCOMPARE(f.edit("NOM")->text(), s("TARTAMPION HUGUETTE"));
        return;
    }
    if (how == s("drop")) {
        dropFiles(f, {pipe});
    } else {
        f.dialogs->fileAnswers = {pipe};
        f.command("ChargeruneImage1")->trigger();
    }
    QCOMPARE(f.dialogs->messages(), QStringList{refusal});
    QCOMPARE(f.window()->paths().FORM_IMAGE, f.home.file(s("feuille_de_soin_medecin.jpg")));
    QCOMPARE(Ini_ReadString(s("DEFAUT"), s("IMAGE"), s("absent")), s("absent"));
#endif
}

// Places near the ends of the int range, as a damaged or hand-edited file may give them: they
// are kept to a sane range when read, so that no sum of them overflows on the way to the
// screen or the paper (the sanitizer build halts on any).
void TestLayout::coordinatesKeptToASaneRange()
{
    ProgramFixture f;
    const QString file = layoutFile(f);
    const QString high = QString::number(INT_MAX);
    const QString low = QString::number(INT_MIN);
    // The same extremes go to a text field, the date, the note and a free field, each of which has
    // a section of its own.
    for (const char *section : {"NOM", "DATE", "NOTE", "NOUVEAU_1"}) {
        Ini_WriteString(s(section), s("X"), high, file);
        Ini_WriteString(s(section), s("Y"), low, file);
        Ini_WriteString(s(section), s("Z"), high, file);
    }
    Ini_WriteString(s("IMAGE"), s("X"), low, file);
    Ini_WriteString(s("IMAGE"), s("W"), high, file);
    Ini_WriteString(s("IMAGE"), s("H"), low, file);
    Ini_WriteString(s("TEXTES"), s("SIZE"), high, file);
    Ini_WriteString(s("ORIENTE"), s("X"), low, file);
    // The count is the largest int, but the empty name in entry 2 ends the list, so the load makes
    // one field instead of counting up to N.
    Ini_WriteString(s("NOUVEAUX"), s("N"), high, file);
    Ini_WriteString(s("NOUVEAUX"), s("1"), s("NOUVEAU_1"), file);
    Ini_WriteString(s("NOUVEAUX"), s("2"), QString(), file);
    Ini_WriteString(Exe_Name(false), s("Form1"), low + s(":") + low + s(":") + high + s(":") + low);
    f.start();

    // Places are kept between -100000 and 100000: the largest int in X gives 100000, the smallest
    // in Y gives -100000.
    QCOMPARE(f.edit("NOM")->geometry().topLeft(), QPoint(100000, -100000));
    QCOMPARE(f.edit("NOM")->width(), 100000);
    QCOMPARE(f.edit("NOUVEAU_1")->geometry().topLeft(), QPoint(100000, -100000));
    QCOMPARE(f.sheet()->dateEdit(s("DATE"))->x(), 100000);
    QCOMPARE(f.sheet()->note()->pos(), QPoint(100000, -100000));
    QCOMPARE(f.sheet()->oriente()->x(), -100000);
    // X and W stop at the same limits; Y is not in the file and keeps its default, -10; the
    // negative H becomes 0, since a size cannot be less than that.
    QCOMPARE(f.window()->imagePanel()->geometry(), QRect(-100000, -10, 100000, 0));
    QCOMPARE(f.edit("NOM")->font().pointSize(), 1000);
    // The window itself is brought back onto the screen.
    QCOMPARE(f.window()->pos().x(), 0);
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(
        f.window()->frameGeometry()));

    // The page of that sheet, and one more free field after the last number.
    QTemporaryDir out;
    QCOMPARE(ExportSheetPdf(out.filePath(s("sheet.pdf")), *f.window()->printCommand(), *f.sheet(),
                            f.window()->windowTitle()),
             0);
    f.command("mnu_Add_CompoEdit")->trigger();
    QVERIFY(f.edit("NOUVEAU_1"));
    // Read before close, so the closing save has no part in it: the huge count has already given
    // way to 1.
    QCOMPARE(Ini_ReadInteger(s("NOUVEAUX"), s("N"), 0, file), 1);
    QVERIFY(f.close());
}

// The built-in picture written out at the first start, on a disk without room: said, and no
// piece of it left behind.
void TestLayout::builtInImageOnAFullDisk()
{
    SKIP_WITHOUT_FULL_DISK();
    FullDisk disk;
    QVERIFY(disk.isValid());
    ProgramFixture f;
    disk.fill();
    startOn(f, disk.path());
    disk.release();
    const QString image = disk.file(s("feuille_de_soin_medecin.jpg"));
    QVERIFY2(f.startMessages.contains(s("ERR:INI_GETExecute => Impossible d'écrire dans ") + image +
                                      disk.reason()),
             qPrintable(f.startMessages.join(u'|')));
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList());
    // The rest of the load went on, on the picture held in memory.
    QCOMPARE(f.window()->imagePanel()->image()->picture().size(), QSize(746, 1096));
    QCOMPARE(f.edit("NOM")->text(), s("TARTAMPION HUGUETTE"));
}

// A configured picture that is gone (a share not mounted) must not cost the user the
// picture he keeps at the default place: that one is shown, and left as it is.
void TestLayout::missingImageKeepsTheUsersDefaultPicture_data()
{
    QTest::addColumn<bool>("readable");
    QTest::newRow("a picture of his own") << true;
    QTest::newRow("a damaged file") << false;
}

void TestLayout::missingImageKeepsTheUsersDefaultPicture()
{
    QFETCH(bool, readable);
    ProgramFixture f;
    const QString defaut = f.home.file(s("feuille_de_soin_medecin.jpg"));
    if (readable)
        writePicture(defaut);
    else
        f.home.write(s("feuille_de_soin_medecin.jpg"), QByteArray("not a picture at all"));
    const QByteArray before = f.home.read(s("feuille_de_soin_medecin.jpg"));
    QTemporaryDir share;
    Ini_WriteString(s("DEFAUT"), s("IMAGE"),
                    QDir::toNativeSeparators(share.filePath(s("absent/FORM.JPG"))));
    f.start();
    const QStringList messages = withoutFolderNotice(f.startMessages);

    QCOMPARE(f.home.read(s("feuille_de_soin_medecin.jpg")), before);
    QCOMPARE(f.window()->paths().FORM_IMAGE, defaut);
    const QSize shown = f.window()->imagePanel()->image()->picture().size();
    if (readable) {
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'|')));
        QCOMPARE(shown, QSize(200, 300));
    } else {
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(s("ERR:INI_GETExecute => Image \"") +
                                             QDir::toNativeSeparators(defaut) +
                                             s("\" illisible : ")),
                 qPrintable(messages.first()));
        QCOMPARE(shown, QSize(746, 1096));
    }
    // The rest of the load went on.
    QCOMPARE(f.edit("NOM")->text(), s("TARTAMPION HUGUETTE"));
    QVERIFY(f.close());
    QCOMPARE(f.home.read(s("feuille_de_soin_medecin.jpg")), before);
}

// An A4 page scanned at 600 dpi, as scanners make them, loads at start and when chosen; a
// header of an absurd size is refused before any memory is taken for it.
void TestLayout::scanSizes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QSize>("declared");
    const QSize a4At600(4960, 7016);
    const QSize absurd(60000, 60000);
    QTest::newRow("600 dpi at start") << s("start") << a4At600;
    QTest::newRow("600 dpi chosen") << s("dialog") << a4At600;
    QTest::newRow("absurd at start") << s("start") << absurd;
    QTest::newRow("absurd chosen") << s("dialog") << absurd;
}

void TestLayout::scanSizes()
{
    QFETCH(QString, how);
    QFETCH(QSize, declared);
    ProgramFixture f;
    QTemporaryDir scans;
    const QString scan = scans.filePath(s("SCAN.JPG"));
    const bool absurd = declared.width() > 10000;
    if (absurd)
        writeScan(scan, QSize(16, 16), declared);
    else
        writeScan(scan, declared);
    const QString title = f.window()->windowTitle();
    QStringList messages;
    if (how == s("start")) {
        Ini_WriteString(s("DEFAUT"), s("IMAGE"), QDir::toNativeSeparators(scan));
        f.start();
        messages = f.startMessages;
    } else {
        f.dialogs->fileAnswers = {scan};
        f.command("ChargeruneImage1")->trigger();
        messages = f.dialogs->messages();
    }
    messages = withoutFolderNotice(messages);
    const QSize shown = f.window()->imagePanel()->image()->picture().size();
    if (!absurd) {
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'|')));
        QCOMPARE(shown, declared);
        QCOMPARE(f.window()->paths().FORM_IMAGE, QDir::toNativeSeparators(scan));
        return;
    }
    const QString refusal = s("Image \"%1\" illisible : image de 60000 × 60000 pixels, "
                              "trop grande pour une page")
                                .arg(QDir::toNativeSeparators(scan));
    QCOMPARE(messages,
             QStringList{how == s("start") ? s("ERR:INI_GETExecute => ") + refusal : refusal});
    QCOMPARE(shown, QSize(746, 1096));
    if (how == s("dialog")) {
        QCOMPARE(f.window()->windowTitle(), title);
        QCOMPARE(Ini_ReadString(s("DEFAUT"), s("IMAGE"), s("absent")), s("absent"));
    }
}

// The child's side of killedDuringSaveLeavesAWholeFile. The loop has no way out, so the process
// ends only when the parent kills it. Save 3 writes A3 and 3,00, which lets the parent tell a
// whole save from a mixture of two.
static int saveLoop(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto scripted = std::make_unique<ScriptedDialogs>();
    Program program(std::move(scripted));
    MainWindow *window = program.mainWindow();
    // Each save numbered in its values, and reported once done.
    for (int i = 0;; ++i) {
        window->sheet()->edit(s("ACTE_1"))->setText(QStringLiteral("A%1").arg(i));
        window->sheet()->edit(s("MONTANT_TOTAL"))->setText(QStringLiteral("%1,00").arg(i));
        // The number is printed after the save has returned, so the file can be one save ahead of
        // the last report; the parent allows for that.
        window->INI_SAVEExecute();
        fprintf(stdout, "%d\n", i);
        // Standard output is buffered in blocks when it goes to a pipe. Without the flush the
        // parent would wait for its first number, and the last one it read would lag far behind
        // the file.
        fflush(stdout);
    }
}

// Takes the place of QTEST_MAIN, because the child's argument must be caught before qExec, which
// would read it as an option of its own. Each branch makes its own QApplication, as a process may
// have only one at a time.
int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--save-loop") == 0)
        return saveLoop(argc, argv);
    QApplication app(argc, argv);
    TestLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_layout.moc"
