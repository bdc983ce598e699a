#include "app/mainwindow.h"
#include "app/print/printlook.h"
#include "app/print/sheetpage.h"
#include "app/program.h"
#include "pdftools.h"
#include "scripteddialogs.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"
#include "testhome.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A picture of `size` window pixels at 96 per inch, as the page draws on it.
QImage sheetPixels(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    constexpr int kDotsPerMetre = 3780; // 96 per inch
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    image.fill(Qt::white);
    return image;
}

} // namespace

// The page drawn by the renderer and the window agree on where each kind of field shows its
// text: the renderer lays the page out from the field's place and the font alone.
class TestSheetPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textStartsWhereTheWindowStartsIt_data();
    void textStartsWhereTheWindowStartsIt();
};

void TestSheetPage::textStartsWhereTheWindowStartsIt_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("angle");    // the stamp's
    QTest::addColumn<qreal>("within"); // window pixels
    // The start of a text, by the ink of one letter: a line edit draws its glyphs at the
    // screen's hinted places (on Windows at whole pixels), the page by the font's design, a
    // fraction of a pixel apart. The stamp is drawn by the same code on both.
    QTest::newRow("text field") << s("NOM") << s("É") << 0 << 0.5;
    QTest::newRow("tick field") << s("COCHE_MALADIE") << s("X") << 0 << 0.5;
    QTest::newRow("free text field") << s("NOUVEAU_1") << s("H") << 0 << 0.5;
    QTest::newRow("date editor") << s("DATE") << s("12/03/2026") << 0 << 0.5;
    QTest::newRow("label") << s("oriente") << s("H") << 0 << 0.5;
    QTest::newRow("stamp") << s("NOTE") << s("DUPLICATA") << 0 << 0.1;
    QTest::newRow("stamp turned") << s("NOTE") << s("DUPLICATA") << 30 << 0.1;
}

void TestSheetPage::textStartsWhereTheWindowStartsIt()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, angle);
    QFETCH(qreal, within);
    TestHome home;
    Program program(std::make_unique<ScriptedDialogs>());
    MainWindow *window = program.mainWindow();
    Sheet *sheet = window->sheet();
    window->Create_CompoEdit(1, s("NOUVEAU"), QString(), 300, 400, 160);
    // Only the field of the row shows a text.
    for (SheetEdit *edit : sheet->edits())
        edit->clear();
    for (DateEdit *date : sheet->dateEdits())
        date->setText(QString());
    sheet->oriente()->hide();
    sheet->note()->hide();
    QWidget *widget = nullptr;
    if (SheetEdit *edit = sheet->edit(field)) {
        edit->setText(text);
        widget = edit;
    } else if (DateEdit *date = sheet->dateEdit(field)) {
        date->setText(text);
        widget = date;
    } else if (field == sheet->oriente()->objectName()) {
        sheet->oriente()->setText(text);
        widget = sheet->oriente();
    } else {
        sheet->note()->setText(text);
        sheet->note()->setAngle(angle);
        widget = sheet->note();
    }
    widget->show();
    QImage blank(16, 16, QImage::Format_RGB32);
    blank.fill(Qt::white);
    window->imagePanel()->image()->setPicture(blank);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QWidget *client = window->clientArea()->widget();

    PrintLook look(sheet);
    look.apply();
    const QImage screen = client->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    const SheetPage page = SheetPage::capture(*sheet, client);
    look.restore();
    QImage paper = sheetPixels(client->size());
    QPainter painter(&paper);
    page.paint(painter);
    painter.end();

    const QRect region(widget->mapTo(client, QPoint(0, 0)), widget->size());
    const QPointF onScreen = InkCentre(screen, region);
    const QPointF onPaper = InkCentre(paper.convertToFormat(QImage::Format_Grayscale8), region);
    QVERIFY(!onScreen.isNull());
    QVERIFY2(qAbs(onPaper.x() - onScreen.x()) <= within &&
                 qAbs(onPaper.y() - onScreen.y()) <= within,
             qPrintable(QStringLiteral("page %1, %2; window %3, %4")
                            .arg(onPaper.x())
                            .arg(onPaper.y())
                            .arg(onScreen.x())
                            .arg(onScreen.y())));
}

QTEST_MAIN(TestSheetPage)
#include "tst_sheetpage.moc"
