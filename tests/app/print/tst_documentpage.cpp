/*
 * Checks that a page built from a SheetDocument alone equals the page captured from the live
 * window. The first test fills one sheet through its document, captures it with SheetPage, builds
 * it again with PageContentFromDocument, then turns both pages into lines of text that are
 * compared in order, and the form pictures after them. The second test holds DateFieldDisplay to
 * what a DateEdit shows for the same raw text. Each data row makes its own objects, so nothing
 * carries over from one row to the next.
 */
#include "app/mainwindow.h"
#include "app/print/printlook.h"
#include "app/print/sheetpage.h"
#include "app/program.h"
#include "document/pagecontentfromdocument.h"
#include "document/sheetdocument.h"
#include "scripteddialogs.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include "testhome.h"
#include <QLabel>

#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Position, then size: QRect(150, 60, 300, 30) gives "150,60 300x30".
QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every word of a page, each with all it is drawn from.
QStringList words(const PageContent &page)
{
    QStringList result;
    for (const PageText &t : page.texts) {
        // The fitted mark is joined to the cells, so a text fitted on one page only makes the two
        // lines differ.
        result.append(QStringLiteral("%1 %2 \"%3\" %4 %5 box %6 clip %7 align %8 cells %9")
                          .arg(int(t.kind))
                          .arg(t.field, t.text, t.font.toString(), t.color.name(), rectText(t.box),
                               rectText(t.clip))
                          .arg(int(t.alignment))
                          .arg(FormatCombCells(t.cells) +
                               (t.fitted ? QStringLiteral(" fitted") : QString())));
    }
    for (const PageStamp &st : page.stamps) {
        // An unset colour is written "none", because name() of an invalid QColor gives "#000000"
        // and would pass for black.
        result.append(
            QStringLiteral("stamp %1 \"%2\" %3 %4 %5 fill %6 frame %7 %8 shadow %9 %10 %11 box "
                           "%12 clip %13")
                .arg(st.field, st.text)
                .arg(st.angle)
                .arg(st.font.toString(), st.textColor.name(),
                     st.fill.isValid() ? st.fill.name() : s("none"),
                     st.frameColor.isValid() ? st.frameColor.name() : s("none"))
                .arg(st.frameRadius)
                .arg(st.shadowColor.name())
                .arg(st.shadowSize)
                .arg(st.spacing)
                .arg(rectText(st.box), rectText(st.clip)));
    }
    // Only the picture's place goes into the line; its pixels are compared apart, through
    // formPicture.
    if (page.hasFormPicture()) {
        result.append(QStringLiteral("picture box %1 clip %2")
                          .arg(rectText(page.formBox), rectText(page.formClip)));
    }
    return result;
}

} // namespace

// The page built from the sheet's document alone is the page the window gives.
class TestDocumentPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void documentGivesTheWindowsPage_data();
    void documentGivesTheWindowsPage();
    void dateShowsAsItsEditorShowsIt_data();
    void dateShowsAsItsEditorShowsIt();
};

// The four rows pair proof and shown in each way. The last also moves the panel to -30,25 and
// makes it 700x900, so the picture's box and clip must follow the panel instead of a fixed place.
void TestDocumentPage::documentGivesTheWindowsPage_data()
{
    QTest::addColumn<bool>("proof");
    QTest::addColumn<bool>("shown"); // the window, or a page run's window never shown
    QTest::addColumn<QRect>("panel");
    QTest::newRow("page run") << false << false << QRect(0, -10, 772, 1110);
    QTest::newRow("proof") << true << false << QRect(0, -10, 772, 1110);
    QTest::newRow("window shown") << false << true << QRect(0, -10, 772, 1110);
    QTest::newRow("panel moved and cut") << true << true << QRect(-30, 25, 700, 900);
}

void TestDocumentPage::documentGivesTheWindowsPage()
{
    QFETCH(bool, proof);
    QFETCH(bool, shown);
    QFETCH(QRect, panel);
    TestHome home;
    Program program(std::make_unique<ScriptedDialogs>());
    MainWindow *window = program.mainWindow();
    Sheet *sheet = window->sheet();
    SheetDocument *document = sheet->document();
    // The free fields are made through the window and have to reach its document too: one that did
    // not would leave the document's page a line short.
    window->Create_CompoEdit(1, s("NOUVEAU"), s("LIBRE UN"), 300, 400, 160);
    window->Create_CompoEdit(2, s("NOUVEAU"), s("LIBRE AU BORD"), 700, 1070, 160);

    // The full sheet: texts long and short, ticks, every date, "orienté", a hidden field,
    // another font, the stamp turned, the picture.
    document->setText(s("NOM"), s("DUPONT-LAMBERTINI DE LA TOUR D'AUVERGNE ET DU VAL"));
    document->setText(s("MATRICULE"), s("1850275123456"));
    document->setText(s("ADRESSE"), s("12 RUE DE RIVOLI"));
    document->setText(s("MEDECIN"), s("DR MARTIN"));
    document->setText(s("COCHE_MALADIE"), s("X"));
    document->setText(s("COCHE_MATERNITE"), s("X"));
    // Day and month without leading zeros: both pages must turn the raw text into the same
    // displayed date.
    document->setText(s("DDN"), s("5/3/1985"));
    document->setText(s("DATE"), s("12/03/2026"));
    document->setText(s("DATE_ACTE"), s("1/12/2026"));
    document->setText(s("DDG"), s("01/02/2026"));
    document->setText(s("oriente"), s("orienté par le Dr Durand"));
    document->setHidden(s("oriente"), false);
    document->setHidden(s("ADRESSE"), true);
    // As the layout file changes a font: from the field's own.
    QFont font = document->field(s("MATRICULE"))->font;
    font.setFamily(s("Verdana"));
    font.setPointSize(9);
    font.setItalic(true);
    document->setFont(s("MATRICULE"), font);
    document->setRect(s("NOM"), QRect(150, 60, 300, 30));
    // A long text fitted to its box, a number one digit a cell.
    document->setFitted(s("NOM"), true);
    // Four pairs for thirteen digits, their first numbers 15, 23 and 15 apart, so neither an even
    // step nor one cell a digit can be taken for granted.
    document->setCombCells(s("MATRICULE"), {{2, 16}, {17, 16}, {40, 16}, {55, 16}});
    // A copy is changed and only setStamp() puts it into the document.
    StampState stamp = document->stamp();
    stamp.text = s("DUPLICATA");
    // More than a full turn, the same direction as 30. The angle is part of the stamp's line, so
    // both pages must give it the same number.
    stamp.angle = 390;
    stamp.colour = Qt::red;
    stamp.visible = true;
    stamp.rect.moveTopLeft(QPoint(200, 330));
    document->setStamp(stamp);
    Presentation presentation = document->presentation();
    presentation.panel = panel;
    document->setPresentation(presentation);
    // The picture is set on the window's panel only; the document's page gets it as an argument
    // further down.
    QImage picture(40, 60, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    window->imagePanel()->image()->setPicture(picture);
    // isHidden() tells a widget's own hidden state; isVisible() would be false for every widget of
    // a window not yet shown.
    if (shown) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    } else if (!sheet->oriente()->isHidden()) {
        // As a page run settles the label the window would settle when shown.
        sheet->oriente()->setVisible(!sheet->edit(s("MEDECIN"))->isHidden());
    }

    QWidget *client = window->clientContent();
    // The print look must be on while the page is captured, so apply() and restore() enclose
    // capture(). The form picture is added after that, and in proof rows only.
    PrintLook look(sheet);
    look.apply();
    SheetPage page = SheetPage::capture(*sheet, client);
    look.restore();
    if (proof)
        page.addFormImage(window->imagePanel()->image(), client);
    const PageContent built = PageContentFromDocument(*document, proof ? picture : QImage());

    const QStringList fromWindow = words(page.content());
    const QStringList fromDocument = words(built);
    // Guards against two empty pages, which would agree.
    QVERIFY(fromWindow.size() >= 10);
    // Lines are compared before the counts, so a missing line is reported as the first text that
    // differs and not just as two numbers.
    for (qsizetype i = 0; i < qMin(fromWindow.size(), fromDocument.size()); ++i)
        QCOMPARE(fromDocument.at(i), fromWindow.at(i));
    QCOMPARE(fromDocument.size(), fromWindow.size());
    QCOMPARE(built.formPicture, page.content().formPicture);
}

void TestDocumentPage::dateShowsAsItsEditorShowsIt_data()
{
    QTest::addColumn<QString>("text");
    // No expected values here, as the editor itself is the reference. The texts cover missing
    // zeros, parts left out, letters, a digit too many, blanks around the date and a day that does
    // not exist, 31/02/2020.
    for (const char *text :
         {"12/03/2026", "5/3/2020", "", "abc", "2020", "1/2", "12/3", "/5", "1//2", "99/99/9999",
          "1a2b3", "12/03/20261", " 7/8/1990 ", "31/02/2020", "12/034/2020"})
        QTest::newRow(text) << s(text);
}

void TestDocumentPage::dateShowsAsItsEditorShowsIt()
{
    QFETCH(QString, text);
    DateEdit editor;
    editor.setText(text);
    QCOMPARE(DateFieldDisplay(text), editor.text());
}

// Makes the QApplication that the widgets need. The moc file is included because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestDocumentPage)
#include "tst_documentpage.moc"
