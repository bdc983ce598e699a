// A field printed one character a cell of the comb box it lies on, turned on and off from
// the field's pop-up menu of the real window, the cells from the boxes found in the picture.
#include "app/formimage/formimagecommands.h"
#include "app/mainwindow.h"
#include "app/placement/detectedboxes.h"
#include "app/placement/formboxplacement.h"
#include "app/print/combsetting.h"
#include "app/print/pdfexport.h"
#include "app/print/printwarnings.h"
#include "app/print/sheetpage.h"
#include "document/sheetdocument.h"
#include "pdftools.h"
#include "programfixture.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The social-security number's comb as the paper form groups it: 1 3 2 2 2 3 3, then the
// key's 2, each group a row of adjacent frames 15 pixels wide, groups 6 apart, within
// MATRICULE's place (the picture is the panel's size: one pixel is one panel pixel).
QList<QRect> drawNumberComb(QPainter &painter)
{
    QList<QRect> cells;
    int left = 186;
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (int group : {1, 3, 2, 2, 2, 3, 3, 2}) {
        for (int i = 0; i < group; ++i) {
            const QRect cell(left, 111, 15, 24);
            painter.drawRect(cell);
            cells.append(cell);
            left += 15;
        }
        left += 6;
    }
    return cells;
}

// The entry of the field's pop-up menu, the menu opened as a right click opens it.
QAction *menuEntry(SheetEdit *edit)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return nullptr;
    QAction *entry = menu->findChild<QAction *>(s("mnu_CASES"));
    if (!entry)
        menu->close();
    return entry;
}

bool choose(SheetEdit *edit)
{
    QAction *entry = menuEntry(edit);
    if (!entry)
        return false;
    QMenu *menu = qobject_cast<QMenu *>(entry->parent());
    entry->trigger();
    menu->close();
    return true;
}

} // namespace

class TestCombSetting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldOnACombPrintsOneCharacterACell();
};

void TestCombSetting::fieldOnACombPrintsOneCharacterACell()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    const QSize panel = f.window()->imagePanel()->size();
    QImage picture(panel, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QList<QRect> cells;
    {
        QPainter painter(&picture);
        cells = drawNumberComb(painter);
    }
    const QString path = f.home.path() + s("/peigne.png");
    QVERIFY(picture.save(path));
    DetectedBoxes *boxes = f.window()->findChild<FormBoxPlacement *>()->boxes();
    f.window()->imageCommands()->changeImage(path);
    QVERIFY(QTest::qWaitFor([boxes] { return boxes->isReady(); }, 10000));

    SheetEdit *matricule = f.edit("MATRICULE");
    SheetDocument *doc = f.sheet()->document();
    QAction *entry = menuEntry(matricule);
    QVERIFY(entry);
    QCOMPARE(entry->text(), CombSetting::caption());
    QVERIFY(entry->isCheckable() && !entry->isChecked());
    qobject_cast<QMenu *>(entry->parent())->close();
    // The new picture's models folder is announced; nothing more.
    const qsizetype told = f.dialogs->messages().size();
    QVERIFY(choose(matricule));
    QVERIFY2(f.dialogs->messages().size() == told, qPrintable(f.dialogs->messages().join(u'|')));

    // The cells found are the ones drawn, from the field's left, the groups kept apart.
    const CombCells kept = doc->field(s("MATRICULE"))->combCells;
    QVERIFY2(kept.size() == cells.size(), qPrintable(FormatCombCells(kept)));
    const int fieldLeft = matricule->geometry().left();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const qreal centre = kept[i].centre2() / 2.0 + fieldLeft;
        QVERIFY2(qAbs(centre - (cells[i].center().x() + 0.5)) <= 1.0,
                 qPrintable(QStringLiteral("cell %1: %2").arg(i).arg(centre)));
    }
    QCOMPARE(matricule->combCells(), kept);
    QVERIFY(menuEntry(matricule)->isChecked());
    QApplication::activePopupWidget()->close();

    // On the PDF each digit stands in the middle of its cell; typed in its groups.
    matricule->setText(s("1 850 27 51 23 456 789 12"));
    QVERIFY(!matricule->textOverflows());
    const QString pdf = f.home.path() + s("/feuille.pdf");
    QCOMPARE(
        ExportSheetPdf(pdf, *f.window()->printCommand(), *f.sheet(), f.window()->windowTitle()), 0);
    const PdfText page = ReadPdfText(pdf);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    const QPoint origin =
        f.window()->imagePanel()->mapTo(f.window()->clientArea()->widget(), QPoint(0, 0));
    const QString digits = s("185027512345678912");
    // pdftotext joins the digits of a group into a word: the word lies across its group's
    // cells, from the first to the last.
    int first = 0;
    for (const QString &group : s("1 850 27 51 23 456 789 12").split(u' ')) {
        const QRectF span =
            QRectF(QRect(cells[first].topLeft(), cells[first + group.size() - 1].bottomRight())
                       .translated(origin)
                       .adjusted(0, 0, 1, 1));
        const QList<PdfWord> found = page.find(group);
        const PdfWord *in = nullptr;
        for (const PdfWord &w : found) {
            if (span.contains(w.box.center() * (96.0 / 72.0)))
                in = &w;
        }
        QVERIFY2(in, qPrintable(group));
        const QRectF word(in->box.topLeft() * (96.0 / 72.0), in->box.size() * (96.0 / 72.0));
        QVERIFY2(span.contains(word), qPrintable(group));
        first += int(group.size());
    }
    // Each digit's ink stands in the middle of its cell.
    constexpr int kScale = 4;
    const QImage ink = RenderPdfPage(pdf, 96 * kScale);
    QVERIFY(!ink.isNull());
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QRect cell = cells[i].translated(origin);
        const QRect region(cell.topLeft() * kScale, cell.size() * kScale);
        const QPointF centre = InkCentre(ink, region.adjusted(2 * kScale, 0, -2 * kScale, 0));
        QVERIFY2(!centre.isNull(), qPrintable(QStringLiteral("no ink in cell %1").arg(i)));
        const qreal middle = (cell.left() + cell.width() / 2.0) * kScale;
        QVERIFY2(qAbs(centre.x() - middle) <= 1.5 * kScale,
                 qPrintable(QStringLiteral("digit %1 (%2): ink at %3, cell's middle %4")
                                .arg(i)
                                .arg(digits[i])
                                .arg(centre.x() / kScale)
                                .arg(middle / kScale)));
    }

    // One digit more than cells: outlined on screen, and told before printing.
    matricule->setText(digits + s("3"));
    QVERIFY(matricule->textOverflows());
    const SheetPage sheetPage = SheetPage::capture(*f.sheet(), f.window()->clientArea()->widget());
    const PrintWarnings warnings =
        FindPrintWarnings(sheetPage, nullptr, QSizeF(10000, 10000), PagePlacement());
    QCOMPARE(warnings.cut.size(), 1);
    QVERIFY2(warnings.cut.first().contains(digits), qPrintable(warnings.cut.first()));

    // Off again: the field prints on one line.
    QVERIFY(choose(matricule));
    QVERIFY(doc->field(s("MATRICULE"))->combCells.isEmpty());
    QVERIFY(matricule->combCells().isEmpty());

    // A field on no comb box is told so and stays as it was.
    QVERIFY(choose(f.edit("NOM")));
    QCOMPARE(f.dialogs->messages().size(), told + 1);
    QVERIFY2(f.dialogs->messages().last().startsWith(s("Aucune case")),
             qPrintable(f.dialogs->messages().last()));
    QVERIFY(doc->field(s("NOM"))->combCells.isEmpty());
}

QTEST_MAIN(TestCombSetting)
#include "tst_combsetting.moc"
