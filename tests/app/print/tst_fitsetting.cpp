// A text too long for its field fitted, on screen as on paper, once the field's pop-up menu
// says so; told before printing.
#include "app/mainwindow.h"
#include "app/print/fitsetting.h"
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
#include <QMenu>
#include <QScrollArea>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Leaves the menu open, so the caller must close it before asking again. This relies on the field
// opening its menu without blocking: sendEvent() has to return while the popup is up. Gives null
// when no menu opened or the entry is not in it.
QAction *menuEntry(SheetEdit *edit)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    return menu ? menu->findChild<QAction *>(s("mnu_AJUSTE")) : nullptr;
}

// Each call flips the setting, as trigger() toggles a checkable entry: the test calls it once to
// fit the text and once more to undo that. Triggering from code does not close the popup, hence
// the close().
bool choose(SheetEdit *edit)
{
    QAction *entry = menuEntry(edit);
    if (!entry)
        return false;
    entry->trigger();
    QApplication::activePopupWidget()->close();
    return true;
}

// The columns, from the left, where the field shows dark pixels inside its text box.
QPair<int, int> inkColumns(SheetEdit *edit)
{
    // Field coordinates are used directly as image coordinates, which holds at a device pixel
    // ratio of 1.
    const QImage image = edit->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    const QRect area = edit->textArea();
    int left = -1;
    int right = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            // Darker than mid-grey counts as ink, so the faint edges of smoothed letters do not.
            // One such pixel is enough for a column; with none at all the result stays -1, -1.
            if (qGray(image.pixel(x, y)) < 128) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    }
    return {left, right};
}

} // namespace

class TestFitSetting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void longTextFittedOnScreenAndPaper();
};

// One walk in which each step starts from the state the last one left, so the order matters: too
// long, fitted, captured, told, too long even when fitted, and off again.
void TestFitSetting::longTextFittedOnScreenAndPaper()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    SheetEdit *adresse = f.edit("ADRESSE");
    SheetEdit *nom = f.edit("NOM");
    SheetDocument *doc = f.sheet()->document();
    nom->setFocus();
    const QString address = s("12 AVENUE DU GÉNÉRAL DE GAULLE BÂT C");
    adresse->setText(address);
    QVERIFY(adresse->textOverflows());

    // The first opening only looks at the entry; choose() then opens the menu afresh.
    QAction *entry = menuEntry(adresse);
    QVERIFY(entry);
    QCOMPARE(entry->text(), FitSetting::caption());
    QVERIFY(entry->isCheckable() && !entry->isChecked());
    QApplication::activePopupWidget()->close();
    QVERIFY(choose(adresse));
    QVERIFY(doc->field(s("ADRESSE"))->fitted);
    QVERIFY(adresse->fitted());
    // Focus is moved off ADRESSE before it is measured, since a text cursor would count as ink.
    nom->setFocus();
    QVERIFY(!adresse->textOverflows());

    // The screen shows the text where the paper gets it: condensed, within the field. The
    // fields frameless, the text box on screen is the one printed.
    f.command("mnu_Border")->trigger();
    QVERIFY(!adresse->hasBorder());
    const SheetPage page = SheetPage::capture(*f.sheet(), f.window()->clientArea()->widget());
    const PageText *text = nullptr;
    for (const PageText &t : page.content().texts) {
        if (t.field == s("ADRESSE"))
            text = &t;
    }
    QVERIFY(text && text->fitted);
    QVERIFY(text->font.stretch() < 100);
    const QPair<int, int> ink = inkColumns(adresse);
    QVERIFY(ink.first >= 0);
    const PageRenderer::Line laid = PageRenderer::layOut(*text);
    // The line is laid out in the client's coordinates and the ink measured in the field's, so the
    // field's left edge is subtracted: with the field at 120 and the baseline at 124, ink is
    // expected at column 4, give or take 2.
    const int origin = adresse->mapTo(f.window()->clientArea()->widget(), QPoint(0, 0)).x();
    QVERIFY2(qAbs(ink.first - (laid.baseline.x() - origin)) <= 2,
             qPrintable(QStringLiteral("%1 %2").arg(ink.first).arg(laid.baseline.x() - origin)));
    // The last dark column lies inside the text, while start plus width lies just past it, hence
    // the + 1: a text from 4, 200 wide, ends at 204 with its last column at 203.
    QVERIFY2(
        qAbs(ink.second + 1 - (laid.baseline.x() + laid.width - origin)) <= 2,
        qPrintable(
            QStringLiteral("%1 %2").arg(ink.second).arg(laid.baseline.x() + laid.width - origin)));
    // Ink in the area's last column would mean a text cut at the edge.
    QVERIFY(ink.second < adresse->textArea().right());

    // Before printing, the fitted text is named; one still too long is named as cut.
    PrintWarnings warnings =
        FindPrintWarnings(page, nullptr, QSizeF(10000, 10000), PagePlacement());
    // A fitted text is told without counting as a warning: isEmpty() holds though `fitted` has an
    // entry.
    QVERIFY(warnings.isEmpty());
    QCOMPARE(warnings.fitted.size(), 1);
    QVERIFY2(warnings.fitted.first().contains(address.left(30)),
             qPrintable(warnings.fitted.first()));
    QVERIFY(warnings.text(s("SorelanePDF")).contains(s("Texte resserré ou réduit")));
    // 108 characters instead of 36: too long even when fitted, so the text moves from `fitted` to
    // `cut`.
    adresse->setText(address + address + address);
    QVERIFY(adresse->textOverflows());
    warnings = FindPrintWarnings(SheetPage::capture(*f.sheet(), f.window()->clientArea()->widget()),
                                 nullptr, QSizeF(10000, 10000), PagePlacement());
    QCOMPARE(warnings.cut.size(), 1);
    QVERIFY(warnings.fitted.isEmpty());

    // Off again: as before, cut and outlined.
    QVERIFY(choose(adresse));
    nom->setFocus();
    QVERIFY(!adresse->fitted());
    // The same text as at the start, so only the setting can make the difference.
    adresse->setText(address);
    QVERIFY(adresse->textOverflows());
}

QTEST_MAIN(TestFitSetting)
#include "tst_fitsetting.moc"
