#include "core/appinfo.h"
#include "core/formpaths.h"
#include "core/ini.h"
#include "document/designtext.h"
#include "document/documenttickrules.h"
#include "document/layouttable.h"
#include "document/pagecontent.h"
#include "document/pagecontentfromdocument.h"
#include "document/pagerenderer.h"
#include "document/sheetdocument.h"
#include "pdftools.h"
#include "programprocess.h"
#include "testhome.h"

#include <QDate>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <QtMath>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QFont font(const char *family, int points)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSize(points);
    f.setBold(true);
    return f;
}

QString wordText(const PdfWord &w)
{
    return QStringLiteral("%1 %2,%3-%4,%5")
        .arg(w.text)
        .arg(w.box.left(), 0, 'f', 2)
        .arg(w.box.top(), 0, 'f', 2)
        .arg(w.box.right(), 0, 'f', 2)
        .arg(w.box.bottom(), 0, 'f', 2);
}

// The page drawn as the program draws its PDF: A4 without margins, 1200 dots per inch.
void drawPage(const PageContent &content, const QString &file)
{
    QPdfWriter writer(file);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setResolution(1200);
    QPainter painter(&writer);
    PageRenderer(content).paint(painter);
}

// The program's page holds the words of the drawn one, each within 0.1 pt of it.
void comparePages(const QString &drawn, const QString &printed)
{
    // Across, where the words start and end; down, where their ink lies: two processes may
    // describe one font with different ascents (on Windows), which moves the words' boxes.
    const PdfText expected = ReadPdfText(drawn);
    const PdfText page = ReadPdfText(printed);
    QVERIFY2(expected.error.isEmpty(), qPrintable(expected.error));
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    QCOMPARE(page.words.size(), expected.words.size());
    constexpr int kDpi = 288;
    constexpr qreal kPixelsPerPoint = kDpi / 72.0;
    const QImage expectedInk = RenderPdfPage(drawn, kDpi);
    const QImage pageInk = RenderPdfPage(printed, kDpi);
    QVERIFY(!expectedInk.isNull() && !pageInk.isNull());
    for (const PdfWord &want : expected.words) {
        const PdfWord *best = nullptr;
        for (const PdfWord &w : page.words) {
            if (w.text == want.text && (!best || qAbs(w.box.left() - want.box.left()) +
                                                         qAbs(w.box.top() - want.box.top()) <
                                                     qAbs(best->box.left() - want.box.left()) +
                                                         qAbs(best->box.top() - want.box.top())))
                best = &w;
        }
        QVERIFY2(best, qPrintable(wordText(want)));
        const QRectF box = want.box.adjusted(-2, -4, 2, 4);
        const QRect region(
            QPoint(qFloor(box.left() * kPixelsPerPoint), qFloor(box.top() * kPixelsPerPoint)),
            QPoint(qCeil(box.right() * kPixelsPerPoint), qCeil(box.bottom() * kPixelsPerPoint)));
        const QPointF inkWanted = InkCentre(expectedInk, region) / kPixelsPerPoint;
        const QPointF inkFound = InkCentre(pageInk, region) / kPixelsPerPoint;
        const qreal off =
            qMax(qMax(qAbs(best->box.left() - want.box.left()),
                      qAbs(best->box.right() - want.box.right())),
                 qMax(qAbs(inkFound.x() - inkWanted.x()), qAbs(inkFound.y() - inkWanted.y())));
        QVERIFY2(off <= 0.1, qPrintable(QStringLiteral("drawn %1, ink %2,%3; printed %4, ink %5,%6")
                                            .arg(wordText(want))
                                            .arg(inkWanted.x(), 0, 'f', 2)
                                            .arg(inkWanted.y(), 0, 'f', 2)
                                            .arg(wordText(*best))
                                            .arg(inkFound.x(), 0, 'f', 2)
                                            .arg(inkFound.y(), 0, 'f', 2)));
    }
}

} // namespace

// The page drawn from plain values, by a program that has no widget, is the page the
// program prints from its window.
class TestDocumentPageRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pageWithoutWidgetsIsTheWindowsPage();
    void fullSheetFromItsDocumentIsTheProgramsPage_data();
    void fullSheetFromItsDocumentIsTheProgramsPage();
    void combCharactersCentredInTheirCells();
    void longTextsFittedToTheirBox();
};

void TestDocumentPageRenderer::initTestCase()
{
    QVERIFY(!QCoreApplication::instance()->inherits("QApplication"));
    QVERIFY2(QFile::exists(SorelaneExecutable()), qPrintable(SorelaneExecutable()));
}

void TestDocumentPageRenderer::pageWithoutWidgetsIsTheWindowsPage()
{
    TestHome home;
    home.write(s("sorelane.INI"),
               "[IDENTITE]\r\nNOM=DUPONT\r\nMATRICULE=1850275123456\r\nADRESSE=RIVOLI\r\n");
    const QString today = QDate::currentDate().toString(s("dd/MM/yyyy"));
    const QString printed = home.file(s("window.pdf"));
    const ProgramRun run = RunSorelane(home.path(), {s("--pdf"), printed});
    QCOMPARE(run.exitCode, 0);
    if (QDate::currentDate().toString(s("dd/MM/yyyy")) != today)
        QSKIP("the day changed during the run");

    // The first start's sheet, from the field catalogue: the image panel lies 10 pixels
    // above the client area, each field at its place on it, in the sheet's font (the dates
    // in their own); the first layout ticks three boxes and dates the sheet today.
    struct Field
    {
        PageText::Kind kind;
        const char *name;
        QString text;
        QRect place; // on the image panel
        QFont font;
    };
    const QFont sheetFont = font("MS Sans Serif", 12);
    const QFont dateFont = font("Verdana", 12);
    const QList<Field> fields = {
        {PageText::Kind::Text, "NOM", s("DUPONT"), {184, 78, 569, 26}, sheetFont},
        {PageText::Kind::Text, "MATRICULE", s("1850275123456"), {184, 110, 321, 26}, sheetFont},
        {PageText::Kind::Text, "ADRESSE", s("RIVOLI"), {184, 227, 249, 26}, sheetFont},
        {PageText::Kind::Tick, "COCHE_MALADIE", s("X"), {11, 472, 17, 26}, sheetFont},
        {PageText::Kind::Tick, "COCHE_ALD_0", s("X"), {347, 475, 17, 26}, sheetFont},
        {PageText::Kind::Tick, "COCHE_ACCES", s("X"), {120, 675, 17, 26}, sheetFont},
        {PageText::Kind::Date, "DATE", today, {640, 40, 136, 24}, dateFont},
        {PageText::Kind::Date, "DATE_ACTE", today, {0, 784, 137, 24}, dateFont},
    };
    const QPoint panel(0, -10);
    PageContent content;
    for (const Field &field : fields) {
        PageText text;
        text.kind = field.kind;
        text.field = QString::fromLatin1(field.name);
        text.text = field.text;
        text.font = field.font;
        text.box = field.place.translated(panel);
        text.clip = text.box;
        content.addText(text);
    }
    PageStamp stamp;
    stamp.field = s("NOTE");
    stamp.text = s("NOTE");
    stamp.font = font("Verdana", 14);
    stamp.box = QRect(QPoint(91, 328) + panel, PageRenderer::stampSize(stamp));
    stamp.clip = stamp.box;
    content.addStamp(stamp);

    const QString drawn = home.file(s("document.pdf"));
    drawPage(content, drawn);
    comparePages(drawn, printed);
}

void TestDocumentPageRenderer::fullSheetFromItsDocumentIsTheProgramsPage_data()
{
    QTest::addColumn<bool>("proof");
    QTest::newRow("page") << false;
    QTest::newRow("proof") << true;
}

// A whole sheet, the layout as the Windows program writes it (the stamp turned, ticks, dates,
// "orienté", free fields, which start empty), read into a document as the program reads it at
// start-up, and its page built from the document alone, is the page of `sorelane --pdf`.
void TestDocumentPageRenderer::fullSheetFromItsDocumentIsTheProgramsPage()
{
    QFETCH(bool, proof);
    TestHome home;
    const QString data = QStringLiteral(SORELANE_TEST_DATA "/layouts/full/in/");
    QVERIFY(QFile::copy(data + s("settings.INI"), home.file(s("sorelane.INI"))));
    const QString image = home.file(s("feuille_de_soin_medecin.jpg"));
    QImage picture(386, 555, QImage::Format_RGB32);
    picture.fill(QColor(200, 220, 240));
    // PNG, which Qt reads without a plugin, whatever the name says.
    QVERIFY(picture.save(image, "PNG"));
    const PathState paths = FormPaths(image, Get_UserName());
    // The texts in a family that the test and the program, two processes, resolve to one
    // face on every system (under Wine they do not for Arial).
    {
        QFile source(data + s("layout.INI"));
        QFile layout(paths.FORM_INI);
        QVERIFY(source.open(QIODevice::ReadOnly) && layout.open(QIODevice::WriteOnly));
        QByteArray bytes = source.readAll();
        QVERIFY(bytes.contains("FONT=Arial\r\n"));
        layout.write(bytes.replace("FONT=Arial\r\n", "FONT=MS Sans Serif\r\n"));
    }
    QFile::remove(home.settingsFile());
    QVERIFY(QFile::copy(home.file(s("sorelane.INI")), home.settingsFile()));

    // In the order of the program's load, the tick rules following each text; a free
    // field's height follows from its font.
    const auto load = [&paths](SheetDocument &document) {
        new DocumentTickRules(&document);
        LayoutState state;
        state.document = &document;
        state.paths = &paths;
        state.createFreeField = [&document](int n, const QRect &rect) {
            const QFontMetrics metrics(document.field(FieldId::NOM).font);
            document.addFreeField(n, s("NOUVEAU"), QString(),
                                  QRect(rect.topLeft(), QSize(rect.width(), metrics.height() + 6)));
        };
        LoadLayoutPart(LayoutPart::Options, state);
        LoadLayoutPart(LayoutPart::Image, state);
        LoadLayoutPart(LayoutPart::Edits, state);
        for (const QString &name : document.editOrder())
            document.setText(name, QString());
        LoadLayoutPart(LayoutPart::Texts, state);
        LoadFreeFields(state);
        for (const LayoutPart part :
             {LayoutPart::Dates, LayoutPart::Stamp, LayoutPart::Oriente, LayoutPart::Settings})
            LoadLayoutPart(part, state);
        const QString today = QDate::currentDate().toString(s("dd/MM/yyyy"));
        document.setText(FieldId::DATE, today);
        document.setText(FieldId::DATE_ACTE, today);
        LoadLayoutPart(LayoutPart::ActValues, state);
        return state;
    };
    {
        // "orienté" shown and a date written loosely, as a user leaves them.
        SheetDocument edited;
        LayoutState state = load(edited);
#ifndef Q_OS_WIN
        // Its design face is Arial.
        edited.setHidden(s("oriente"), false);
#endif
        edited.setText(FieldId::DDG, s("5/1/2026"));
        IniBatch batch;
        SaveLayout(state);
        batch.commit();
    }
    QVERIFY(QFile::remove(home.file(s("sorelane.INI"))));
    QVERIFY(QFile::copy(home.settingsFile(), home.file(s("sorelane.INI"))));

    const QString today = QDate::currentDate().toString(s("dd/MM/yyyy"));
    const QString printed = home.file(s("program.pdf"));
    QStringList arguments{s("--pdf"), printed};
    if (proof)
        arguments.append(s("--proof"));
    const ProgramRun run = RunSorelane(home.path(), arguments);
    QCOMPARE(run.exitCode, 0);
    SheetDocument document;
    load(document);
    if (QDate::currentDate().toString(s("dd/MM/yyyy")) != today)
        QSKIP("the day changed during the run");
    QCOMPARE(document.stamp().angle, 15);
    QVERIFY(document.field(FieldId::COCHE_MATERNITE).ticked());

    const PageContent content = PageContentFromDocument(document, proof ? QImage(image) : QImage());
    QStringList fields;
    for (const PageText &text : content.texts)
        fields.append(text.field);
    QStringList shown{s("NOM"), s("COCHE_MATERNITE"), s("DDG"), s("DATE")};
#ifndef Q_OS_WIN
    shown.append(s("oriente"));
#endif
    for (const QString &name : std::as_const(shown))
        QVERIFY2(fields.contains(name), qPrintable(name));
    QCOMPARE(content.stamps.size(), 1);
    const QString drawn = home.file(s("document.pdf"));
    drawPage(content, drawn);
    comparePages(drawn, printed);
}

void TestDocumentPageRenderer::combCharactersCentredInTheirCells()
{
    // The social-security number's cells as the paper form groups them (1 3 2 2 2 3 3, then
    // the key's 2), 19 pixels a cell, the groups parted by 11; and a plain row of 4 cells.
    QList<QRect> numberCells;
    int left = 190;
    for (int group : {1, 3, 2, 2, 2, 3, 3, 2}) {
        for (int i = 0; i < group; ++i) {
            numberCells.append(QRect(left, 110, 20, 26));
            left += 19;
        }
        left += 11;
    }
    const QList<QRect> rowCells = {QRect(300, 300, 24, 26), QRect(323, 300, 24, 26),
                                   QRect(346, 300, 24, 26), QRect(369, 300, 24, 26)};
    struct Comb
    {
        const char *field;
        QString text;
        QList<QRect> cells;
        QString printed; // the characters, in the cells' order
    };
    const QList<Comb> combs = {
        {"MATRICULE", s("2 851 27 51 23 456 789 12"), numberCells, s("285127512345678912")},
        {"NOUVEAU_1", s("A B"), rowCells, s("A_B")},
    };
    PageContent content;
    for (const Comb &comb : combs) {
        PageText text;
        text.field = QString::fromLatin1(comb.field);
        text.text = comb.text;
        text.font = font("MS Sans Serif", 12);
        text.box = QRect(comb.cells.first().topLeft(),
                         QPoint(comb.cells.last().right(), comb.cells.first().bottom()))
                       .adjusted(2, 2, -2, -2);
        text.clip = text.box;
        for (const QRect &cell : comb.cells)
            text.cells.append({cell.x(), cell.width()});
        content.addText(text);
    }
    TestHome home;
    const QString drawn = home.file(s("comb.pdf"));
    {
        QPdfWriter writer(drawn);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setResolution(1200);
        QPainter painter(&writer);
        PageRenderer(content).paint(painter);
    }
    const PdfText page = ReadPdfText(drawn);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    constexpr qreal kPointsPerPixel = 72.0 / 96.0;
    int words = 0;
    for (const Comb &comb : combs) {
        for (qsizetype i = 0; i < comb.printed.size(); ++i) {
            if (comb.printed[i] == QLatin1Char('_'))
                continue; // the space's cell stays empty
            const QRectF cell(QRectF(comb.cells[i]).topLeft() * kPointsPerPixel,
                              QRectF(comb.cells[i]).size() * kPointsPerPixel);
            const QList<PdfWord> found = page.find(QString(comb.printed[i]));
            const PdfWord *in = nullptr;
            for (const PdfWord &w : found) {
                if (cell.contains(w.box.center()))
                    in = &w;
            }
            QVERIFY2(in, qPrintable(QStringLiteral("%1: %2 in cell %3")
                                        .arg(QString::fromLatin1(comb.field))
                                        .arg(comb.printed[i])
                                        .arg(i)));
            ++words;
            // Centred across, to a tenth of a point; inside the cell's height.
            QVERIFY2(qAbs(in->box.center().x() - cell.center().x()) <= 0.1,
                     qPrintable(wordText(*in)));
            QVERIFY(cell.contains(in->box));
        }
    }
    QCOMPARE(page.words.size(), words);

    // A character more than the cells: it does not print, and the page says the text is cut.
    PageContent longer = content;
    longer.texts[1].text = s("ABCDE");
    const QList<PlacedText> placed = PageRenderer(longer).placedTexts(nullptr);
    QCOMPARE(placed.size(), 2);
    QVERIFY(!placed[0].cut);
    QVERIFY(placed[1].cut);
    QCOMPARE(placed[1].ink.right(),
             qreal(rowCells.last().right()) + 1 -
                 (rowCells.last().width() - DesignAdvance(longer.texts[1].font, s("D"))) / 2);
}

void TestDocumentPageRenderer::longTextsFittedToTheirBox()
{
    // Each text in a box 200 pixels wide, at 12 points bold: one that fits as it is, one
    // that fits condensed, one that needs a smaller size too, one too long even so.
    struct Case
    {
        const char *text;
        bool fitted;
        bool cut;
    };
    const QList<Case> cases = {
        {"DUPONT JEAN", false, false},
        {"DUPONT-MARTIN JEAN-PAUL", true, false},
        {"DUPONT-MARTIN JEANNE-CHRISTINE", true, false},
        // Long enough to be cut in the narrowest face any system gives the sheet's font.
        {"DUPONT-MARTIN JEANNE-CHRISTINE DE LA TOUR D'AUVERGNE, ÉPOUSE DE MONTMORENCY-LAVAL, "
         "NÉE À SAINT-GERMAIN-EN-LAYE",
         false, true},
    };
    const QFont sheetFont = font("MS Sans Serif", 12);
    PageContent fitted;
    PageContent plain;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        PageText text;
        text.field = QStringLiteral("NOUVEAU_%1").arg(i + 1);
        text.text = s(cases[i].text);
        text.font = sheetFont;
        text.box = QRect(100, 100 + 40 * int(i), 200, 26);
        text.clip = text.box;
        plain.addText(text);
        text.fit = true;
        fitted.addText(text);
    }
    const QList<PlacedText> placed = PageRenderer(fitted).placedTexts(nullptr);
    const QList<PlacedText> asBefore = PageRenderer(plain).placedTexts(nullptr);
    QCOMPARE(placed.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        QCOMPARE(placed[i].fitted, cases[i].fitted || cases[i].cut);
        QCOMPARE(placed[i].cut, cases[i].cut);
        QVERIFY(asBefore[i].cut == (i > 0)); // without the setting, all but the first are cut
    }
    // Condensed first: the stretch, down to 70 %, before any smaller size.
    QCOMPARE(fitted.texts[1].font.pixelSize(), 16);
    QVERIFY(fitted.texts[1].font.stretch() < 100 && fitted.texts[1].font.stretch() >= 70);
    QCOMPARE(fitted.texts[2].font.stretch(), 70);
    QVERIFY(fitted.texts[2].font.pixelSize() < 16 && fitted.texts[2].font.pixelSize() >= 8);
    QCOMPARE(fitted.texts[0].font, sheetFont);

    TestHome home;
    const QString drawn = home.file(s("fit.pdf"));
    {
        QPdfWriter writer(drawn);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setResolution(1200);
        QPainter painter(&writer);
        PageRenderer(fitted).paint(painter);
    }
    const PdfText page = ReadPdfText(drawn);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    constexpr qreal kPixels = 96.0 / 72.0;
    for (qsizetype i = 0; i < cases.size() - 1; ++i) {
        const QStringList words = s(cases[i].text).split(u' ');
        const QRectF box = QRectF(fitted.texts[i].box);
        QRectF ink;
        for (const PdfWord &w : page.words) {
            const QRectF r(w.box.topLeft() * kPixels, w.box.size() * kPixels);
            if (words.contains(w.text) && box.adjusted(0, -4, 0, 4).contains(r.center()))
                ink |= r;
        }
        // Every word printed, from the line's start to no further than the box.
        QVERIFY2(!ink.isEmpty(), cases[i].text);
        QVERIFY2(qAbs(ink.left() - (box.left() + 2)) <= 0.5, cases[i].text);
        QVERIFY2(
            ink.right() <= box.right() + 1 - 2 + 0.2,
            qPrintable(QStringLiteral("%1: ends at %2").arg(s(cases[i].text)).arg(ink.right())));
        // What is fitted fills most of its box: it was narrowed no more than needed. A size
        // one pixel smaller takes up to a sixteenth of the line off (12 px here), and the
        // glyphs' advances are rounded a little differently by each system's faces.
        if (cases[i].fitted)
            QVERIFY2(ink.right() >= box.right() - 15, qPrintable(QString::number(ink.right())));
    }
}

QTEST_MAIN(TestDocumentPageRenderer)
#include "tst_document_pagerenderer.moc"
