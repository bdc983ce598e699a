// The calibration page and the printer correction dialog: every mark and number where the
// page says, the numbers read on a page from a printer that misplaces it giving the
// correction that puts it back, and the dialog that keeps the correction per printer.
#include "app/commands.h"
#include "app/mainwindow.h"
#include "app/print/calibrationpage.h"
#include "app/print/printersetupdialog.h"
#include "app/program.h"
#include "app/toolwindows/optionswindow.h"
#include "core/ini.h"
#include "document/printercorrection.h"
#include "pdftools.h"
#include "scripteddialogs.h"
#include "testhome.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMap>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// Builds a QString from a UTF-8 literal. The accents matter: "Réglage" read as Latin-1 would give
// two wrong characters for the é, and comparisons with titles and command texts would fail.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// At 400 dots an inch a millimetre is about 15.75 pixels, so the 0.05 mm allowed below for a
// mark's centre is less than one pixel.
constexpr int kDpi = 400;
constexpr qreal kPixelsPerMm = kDpi / 25.4;
constexpr qreal kPointsPerMm = 72.0 / 25.4;
const QSizeF kA4(210, 297); // mm

class PrintingDialogs : public ScriptedDialogs
{
public:
    // Stands for what the user sets in the print dialog. It runs only after a scripted "yes", on
    // the very printer object the caller passed, so the caller goes on with the changed settings.
    // When empty, the printer is left as it came.
    std::function<void(QPrinter &)> setUpPrinter;

    bool printDialog(QPrinter &printer) override
    {
        const bool ok = ScriptedDialogs::printDialog(printer);
        if (ok && setUpPrinter)
            setUpPrinter(printer);
        return ok;
    }
};

// Gives a number as the page prints it, so that it can be searched for in the PDF's text: 3
// becomes "+3", -3 stays "-3", and 0 has no sign.
QString numberText(int n)
{
    return n > 0 ? QStringLiteral("+%1").arg(n) : QString::number(n);
}

// Where the ink of the mark at `mark` lies on the rendered page, in millimetres; null when
// there is none. Only that mark lies within 0.9 mm along it and a millimetre across.
QPointF markInk(const QImage &page, const Calibration::Mark &mark, QRectF *box = nullptr)
{
    const QSizeF half = mark.vertical ? QSizeF(1.0, 0.9) : QSizeF(0.9, 1.0);
    const QRectF area(mark.centre - QPointF(half.width(), half.height()), half * 2);
    const QRect pixels(
        QRectF(area.topLeft() * kPixelsPerMm, area.size() * kPixelsPerMm).toAlignedRect());
    if (box) {
        const QRect ink = InkBox(page, pixels);
        *box = QRectF(QPointF(ink.left(), ink.top()) / kPixelsPerMm,
                      QSizeF(ink.width(), ink.height()) / kPixelsPerMm);
    }
    const QPointF centre = InkCentre(page, pixels);
    return centre.isNull() ? QPointF() : centre / kPixelsPerMm;
}

// The calibration page as a printer that puts what is meant for P at e + k P (millimetres
// from the paper's corner, across and down) prints it.
QString printedBy(const QString &path, const QPointF &e, const QPointF &k)
{
    QPdfWriter writer(path);
    // Without margins the painter's origin is the paper's corner, from which e and k are measured.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setResolution(1200);
    QPainter painter(&writer);
    const qreal dpm = 1200 / 25.4;
    // The translation has to come before the scaling: the painter then sends P to e + k P. The
    // other way round, the shift itself would be stretched, giving k (e + P).
    painter.translate(e.x() * dpm, e.y() * dpm);
    painter.scale(k.x(), k.y());
    Calibration::PaintPage(painter, QPointF(), kA4, s("Essai"));
    painter.end();
    return path;
}

// What the user reads on the page a printer misplaced by e and k, as the page tells: the
// number of the mark on the fold, or the half number when the fold falls between two
// marks. Each mark is looked for where that printer puts it, as the eye finds it.
qreal readScale(const QImage &page, char letter, const QPointF &e, const QPointF &k)
{
    const qreal fold = Calibration::Fold(letter, kA4);
    QMap<int, qreal> along; // where each mark's ink lies across the fold
    for (Calibration::Mark mark : Calibration::Marks(letter, kA4)) {
        mark.centre = QPointF(e.x() + k.x() * mark.centre.x(), e.y() + k.y() * mark.centre.y());
        const QPointF ink = markInk(page, mark);
        if (!ink.isNull())
            along.insert(mark.number, mark.vertical ? ink.x() : ink.y());
    }
    for (auto it = along.cbegin(); it != along.cend() && std::next(it) != along.cend(); ++it) {
        const auto next = std::next(it);
        if (it.value() > fold || next.value() < fold)
            continue;
        // Within a quarter of the gap of a mark, that mark; else between the two.
        const qreal t = (fold - it.value()) / (next.value() - it.value());
        return t < 0.25 ? it.key() : t > 0.75 ? next.key() : it.key() + 0.5;
    }
    return qQNaN();
}

} // namespace

class TestCalibration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageHasEveryMarkWhereItSays();
    void readingGivesTheCorrectionThatPutsThePageBack_data();
    void readingGivesTheCorrectionThatPutsThePageBack();
    void settingsKeepTheCorrectionToItsHundredths_data();
    void settingsKeepTheCorrectionToItsHundredths();
    void dialogComputesAndKeepsEachPrintersCorrection();
    void reachedFromTheFileMenuAndThePresentationWindow();
};

void TestCalibration::pageHasEveryMarkWhereItSays()
{
    TestHome home;
    auto scripted = std::make_unique<PrintingDialogs>();
    PrintingDialogs *dialogs = scripted.get();
    Program program(std::move(scripted));
    const QString pdf = home.file(s("calibrage.pdf"));
    dialogs->clear();
    dialogs->printAnswers = {true};
    dialogs->setUpPrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Margins left in the dialog do not move the page: a file has none.
        printer.setPageMargins(QMarginsF(12, 9, 7, 5), QPageLayout::Millimeter);
    };
    program.mainWindow()->commands()->get(s("Imprimerlapagedecalibrage1"))->trigger();
    QCOMPARE(dialogs->messages(), QStringList());

    const PdfText text = ReadPdfText(pdf);
    QVERIFY2(text.error.isEmpty(), qPrintable(text.error));
    QCOMPARE(text.pageCount, 1);
    QCOMPARE(CountPdfImages(pdf), 0); // lines and letters, no picture
    QVERIFY(!text.find(s("coïncide")).isEmpty());
    const QImage page = RenderPdfPage(pdf, kDpi);
    QVERIFY(!page.isNull());

    for (const char letter : {'A', 'B', 'C', 'D'}) {
        QVERIFY(!text.find(QString(QLatin1Char(letter))).isEmpty());
        const qreal fold = Calibration::Fold(letter, kA4);
        const QList<Calibration::Mark> marks = Calibration::Marks(letter, kA4);
        QCOMPARE(marks.size(), Calibration::kLastMark - Calibration::kFirstMark + 1);
        for (const Calibration::Mark &mark : marks) {
            const QString name = QStringLiteral("%1 %2").arg(QLatin1Char(letter)).arg(mark.number);
            // Mark n lies n eighths of a millimetre past the fold.
            const qreal along = mark.vertical ? mark.centre.x() : mark.centre.y();
            QVERIFY2(qAbs(along - (fold + mark.number * Calibration::kStep)) < 1e-9,
                     qPrintable(name));
            QRectF box;
            const QPointF ink = markInk(page, mark, &box);
            QVERIFY2(!ink.isNull(), qPrintable(name));
            QVERIFY2(QLineF(ink, mark.centre).length() < 0.05,
                     qPrintable(QStringLiteral("%1 at %2,%3 mm, expected %4,%5")
                                    .arg(name)
                                    .arg(ink.x())
                                    .arg(ink.y())
                                    .arg(mark.centre.x())
                                    .arg(mark.centre.y())));
            const qreal length = mark.vertical ? box.height() : box.width();
            QVERIFY2(qAbs(length - 1.4) < 0.1, qPrintable(name));
            // Its number beside it: left of a vertical mark's row, under or over a
            // horizontal mark's column.
            int found = 0;
            for (const PdfWord &word : text.find(numberText(mark.number))) {
                const QPointF c = word.box.center() / kPointsPerMm;
                const bool beside = mark.vertical
                                        ? qAbs(c.y() - mark.centre.y()) < 1.0 &&
                                              c.x() < fold - 5.5 && c.x() > fold - 12
                                        : qAbs(c.x() - mark.centre.x()) < 0.5 &&
                                              qAbs(c.y() - fold) > 6 && qAbs(c.y() - fold) < 10;
                found += beside ? 1 : 0;
            }
            QVERIFY2(found == 1, qPrintable(name));
        }
    }
}

void TestCalibration::readingGivesTheCorrectionThatPutsThePageBack_data()
{
    // The printer puts what is meant for P at e + k P.
    QTest::addColumn<QPointF>("e"); // mm
    QTest::addColumn<QPointF>("k");
    QTest::newRow("exact printer") << QPointF(0, 0) << QPointF(1, 1);
    QTest::newRow("shifted") << QPointF(1.5, -2.0) << QPointF(1, 1);
    QTest::newRow("shifted and stretched") << QPointF(0.5048, -0.993) << QPointF(1.009615, 0.99331);
    QTest::newRow("4.25 pt off at the top left, shrunk")
        << QPointF(1.5, 1.5) << QPointF(0.990, 0.987);
    QTest::newRow("4.25 pt off, shrunk across, stretched down")
        << QPointF(-1.5, 1.5) << QPointF(0.992, 1.008);
    QTest::newRow("stretched only") << QPointF(0, 0) << QPointF(1.012, 0.994);
    QTest::newRow("off the other way") << QPointF(-0.8, -1.2) << QPointF(1.006, 1.011);
    QTest::newRow("off by a fraction of a mark") << QPointF(0.37, -0.61) << QPointF(1.0043, 0.9968);
}

void TestCalibration::readingGivesTheCorrectionThatPutsThePageBack()
{
    QFETCH(QPointF, e);
    QFETCH(QPointF, k);
    TestHome home;
    const QImage page = RenderPdfPage(printedBy(home.file(s("printed.pdf")), e, k), kDpi);
    QVERIFY(!page.isNull());
    Calibration::Reading reading;
    reading.a = readScale(page, 'A', e, k);
    reading.b = readScale(page, 'B', e, k);
    reading.c = readScale(page, 'C', e, k);
    reading.d = readScale(page, 'D', e, k);
    QVERIFY(!qIsNaN(reading.a) && !qIsNaN(reading.b) && !qIsNaN(reading.c) && !qIsNaN(reading.d));
    PrinterCorrection c = Calibration::CorrectionFor(reading, kA4);
    // As the settings keep it.
    c.save(s("Essai"));
    c = PrinterCorrection::load(s("Essai"));
    // Through that printer, the corrected page lands where it was meant to, to its corners.
    const QPointF o(c.offsetX / 10.0, c.offsetY / 10.0);
    const QPointF scale(c.scaleX / 1000.0, c.scaleY / 1000.0);
    for (const QPointF p : {QPointF(0, 0), QPointF(210, 0), QPointF(0, 297), QPointF(210, 297)}) {
        const QPointF lands(e.x() + k.x() * (o.x() + scale.x() * p.x()),
                            e.y() + k.y() * (o.y() + scale.y() * p.y()));
        const qreal off = QLineF(lands, p).length() * kPointsPerMm;
        QVERIFY2(off < 0.3, qPrintable(QStringLiteral("%1,%2 mm lands %3 pt off (read %4 %5 %6 %7)")
                                           .arg(p.x())
                                           .arg(p.y())
                                           .arg(off)
                                           .arg(reading.a)
                                           .arg(reading.b)
                                           .arg(reading.c)
                                           .arg(reading.d)));
    }
}

void TestCalibration::settingsKeepTheCorrectionToItsHundredths_data()
{
    QTest::addColumn<QStringList>("stored"); // DECALAGE_X, DECALAGE_Y, ECHELLE_X, ECHELLE_Y
    QTest::addColumn<QList<qreal>>("read");
    QTest::newRow("whole numbers, as always kept")
        << QStringList{s("15"), s("-20"), s("1010"), s("990")} << QList<qreal>{15, -20, 1010, 990};
    QTest::newRow("hundredths of a millimetre, hundred-thousandths")
        << QStringList{s("-15.3"), s("2.07"), s("1012.34"), s("987.05")}
        << QList<qreal>{-15.3, 2.1, 1012.34, 987.05};
    QTest::newRow("values no printer needs")
        << QStringList{s("abc"), s("600"), s("2000"), s("1,5")} << QList<qreal>{0, 0, 1000, 1000};
    QTest::newRow("at the bounds, in decimal and in hexadecimal")
        << QStringList{s("-500"), s("$1F4"), s("900"), s("0x44C")}
        << QList<qreal>{-500, 500, 900, 1100};
    QTest::newRow("just past the bounds")
        << QStringList{s("-501"), s("$1F5"), s("899"), s("1101")} << QList<qreal>{0, 0, 1000, 1000};
    // The ends of a 32-bit integer, whose magnitude an int cannot hold at the low end.
    QTest::newRow("the least integer")
        << QStringList{s("-2147483648"), s("$80000000"), s("-2147483648"), s("0x80000000")}
        << QList<qreal>{0, 0, 1000, 1000};
    QTest::newRow("the greatest integer")
        << QStringList{s("2147483647"), s("$7FFFFFFF"), s("2147483647"), s("$7FFFFFFF")}
        << QList<qreal>{0, 0, 1000, 1000};
    QTest::newRow("past 32 bits") << QStringList{s("-2147483649"), s("$100000000"),
                                                 s("-2147483649"), s("4294967296")}
                                  << QList<qreal>{0, 0, 1000, 1000};
}

void TestCalibration::settingsKeepTheCorrectionToItsHundredths()
{
    QFETCH(QStringList, stored);
    QFETCH(QList<qreal>, read);
    TestHome home;
    const QString printer = s("Essai");
    const QString section = PrinterCorrection::section(printer);
    const QStringList keys = {s("DECALAGE_X"), s("DECALAGE_Y"), s("ECHELLE_X"), s("ECHELLE_Y")};
    for (int i = 0; i < 4; ++i)
        Ini_WriteString(section, keys.at(i), stored.at(i));
    const PrinterCorrection c = PrinterCorrection::load(printer);
    const QList<qreal> got = {c.offsetX, c.offsetY, c.scaleX, c.scaleY};
    QCOMPARE(got, read);

    // Written back as read: whole numbers as before, finer values with their decimals.
    c.save(printer);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(Ini_ReadString(section, keys.at(i), QString()),
                 read.at(i) == qRound(read.at(i)) ? QString::number(qRound(read.at(i)))
                                                  : QString::number(read.at(i), 'g', 10));
}

void TestCalibration::dialogComputesAndKeepsEachPrintersCorrection()
{
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (printers.size() < 2)
        QSKIP("two printers are needed: scripts/start-cups sets them up");
    TestHome home;
    Program program(std::make_unique<ScriptedDialogs>());
    program.mainWindow()->commands()->get(s("Reglagedelimprimante1"))->trigger();
    auto *dialog = program.mainWindow()->findChild<PrinterSetupDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), s("Réglage de l'imprimante"));
    auto *printer = dialog->findChild<QComboBox *>(s("Imprimante"));
    QCOMPARE(printer->count(), int(printers.size()));
    printer->setCurrentIndex(0);
    const QString first = printer->currentText();

    // The numbers read on a page printed 1.5 mm right and 2 mm up, exact in size.
    const QList<std::pair<const char *, double>> readings = {
        {"ReleveA", -12}, {"ReleveB", -12}, {"ReleveC", 16}, {"ReleveD", 16}};
    for (const auto &[name, value] : readings)
        dialog->findChild<QDoubleSpinBox *>(s(name))->setValue(value);
    QTest::mouseClick(dialog->findChild<QPushButton *>(s("btn_Calculer")), Qt::LeftButton);
    QCOMPARE(dialog->findChild<QDoubleSpinBox *>(s("DecalageX"))->value(), -1.5);
    QCOMPARE(dialog->findChild<QDoubleSpinBox *>(s("DecalageY"))->value(), 2.0);
    QCOMPARE(dialog->findChild<QDoubleSpinBox *>(s("EchelleX"))->value(), 1.0);
    dialog->findChild<QDoubleSpinBox *>(s("EchelleY"))->setValue(0.995);
    QTest::mouseClick(dialog->findChild<QPushButton *>(s("btn_Enregistrer")), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());

    const QString section = s("IMPRIMANTE ") + first;
    QCOMPARE(Ini_ReadInteger(section, s("DECALAGE_X"), 0), -15);
    QCOMPARE(Ini_ReadInteger(section, s("DECALAGE_Y"), 0), 20);
    QCOMPARE(Ini_ReadInteger(section, s("ECHELLE_X"), 0), 1000);
    QCOMPARE(Ini_ReadInteger(section, s("ECHELLE_Y"), 0), 995);
    PrinterCorrection expected;
    expected.offsetX = -15;
    expected.offsetY = 20;
    expected.scaleY = 995;
    QVERIFY(PrinterCorrection::load(first) == expected);

    // Each printer has its own: the other one has none, and shows none.
    program.mainWindow()->commands()->get(s("Reglagedelimprimante1"))->trigger();
    printer->setCurrentIndex(1);
    QVERIFY(dialog->correction().isIdentity());
    QVERIFY(PrinterCorrection::load(printer->currentText()).isIdentity());
    printer->setCurrentIndex(0);
    QVERIFY(dialog->correction() == expected);
    QTest::mouseClick(dialog->findChild<QPushButton *>(s("btn_Annuler")), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
}

void TestCalibration::reachedFromTheFileMenuAndThePresentationWindow()
{
    TestHome home;
    Program program(std::make_unique<ScriptedDialogs>());
    Commands *commands = program.mainWindow()->commands();
    // The command is tested for null before it is asked whether it is enabled, and its name is the
    // failure message.
    for (const char *name :
         {"Epreuvesurleformulaire1", "Imprimerlapagedecalibrage1", "Reglagedelimprimante1"})
        QVERIFY2(commands->get(s(name)) && commands->get(s(name))->isEnabled(), name);
    QCOMPARE(commands->get(s("Reglagedelimprimante1"))->text(), s("Réglage de l'imprimante…"));
    QCOMPARE(commands->get(s("Imprimerlapagedecalibrage1"))->text(),
             s("Imprimer la page de calibrage"));
    QCOMPARE(commands->get(s("Epreuvesurleformulaire1"))->text(), s("Épreuve sur le formulaire"));

    auto *button = program.options()->findChild<QPushButton *>(s("btn_ReglageImprimante"));
    QVERIFY(button);
    QCOMPARE(button->toolTip(), s("Réglage de l'imprimante"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The dialog is looked for under the main window, although the button is in the options
    // window. Nothing else in this test opens it, so its being visible shows that the click did.
    auto *dialog = program.mainWindow()->findChild<PrinterSetupDialog *>();
    QVERIFY(dialog && dialog->isVisible());
}

QTEST_MAIN(TestCalibration)
#include "tst_calibration.moc"
