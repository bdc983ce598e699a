// Printing from the command line: --print, --proof, and a page that is the same whatever
// screen the program runs on.
#include "app/mainwindow.h"
#include "app/print/pdfexport.h"
#include "app/print/printcommand.h"
#include "app/program.h"
#include "pdftools.h"
#include "programprocess.h"
#include "scripteddialogs.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"
#include "testhome.h"

#include <QFile>
#include <QPainter>
#include <QScrollArea>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A sheet with long and short texts, the tariffs in their low 22-pixel boxes, stored as
// the window stores it, so that the program run from the command line restores it.
void storeSheet(const TestHome &home, Program &program)
{
    Sheet *sheet = program.mainWindow()->sheet();
    // Pairs of field name and text. Later checks look for several of these texts in the PDF, so a
    // change here has to be made there too.
    const char *const filled[][2] = {{"NOM", "DURAND ÉLISE"},
                                     {"MATRICULE", "2850275123456"},
                                     {"ADRESSE", "12 RUE DES LILAS"},
                                     {"VILLE", "PARIS"},
                                     {"ACTE_1", "G"},
                                     {"TARIF_1", "26,50"},
                                     {"TARIF_3", "246,80"},
                                     {"TARIF_4", "12,30"},
                                     {"MONTANT_TOTAL", "285,60"},
                                     {"COCHE_MALADIE", "X"}};
    for (const auto &field : filled)
        sheet->edit(s(field[0]))->setText(s(field[1]));
    // The birth date is reached through dateEdit(), apart from the fields in the table.
    sheet->dateEdit(s("DDN"))->setText(s("02/05/1985"));
    program.mainWindow()->INI_SAVEExecute();
    // QFile::copy() does not overwrite, so an earlier copy has to go first; otherwise the program
    // run from the command line would start from the old sheet.
    QFile::remove(home.file(s("sorelane.INI")));
    QFile::copy(home.settingsFile(), home.file(s("sorelane.INI")));
}

// The screen's file lies in `home`, the program's current folder, and is named without
// its folder: Qt cuts the platform's arguments at every ':', a Windows drive's too.
QProcessEnvironment screen(const TestHome &home, int dpi, const char *scaling,
                           const char *scale = nullptr, const char *fontDpi = nullptr)
{
    QProcessEnvironment env;
    // Named by its dpi alone: two screens of the same dpi share the file, which is harmless to the
    // comparison as its content depends on nothing else.
    const QString config = QStringLiteral("screen-%1.json").arg(dpi);
    QFile file(home.file(config));
    if (file.open(QIODevice::WriteOnly)) {
        // The base stays at 96, so with scaling on Qt enlarges by dpi / 96: 1.25 at 120 and 2 at
        // 192. The device pixel ratio stays 1 in the file, leaving the dpi as the only thing that
        // changes.
        file.write(QStringLiteral("{\"screens\": [{\"name\": \"main\", \"x\": 0, \"y\": 0, "
                                  "\"width\": 1920, \"height\": 1080, \"logicalDpi\": %1, "
                                  "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                       .arg(dpi)
                       .toUtf8());
    }
    env.insert(s("QT_QPA_PLATFORM"), s("offscreen:configfile=") + config);
    env.insert(s("QT_ENABLE_HIGHDPI_SCALING"), s(scaling));
    // Left null, the variable is not put in at all, which keeps Qt's own default.
    if (scale)
        env.insert(s("QT_SCALE_FACTOR"), s(scale));
    if (fontDpi)
        env.insert(s("QT_FONT_DPI"), s(fontDpi));
    return env;
}

// The rendered page against the form picture stretched over `rect` (pixels at 96 per inch)
// and white elsewhere: the mean difference of grey inside `rect`, texts and all.
double differenceFromForm(const QImage &page, const QImage &form, const QRect &rect)
{
    // One byte a pixel. The loops below read both images that way, so `page` has to be in an 8-bit
    // grey format as well.
    QImage expected(page.size(), QImage::Format_Grayscale8);
    expected.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect, form);
    }
    // `rect` may reach past the page, where there are no scan lines to read. A panel at y -10 and
    // 1080 high has its first ten rows above the page, so the comparison starts at row 0 and
    // covers the 1070 rows left.
    const QRect area = rect & page.rect();
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar *a = page.constScanLine(y);
        const uchar *b = expected.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qAbs(int(a[x]) - int(b[x]));
    }
    // From 0 for equal pictures to 255 for black against white. `rect` must overlap the page, or
    // this would divide by zero.
    return sum / (area.width() * double(area.height()));
}

} // namespace

class TestPrintCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A failure in initTestCase() makes Qt Test skip the other tests, so a program that was
        // not built is told once, with its path.
        QVERIFY2(QFile::exists(SorelaneExecutable()), qPrintable(SorelaneExecutable()));
    }
    void helpListsPrintAndProof();
    void wrongUseIsTold_data();
    void wrongUseIsTold();
    void proofPutsTheFormUnderTheTexts_data();
    void proofPutsTheFormUnderTheTexts();
    void pageIsTheSameWhateverTheScreen();
    void pageIsTheWindowsPage();
};

void TestPrintCommandLine::helpListsPrintAndProof()
{
    TestHome home;
    // Help is a success: exit code 0 and the text on standard output, whereas wrong use gives 1
    // and a message on standard error.
    const ProgramRun run = RunSorelane(home.path(), {s("--help")});
    QCOMPARE(run.exitCode, 0);
    for (const char *option : {"--print", "--proof", "--pdf <fichier>"})
        QVERIFY2(run.out.contains(s(option)), qPrintable(run.out));
    QVERIFY(run.out.contains(s("imprimante par défaut")));
}

// Both ways of giving the printer, as a separate argument and after "=", must lead to the same
// message. The other rows are options that need or exclude one another.
void TestPrintCommandLine::wrongUseIsTold_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown printer") << QStringList{s("--print"), s("PasDeTelleImprimante")}
                                     << s("Imprimante inconnue : PasDeTelleImprimante");
    QTest::newRow("unknown printer, = form") << QStringList{s("--print=PasDeTelleImprimante")}
                                             << s("Imprimante inconnue : PasDeTelleImprimante");
    QTest::newRow("proof alone") << QStringList{s("--proof")}
                                 << s("--proof s'emploie avec --pdf ou --print.");
    QTest::newRow("pdf and print") << QStringList{s("--pdf"), s("a.pdf"), s("--print")}
                                   << s("--pdf et --print ne s'emploient pas ensemble.");
}

void TestPrintCommandLine::wrongUseIsTold()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    TestHome home;
    const ProgramRun run = RunSorelane(home.path(), arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // The refusal has to come before any output: the row that names a.pdf must not leave that file
    // behind.
    QVERIFY(!QFile::exists(home.file(s("a.pdf"))));
}

// The first row keeps the window hidden, as a command line run does; the second shows it and moves
// the panel, so a picture drawn at a fixed place would fail.
void TestPrintCommandLine::proofPutsTheFormUnderTheTexts_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QPoint>("panelPlace");
    QTest::newRow("command line") << false << QPoint(0, -10);
    QTest::newRow("window, image calibrated") << true << QPoint(20, 15);
}

void TestPrintCommandLine::proofPutsTheFormUnderTheTexts()
{
    QFETCH(bool, shown);
    QFETCH(QPoint, panelPlace);
    TestHome home;
    Program program(std::make_unique<ScriptedDialogs>());
    MainWindow *window = program.mainWindow();
    storeSheet(home, program);
    // Moved after storeSheet(), so the stored file does not know this place yet; the sheet is
    // stored again before the command line run below.
    window->imagePanel()->move(panelPlace);
    window->imagePanel()->resize(760, 1080); // the picture stretched to the panel
    if (shown) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    const QString plain = home.file(s("plain.pdf"));
    const QString proof = home.file(s("proof.pdf"));
    // The same sheet exported twice, the last argument alone making the second a proof. 0 means
    // success.
    QCOMPARE(ExportSheetPdf(plain, *window->printCommand(), *window->sheet(), s("t")), 0);
    QCOMPARE(ExportSheetPdf(proof, *window->printCommand(), *window->sheet(), s("t"), true), 0);
    // No image at all in the plain page also shows that its texts and ticks are not drawn as
    // pictures.
    QCOMPARE(CountPdfImages(plain), 0);
    QCOMPARE(CountPdfImages(proof), 1);
    // The texts are where they are without the picture.
    const PdfText a = ReadPdfText(plain);
    const PdfText b = ReadPdfText(proof);
    for (const PdfWord &w : a.words)
        qDebug() << "A" << w.text << w.box;
    for (const PdfWord &w : b.words)
        qDebug() << "B" << w.text << w.box;
    // The counts must agree first, as the loop uses one index for both lists.
    QCOMPARE(b.words.size(), a.words.size());
    for (int i = 0; i < a.words.size(); ++i) {
        QCOMPARE(b.words.at(i).text, a.words.at(i).text);
        QVERIFY(qAbs(b.words.at(i).box.left() - a.words.at(i).box.left()) < 0.01);
        QVERIFY(qAbs(b.words.at(i).box.top() - a.words.at(i).box.top()) < 0.01);
    }
    // The picture lies where the window shows it, at 96 window pixels to the inch.
    const QWidget *client = window->clientArea()->widget();
    const ImagePanel *panel = window->imagePanel();
    const QRect rect(panel->mapTo(client, QPoint(0, 0)), panel->size());
    // At 96 dpi a page pixel is a window pixel, so `rect` can be used on the rendered page as it
    // is.
    const QImage page = RenderPdfPage(proof, 96);
    const QImage &form = panel->image()->picture();
    // The picture matches best there, to a pixel, and clearly worse two pixels off.
    const double placed = differenceFromForm(page, form, rect);
    // Tries the 25 places up to two pixels away in each direction, the right one among them, so
    // `best` is never above `placed`.
    double best = placed;
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy)
            best = qMin(best, differenceFromForm(page, form, rect.translated(dx, dy)));
    }
    const double shifted = differenceFromForm(page, form, rect.translated(2, 2));
    // With `placed` at 10, no place nearby may be below 9.5 and the one two pixels off must be
    // above 15. The last condition makes sure the measure reacts to a shift at all: a blank form
    // would match equally well everywhere. `placed` cannot be 0, since the texts are on the page
    // but not in the expected picture.
    QVERIFY2(placed <= best + 0.5 && placed < 16 && shifted > 1.5 * placed,
             qPrintable(QStringLiteral("%1 where the window has it, best %2, %3 two pixels off")
                            .arg(placed)
                            .arg(best)
                            .arg(shifted)));

    // The command line makes the same proof.
    window->INI_SAVEExecute();
    // Again the old copy goes first, so that the program finds the panel where it was moved to.
    QFile::remove(home.file(s("sorelane.INI")));
    QFile::copy(home.settingsFile(), home.file(s("sorelane.INI")));
    const QString fromCommandLine = home.file(s("cl.pdf"));
    const ProgramRun run = RunSorelane(home.path(), {s("--pdf"), fromCommandLine, s("--proof")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(CountPdfImages(fromCommandLine), 1);
    // Measured against the window's own `rect` and form, so the command line must have restored
    // both the panel's place and its size.
    QVERIFY(differenceFromForm(RenderPdfPage(fromCommandLine, 96), form, rect) <= placed + 0.5);
    // 409600 bytes at most, so a change that makes the stored picture much larger is noticed.
    QVERIFY(QFileInfo(fromCommandLine).size() < 400 * 1024);
}

void TestPrintCommandLine::pageIsTheSameWhateverTheScreen()
{
    TestHome home;
    Program program(std::make_unique<ScriptedDialogs>());
    // Stored once: each run below reads the same sheet, and only its screen differs.
    storeSheet(home, program);

    struct Screen
    {
        const char *name;
        QProcessEnvironment env;
    };
    // The first entry is the reference the others are compared with, so plain 96 dpi must stay at
    // the top. The last two leave the screen at 96 and change the scale factor or the font dpi
    // instead, which reach the program by another way than the screen's file.
    const QList<Screen> screens = {
        {"96 dpi", screen(home, 96, "1")},
        {"120 dpi, scaling on", screen(home, 120, "1")},
        {"120 dpi, scaling off", screen(home, 120, "0")},
        {"192 dpi, scaling on", screen(home, 192, "1")},
        {"192 dpi, scaling off", screen(home, 192, "0")},
        {"96 dpi, scale factor 2", screen(home, 96, "1", "2")},
        {"font dpi 192, scaling off", screen(home, 96, "0", nullptr, "192")},
    };
    QList<PdfText> pages;
    for (const Screen &screen : screens) {
        // The list grows by one after each run, so the files are page0.pdf to page6.pdf and
        // pages.at(n) belongs to screens.at(n).
        const QString pdf = home.file(QStringLiteral("page%1.pdf").arg(pages.size()));
        const ProgramRun run = RunSorelane(home.path(), {s("--pdf"), pdf}, screen.env);
        QVERIFY2(run.exitCode == 0, qPrintable(s(screen.name) + s(": ") + run.err));
        pages.append(ReadPdfText(pdf));
        QVERIFY2(pages.last().error.isEmpty(), screen.name);
    }
    const PdfText &base = pages.first();
    // Without this, pages that all came out empty would count as the same.
    QVERIFY(!base.find(s("246,80")).isEmpty());
    for (int n = 1; n < pages.size(); ++n) {
        const PdfText &page = pages.at(n);
        QVERIFY2(page.words.size() == base.words.size(), screens.at(n).name);
        for (int i = 0; i < base.words.size(); ++i) {
            const PdfWord &a = base.words.at(i);
            const PdfWord &b = page.words.at(i);
            // All four edges are compared, so a font of another size shows even where the word
            // starts at the same point. The tolerance of 0.1 is in PDF points, about 0.13 of a
            // pixel at 96 dpi.
            QVERIFY2(a.text == b.text && qAbs(a.box.left() - b.box.left()) <= 0.1 &&
                         qAbs(a.box.top() - b.box.top()) <= 0.1 &&
                         qAbs(a.box.right() - b.box.right()) <= 0.1 &&
                         qAbs(a.box.bottom() - b.box.bottom()) <= 0.1,
                     qPrintable(QStringLiteral("%1: %2 at %3,%4, %5 at %6,%7 at 96 dpi")
                                    .arg(s(screens.at(n).name), b.text)
                                    .arg(b.box.left())
                                    .arg(b.box.top())
                                    .arg(a.text)
                                    .arg(a.box.left())
                                    .arg(a.box.top())));
        }
    }

    // And no glyph is cut at the top or bottom of its box: each word lies within the text
    // area of the field it prints in.
    const QWidget *client = program.mainWindow()->clientArea()->widget();
    QList<std::pair<QString, QRectF>> areas;
    for (const SheetEdit *edit : program.mainWindow()->sheet()->edits()) {
        // From the field's own coordinates to those of the client, which the page is laid out in.
        const QRect area = edit->textArea().translated(edit->mapTo(client, QPoint(0, 0)));
        // Pixels at 96 to the inch become points at 72: 72 / 96 = 0.75, so a box 200 pixels from
        // the left starts at 150 points.
        areas.append({edit->objectName(),
                      QRectF(QPointF(area.topLeft()) * 0.75, QSizeF(area.size()) * 0.75)});
    }
    // A name of two words is looked up by its first, "DURAND".
    for (const char *name : {"246,80", "12,30", "26,50", "DURAND", "2850275123456", "X"}) {
        const QList<PdfWord> words = base.find(s(name));
        QVERIFY2(!words.isEmpty(), name);
        for (const PdfWord &word : words) {
            // The field is found by the word's centre, so a word that sticks out at the top or
            // bottom still finds its field and is then measured against it. Asking for the whole
            // word to be inside would only say that no field was found.
            const auto in = std::find_if(areas.begin(), areas.end(), [&](const auto &area) {
                return area.second.contains(word.box.center());
            });
            QVERIFY2(in != areas.end(), name);
            // Only top and bottom are checked, with 0.05 of a point allowed for rounding.
            QVERIFY2(word.box.top() >= in->second.top() - 0.05 &&
                         word.box.bottom() <= in->second.bottom() + 0.05,
                     qPrintable(QStringLiteral("%1 in %2: %3 to %4, the box %5 to %6")
                                    .arg(s(name), in->first)
                                    .arg(word.box.top())
                                    .arg(word.box.bottom())
                                    .arg(in->second.top())
                                    .arg(in->second.bottom())));
        }
    }
}

// The command line makes its page without the window's scroll area, menus or stamp
// commands: the page is the one the window prints at start, to the pixel.
void TestPrintCommandLine::pageIsTheWindowsPage()
{
    TestHome home;
    {
        // This program only stores the sheet and is gone at the end of the block, so the next one
        // has to start from what was stored, just as the command line does. The stamp is set
        // before storeSheet(), or it would not be in the file.
        Program program(std::make_unique<ScriptedDialogs>());
        StampLabel *note = program.mainWindow()->sheet()->note();
        note->setText(s("DUPLICATA"));
        note->setAngle(30);
        storeSheet(home, program);
    }
    Program program(std::make_unique<ScriptedDialogs>());
    MainWindow *window = program.mainWindow();
    const QString fromWindow = home.file(s("window.pdf"));
    QCOMPARE(ExportSheetPdf(fromWindow, *window->printCommand(), *window->sheet(), s("t")), 0);
    const QString fromCommandLine = home.file(s("cl.pdf"));
    QProcessEnvironment platform;
#ifdef Q_OS_WIN
    // The Windows program draws on the windows platform, with Wine's fonts under Wine; the
    // window's page here is drawn offscreen, so the program too.
    platform.insert(s("QT_QPA_PLATFORM"), s("offscreen"));
#endif
    const ProgramRun run = RunSorelane(home.path(), {s("--pdf"), fromCommandLine}, platform);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    const PdfText a = ReadPdfText(fromWindow);
    const PdfText b = ReadPdfText(fromCommandLine);
    // Shows that the second program did restore the sheet; two empty pages would agree as well.
    QVERIFY(!a.find(s("DURAND")).isEmpty());
    QCOMPARE(b.words.size(), a.words.size());
    for (int i = 0; i < a.words.size(); ++i) {
        QCOMPARE(b.words.at(i).text, a.words.at(i).text);
        // No tolerance of a tenth of a point as between screens: both pages are made under the
        // same conditions.
        QCOMPARE(b.words.at(i).box, a.words.at(i).box);
    }
    // The words say nothing of what is not text, nor of colour; comparing the rendered pages
    // covers these too.
    QCOMPARE(RenderPdfPage(fromCommandLine, 96), RenderPdfPage(fromWindow, 96));
}

QTEST_MAIN(TestPrintCommandLine)

#include "tst_printcommandline.moc"
