/*
 * Runs the real program with scripted dialogs, prints its sheet to PDF files and checks the result
 * against the window. Each test builds its own Fixture, sets fields or window state, then triggers
 * a print, preview or proof command. The PDF is read back as words with boxes in points, or
 * rendered at 96 dpi so that paper pixels and client-area pixels share coordinates. Other tests
 * compare the state of the screen before and after. Reference positions have to be measured in the
 * look of the paper, frames off, because a frame changes where a field's text starts.
 */
#include "app/commands.h"
#include "app/mainwindow.h"
#include "app/print/printlook.h"
#include "app/print/sheetpage.h"
#include "app/program.h"
#include "core/appinfo.h"
#include "core/ini.h"
#include "document/printablefont.h"
#include "pdftools.h"
#include "scripteddialogs.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"
#include "testhome.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Converts client-area pixels at 96 dpi to PDF points at 72 per inch: a field at pixel 300 is
// expected at 300 * 0.75 = 225 points.
constexpr qreal kPointsPerPixel = 72.0 / 96.0;

// The print dialog as the user answers it: OK or Cancel, and on OK the printer set up as
// chosen there (here a PDF file, as the dialog's "print to file" does).
class PrintingDialogs : public ScriptedDialogs
{
public:
    // Stays set after a print until a test replaces it, so it must not refer to locals that are
    // gone by the next print.
    std::function<void(QPrinter &)> setUpPrinter;

    bool printDialog(QPrinter &printer) override
    {
        // The base class takes the scripted answer and records the dialog first. The printer is
        // touched only on OK, which lets a test prove a cancel by a callback that did not run.
        const bool ok = ScriptedDialogs::printDialog(printer);
        if (ok && setUpPrinter)
            setUpPrinter(printer);
        return ok;
    }
};

// Stands for the choices made in the dialog. The margins are in millimetres, and callers may pass
// non-zero ones to check that the page does not move.
void choosePdf(QPrinter &printer, const QString &path, const QMarginsF &margins)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageMargins(margins, QPageLayout::Millimeter);
}

// A whole program in a home of its own. Members are destroyed in reverse order, so the program
// goes before the home it runs in; keep home declared first.
struct Fixture
{
    TestHome home;
    // Borrowed: the Program receives the owning pointer in the constructor, so this one may be
    // used only while program lives.
    PrintingDialogs *dialogs = nullptr;
    std::unique_ptr<Program> program;

    Fixture()
    {
        auto scripted = std::make_unique<PrintingDialogs>();
        dialogs = scripted.get();
        program = std::make_unique<Program>(std::move(scripted));
        // Drops what was recorded while the program started, so that the tests count dialogs from
        // here on.
        dialogs->clear();
    }
    MainWindow *window() const { return program->mainWindow(); }
    Sheet *sheet() const { return window()->sheet(); }
    QWidget *client() const { return window()->clientArea()->widget(); }
    QAction *command(const char *name) const { return window()->commands()->get(s(name)); }
    DateEdit *date(const char *name) const { return sheet()->dateEdit(s(name)); }

    // "&Imprimer", answered with OK and a PDF file of that name.
    QString print(const QString &name = s("sheet.pdf"), const QMarginsF &margins = {})
    {
        // The path is returned whether or not the file could be written; the failure test relies
        // on that to name the file in the expected message.
        const QString path = home.file(name);
        // The answer is appended, not assigned, so an answer already queued by a test would be
        // used before it. The choice answers on the next line are replaced instead.
        dialogs->printAnswers.append(true);
        dialogs->choiceAnswers = {0}; // "Imprimer quand même", should anything be told
        // Path and margins are captured by value because the callback stays in the dialogs object
        // after this method returns.
        dialogs->setUpPrinter = [path, margins](QPrinter &printer) {
            choosePdf(printer, path, margins);
        };
        command("btn_IMPRIMER")->trigger();
        return path;
    }
};

// Gives every field a text of its own, out of reach of the tick rules: a word for a text
// field, a letter for a narrow tick field, a date for a date editor.
QHash<QWidget *, QString> fillSheet(Sheet *sheet)
{
    // Maps each field to its text. The texts differ from one another, so a word found on the page
    // points back to one field.
    QHash<QWidget *, QString> texts;
    int word = 0;
    char letter = 'A';
    for (SheetEdit *edit : sheet->edits()) {
        // Words count up as W01, W02 and so on to W10 and beyond, padded to two digits. Tick
        // fields get A, B, C in the order edits() lists them.
        const QString text = edit->isTickField()
                                 ? QString(QLatin1Char(letter++))
                                 : QStringLiteral("W%1").arg(++word, 2, 10, QLatin1Char('0'));
        // With the field's signals blocked, no rule connected to its changes can rewrite this text
        // or another field's while the sheet is being filled.
        const QSignalBlocker quiet(edit);
        edit->setText(text);
        texts.insert(edit, text);
    }
    int n = 0;
    for (DateEdit *date : sheet->dateEdits()) {
        ++n;
        // The first arg replaces both places marked %1, so the first date is 11/01/2011 and the
        // second 12/02/2012. The fixed 0 before the month keeps it at two digits for up to nine
        // date editors.
        const QString text = QStringLiteral("%1/0%2/20%1").arg(10 + n).arg(n);
        const QSignalBlocker quiet(date);
        date->setText(text);
        texts.insert(date, text);
    }
    return texts;
}

// The look the fields have on paper, for reading where their texts start.
void takeFramesOff(Sheet *sheet)
{
    for (SheetEdit *edit : sheet->edits()) {
        edit->setBorder(false);
        edit->setThreeD(false);
    }
    for (DateEdit *date : sheet->dateEdits()) {
        date->setFrameVisible(false);
        date->setButtonVisible(false);
    }
}

// Where the window starts a field's text, in client-area pixels: QLineEdit keeps 2 pixels
// between its text area and the text.
QPoint textOrigin(QWidget *field, const QWidget *client)
{
    // The field has to be a SheetEdit or a DateEdit, as the second cast is not checked. Only the
    // first needs the 2 pixels added; textRect() is used as it is. Both results depend on the
    // frame, hence takeFramesOff() first.
    if (auto *edit = qobject_cast<SheetEdit *>(field))
        return edit->mapTo(client, edit->textArea().topLeft() + QPoint(2, 0));
    auto *date = qobject_cast<DateEdit *>(field);
    return date->mapTo(client, date->textRect().topLeft());
}

// Tells whether a field's text is expected in the PDF. DDG follows the maternity box, which must
// hold exactly X, and its own visibility does not count.
bool printsOnPaper(QWidget *field, const Sheet *sheet, const QWidget *client)
{
    if (field->objectName() == QLatin1String("DDG"))
        return sheet->edit(s("COCHE_MATERNITE"))->text() == QLatin1String("X");
    // isVisibleTo() asks whether the field would show if the client area did, so the answer holds
    // even in tests that never show the window.
    return field->isVisibleTo(client);
}

// What printing may change on screen.
struct ScreenState
{
    // The values stand in a fixed order without names. Two states compare sensibly only when taken
    // from the same fixture with no field added in between.
    QList<QVariant> values;
    bool operator==(const ScreenState &other) const { return values == other.values; }
};

ScreenState screenState(const Fixture &f)
{
    ScreenState state;
    for (SheetEdit *edit : f.sheet()->edits())
        state.values << edit->hasBorder() << edit->threeD() << edit->isHidden();
    for (DateEdit *date : f.sheet()->dateEdits())
        state.values << date->isFrameVisible() << date->isButtonVisible() << date->isHidden();
    for (const char *list : {"LISTE_VILLES", "Liste_CPAMS"})
        state.values << f.sheet()->list(s(list))->isHidden();
    // Besides the fields and lists, the form image, the window's place and the focused widget are
    // recorded, so that a shifted window or a lost focus also counts as a change.
    state.values << f.window()->imagePanel()->image()->isHidden() << f.window()->geometry()
                 << QVariant::fromValue<QObject *>(f.window()->focusWidget());
    return state;
}

// Gives a page as one string, a line per word with its box to a hundredth of a point. Comparing
// two such strings checks words, order and places at once, and a failure shows the text that
// differs.
QString wordsAsText(const PdfText &text)
{
    QStringList lines;
    for (const PdfWord &w : text.words) {
        lines << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(w.text)
                     .arg(w.box.left(), 0, 'f', 2)
                     .arg(w.box.top(), 0, 'f', 2)
                     .arg(w.box.right(), 0, 'f', 2)
                     .arg(w.box.bottom(), 0, 'f', 2);
    }
    return lines.join(QLatin1Char('\n'));
}

// Clicks the preview's own print button. A print dialog of Qt's own that it opens, past the
// program's dialogs, is closed and counted.
int clickPreviewPrint(QPrintPreviewDialog *preview)
{
    // The button has no name to look up here, so it is found by its caption, passed through the
    // same translation as Qt's own dialog to match in any language.
    const QString caption = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    QToolButton *button = nullptr;
    for (QToolButton *b : preview->findChildren<QToolButton *>()) {
        if (b->defaultAction() && b->defaultAction()->text() == caption)
            button = b;
    }
    // -1 keeps a missing button apart from 0, which means that the click opened no print dialog of
    // Qt's own.
    if (!button)
        return -1;
    int bypassing = 0;
    QTimer closer;
    // A modal dialog runs its own event loop inside the click below, so nothing after the click
    // would run until it closes. The timer still fires in that loop, rejects the dialog and counts
    // it.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            ++bypassing;
            dialog->reject();
        }
    });
    // Has to start before the click: once a modal dialog is open, this function cannot go on to
    // start it.
    closer.start(20);
    QTest::mouseClick(button, Qt::LeftButton);
    return bypassing;
}

} // namespace

// Each test slot with a partner ending in _data runs once per row of that table. No state is kept
// in the class: every test makes a Fixture of its own.
class TestPrinting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandsOpenThePrintDialog_data();
    void commandsOpenThePrintDialog();
    void previewEntryFollowsPrint();
    void textsLandWhereTheWindowShowsThem_data();
    void textsLandWhereTheWindowShowsThem();
    void pageLooksLikeTheWindowWithoutFormAndFrames();
    void ddgFollowsTheMaternityTickAlone_data();
    void ddgFollowsTheMaternityTickAlone();
    void hiddenNameIsNotPrinted();
    void labelsPrintWhenTheyShow_data();
    void labelsPrintWhenTheyShow();
    void fieldBeyondThePanelEdgeIsCut();
    void hugeValuePrintsWhatFitsItsBox();
    void printingTwiceGivesTheSamePage();
    void screenAfterPrinting_data();
    void screenAfterPrinting();
    void windowPlaceAfterPrinting_data();
    void windowPlaceAfterPrinting();
    void damagedWindowPlaceStillRestores();
    void cancelChangesNothing();
    void failedPrintRestoresOnlyPartly();
    void previewShowsThePrintedPage();
    void previewPrintsLikeThePrintCommand_data();
    void previewPrintsLikeThePrintCommand();
    void pageTakenFromATariffFieldHasItsTotal_data();
    void pageTakenFromATariffFieldHasItsTotal();
    void fieldsShowTheirStartAfterAStart();
    void longTextEndsOnPaperWhereItEndsOnScreen();
};

void TestPrinting::commandsOpenThePrintDialog_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("menu") << s("Imprimer1");
    QTest::newRow("tool bar") << s("capBTN_PRINT");
    // An empty name stands for the keyboard: the test then sends the key press instead of
    // triggering a command.
    QTest::newRow("Ctrl+P") << QString();
}

void TestPrinting::commandsOpenThePrintDialog()
{
    QFETCH(QString, how);
    Fixture f;
    f.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));
    // The shortcut row needs an active window, since Qt matches a window's shortcuts only while
    // that window is active.
    f.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    f.dialogs->clear();
    // Cancel is enough here: the test asks only whether the dialog opens, and no file is to be
    // made.
    f.dialogs->printAnswers = {false};
    if (how.isEmpty())
        QTest::keyClick(f.window(), Qt::Key_P, Qt::ControlModifier);
    else
        f.window()->commands()->get(how)->trigger();
    QCOMPARE(f.dialogs->shown.size(), 1);
    QCOMPARE(f.dialogs->shown.first().kind, s("print"));
}

void TestPrinting::previewEntryFollowsPrint()
{
    Fixture f;
    QStringList entries;
    for (QAction *a : f.window()->menuBar()->actions().first()->menu()->actions())
        entries.append(a->objectName());
    const qsizetype print = entries.indexOf(s("Imprimer1"));
    // indexOf() gives -1 for a missing entry, and then print + 1 would quietly look at the first
    // entry. If Print were the last entry, value() would return an empty string and the comparison
    // would fail without a crash.
    QVERIFY(print >= 0);
    QCOMPARE(entries.value(print + 1), s("Apercuavantimpression1"));
    QAction *preview = f.command("Apercuavantimpression1");
    QCOMPARE(preview->text(), s("Aperçu avant impression"));
    QVERIFY(preview->isEnabled());
}

void TestPrinting::textsLandWhereTheWindowShowsThem_data()
{
    QTest::addColumn<QPoint>("panelPlace");
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<QMarginsF>("margins"); // millimetres, set in the dialog

    QTest::newRow("design place") << QPoint(0, -10) << false << QMarginsF();
    QTest::newRow("calibrated and scrolled") << QPoint(25, 14) << true << QMarginsF();
    // Margins left in the print dialog never move the page: a PDF file has none.
    QTest::newRow("margins set in the dialog")
        << QPoint(0, -10) << false << QMarginsF(10, 15, 8, 12);
}

void TestPrinting::textsLandWhereTheWindowShowsThem()
{
    QFETCH(QPoint, panelPlace);
    QFETCH(bool, scrolled);
    QFETCH(QMarginsF, margins);
    Fixture f;
    // The created field is later looked up as NOUVEAU_1, so a field added at run time is checked
    // along with those of the design.
    f.window()->Create_CompoEdit(1, s("NOUVEAU"), QString(), 300, 400, 120);
    f.sheet()->edit(s("MEDECIN"))->show();
    // The five fields compared with each other share one font, as "&Police" gives them.
    f.date("DATE")->setFont(f.sheet()->edit(s("NOM"))->font());
    const QHash<QWidget *, QString> texts = fillSheet(f.sheet());
    f.window()->imagePanel()->move(panelPlace);
    f.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));
    if (scrolled) {
        QScrollBar *bar = f.window()->clientArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        // Makes sure that the scrolled row really scrolls; with nothing to scroll it would repeat
        // an unscrolled case and still pass.
        QVERIFY(bar->value() > 0);
    }
    // Done before the origins are measured, because the paper shows the fields without frames and
    // their text areas move when the frame goes.
    takeFramesOff(f.sheet());
    QImage blank(16, 16, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // With a white picture in place of the form, the ink found in a field's rectangle is the
    // field's own text.
    f.window()->imagePanel()->image()->setPicture(blank);
    QHash<QWidget *, QPoint> origins;
    // Measured after the panel is moved and the view scrolled, and before printing, which may
    // change the window.
    for (auto it = texts.begin(); it != texts.end(); ++it)
        origins.insert(it.key(), textOrigin(it.key(), f.client()));
    // The baselines as the window draws them: none of the texts goes below its baseline.
    const QImage window = f.client()->grab().toImage();

    const PdfText page = ReadPdfText(f.print(s("sheet.pdf"), margins));
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    // "W10" is wider than the narrow act boxes: that is told, and printing goes on.
    for (const ScriptedDialogs::Shown &shown : f.dialogs->shown)
        QVERIFY2(shown.kind == s("print") || shown.kind == s("choose"), qPrintable(shown.text));
    QCOMPARE(page.pageCount, 1);
    const QPointF origin(0, 0);

    for (auto it = texts.begin(); it != texts.end(); ++it) {
        const QString name = it.key()->objectName();
        const QList<PdfWord> found = page.find(it.value());
        if (!printsOnPaper(it.key(), f.sheet(), f.client())) {
            // A field that does not print must leave no trace of its text, so the absence is
            // checked too, not just skipped.
            QVERIFY2(found.isEmpty(), qPrintable(name));
            continue;
        }
        QVERIFY2(found.size() == 1, qPrintable(name));
        // Absolute check across the page. A text starting at pixel 200 is expected at 150 points,
        // and the tolerance of 1 point is a third more than a pixel.
        const qreal expected = origin.x() + origins.value(it.key()).x() * kPointsPerPixel;
        QVERIFY2(qAbs(found.first().box.left() - expected) <= 1.0,
                 qPrintable(QStringLiteral("%1 at %2 pt, expected %3 pt")
                                .arg(name)
                                .arg(found.first().box.left())
                                .arg(expected)));
    }

    // The places of these fields relative to each other, across and down.
    const QList<QWidget *> compared = {f.sheet()->edit(s("NOM")), f.sheet()->edit(s("MATRICULE")),
                                       f.date("DATE"), f.sheet()->edit(s("TARIF_1")),
                                       f.sheet()->edit(s("NOUVEAU_1"))};
    // bottom() of a QRect is the last row inside it, so the baseline is one below: ink down to row
    // 219 gives 220.
    auto windowBaseline = [&](QWidget *field) {
        const QRect region(field->mapTo(f.client(), QPoint(0, 0)), field->size());
        return InkBox(window, region).bottom() + 1;
    };
    for (int i = 1; i < compared.size(); ++i) {
        QWidget *a = compared.first();
        QWidget *b = compared.at(i);
        // Both words are looked up by the unique text of their field; the boxes are in points and
        // the window distances are converted to match. Fields 200 pixels apart should be 150
        // points apart on paper.
        const PdfWord wa = page.find(texts.value(a)).value(0);
        const PdfWord wb = page.find(texts.value(b)).value(0);
        const qreal across = (origins.value(b).x() - origins.value(a).x()) * kPointsPerPixel;
        const qreal down = (windowBaseline(b) - windowBaseline(a)) * kPointsPerPixel;
        QVERIFY2(qAbs((wb.box.left() - wa.box.left()) - across) <= 1.0,
                 qPrintable(b->objectName()));
        // Compares box tops on paper with baselines in the window, which works only through the
        // shared font set above.
        QVERIFY2(qAbs((wb.box.top() - wa.box.top()) - down) <= 1.0, qPrintable(b->objectName()));
    }
}

void TestPrinting::pageLooksLikeTheWindowWithoutFormAndFrames()
{
    Fixture f;
    f.window()->Create_CompoEdit(1, s("NOUVEAU"), s("Texte libre"), 300, 400, 160);
    f.sheet()->edit(s("NOM"))->setText(s("DURAND ÉLISE"));
    f.sheet()->edit(s("TARIF_1"))->setText(s("25,00"));
    f.sheet()->note()->setText(s("DUPLICATA"));
    f.sheet()->note()->setAngle(30);
    // An open list lies over the sheet on screen, so the page shows whether printing leaves it
    // out.
    f.sheet()->list(s("LISTE_VILLES"))->show();
    f.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));

    const QString pdf = f.print();
    // The form is a picture, so a page without images carries no form.
    QCOMPARE(CountPdfImages(pdf), 0);
    // At 96 dpi one pixel of the rendered page is one pixel of the client area, and the same
    // rectangles serve both images.
    const QImage paper = RenderPdfPage(pdf, 96);
    QVERIFY(!paper.isNull());

    // The window as the paper should show it: the fields bare on a blank form, each text
    // shown from its start as in a field the user is not in.
    takeFramesOff(f.sheet());
    // A QLineEdit scrolls to keep its cursor in sight, so a long text with the cursor at its end
    // would show its tail. At 0 it shows its start.
    for (SheetEdit *edit : f.sheet()->edits())
        edit->setCursorPosition(0);
    for (DateEdit *date : f.sheet()->dateEdits())
        date->lineEdit()->setCursorPosition(0);
    f.sheet()->list(s("LISTE_VILLES"))->hide();
    // A finished print leaves DDG showing whatever the tick holds, so its visibility is set again
    // here by the rule the paper follows.
    f.date("DDG")->setVisible(f.sheet()->edit(s("COCHE_MATERNITE"))->text() == QLatin1String("X"));
    QImage blank(16, 16, QImage::Format_RGB32);
    blank.fill(Qt::white);
    f.window()->imagePanel()->image()->setPicture(blank);
    const QImage window = f.client()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);

    QList<QWidget *> shown = {f.sheet()->note(), f.sheet()->oriente()};
    for (SheetEdit *edit : f.sheet()->edits())
        shown.append(edit);
    for (DateEdit *date : f.sheet()->dateEdits())
        shown.append(date);
    QRegion fields;
    for (QWidget *widget : shown) {
        if (!widget->isVisibleTo(f.client()))
            continue;
        const QRect region = QRect(widget->mapTo(f.client(), QPoint(0, 0)), widget->size());
        // The rectangles are gathered while comparing, and the loop at the end uses them to decide
        // which ink on the page belongs to a field.
        fields += region;
        const QRect onScreen = InkBox(window, region);
        const QRect onPaper = InkBox(paper, region);
        const QString name = widget->objectName();
        // A text missing on one side alone fails here, before the edges of the two ink boxes are
        // compared.
        QCOMPARE(onPaper.isEmpty(), onScreen.isEmpty());
        QVERIFY2(qAbs(onPaper.left() - onScreen.left()) <= 1 &&
                     qAbs(onPaper.top() - onScreen.top()) <= 1 &&
                     qAbs(onPaper.bottom() - onScreen.bottom()) <= 1,
                 qPrintable(QStringLiteral("%1: paper %2,%3-%4 window %5,%6-%7")
                                .arg(name)
                                .arg(onPaper.left())
                                .arg(onPaper.top())
                                .arg(onPaper.bottom())
                                .arg(onScreen.left())
                                .arg(onScreen.top())
                                .arg(onScreen.bottom())));
        // The right edge is checked through the width, with more room because small differences
        // per letter add up: 2 pixels for short texts, a twentieth for long ones. Ink 200 pixels
        // wide may differ by 10, ink 30 wide by 2.
        QVERIFY2(qAbs(onPaper.width() - onScreen.width()) <= qMax(2, onScreen.width() / 20),
                 qPrintable(name));
    }
    // Nothing else: no form, no frame, no button, no list.
    for (int y = 0; y < paper.height(); ++y) {
        for (int x = 0; x < paper.width(); ++x) {
            // Only pixels darker than mid-grey count, so the pale edges of smoothed letters just
            // outside a field do not fail the test.
            if (qGray(paper.pixel(x, y)) < 128 && !fields.contains(QPoint(x, y)))
                QFAIL(qPrintable(QStringLiteral("ink at %1,%2 outside the fields").arg(x).arg(y)));
        }
    }
}

void TestPrinting::ddgFollowsTheMaternityTickAlone_data()
{
    QTest::addColumn<QString>("maternity");
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<bool>("printed");
    QTest::newRow("ticked") << s("X") << true << true;
    QTest::newRow("ticked, hidden on screen") << s("X") << false << true;
    QTest::newRow("empty, shown on screen") << QString() << true << false;
    // The rule compares the whole text: an X followed by a space is not a tick, though it looks
    // the same on screen.
    QTest::newRow("X and a space") << s("X ") << true << false;
}

void TestPrinting::ddgFollowsTheMaternityTickAlone()
{
    QFETCH(QString, maternity);
    QFETCH(bool, shownBefore);
    QFETCH(bool, printed);
    Fixture f;
    f.sheet()->edit(s("COCHE_MATERNITE"))->setText(maternity);
    f.date("DDG")->setText(s("14/02/2026"));
    // Set after the texts, so that a rule reacting to them cannot have the last word on whether
    // DDG shows before the print.
    f.date("DDG")->setVisible(shownBefore);
    const PdfText page = ReadPdfText(f.print());
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    QCOMPARE(page.find(s("14/02/2026")).size(), printed ? 1 : 0);
    // After a print the pregnancy date shows whatever the tick holds.
    QVERIFY(!f.date("DDG")->isHidden());
}

void TestPrinting::hiddenNameIsNotPrinted()
{
    Fixture f;
    f.sheet()->edit(s("NOM"))->setText(s("DURAND"));
    f.sheet()->edit(s("MATRICULE"))->setText(s("1850275123456"));
    f.sheet()->edit(s("NOM"))->setVisible(false); // "Masquer le &Nom"
    const PdfText page = ReadPdfText(f.print());
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    QVERIFY(page.find(s("DURAND")).isEmpty());
    // The other field still prints, which shows that NOM is missing because it is hidden and not
    // because the page is empty.
    QCOMPARE(page.find(s("1850275123456")).size(), 1);
    // Printing puts frames and some widgets back, but a name hidden by the user has to stay
    // hidden.
    QVERIFY(f.sheet()->edit(s("NOM"))->isHidden());
}

void TestPrinting::labelsPrintWhenTheyShow_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("shown") << true;
    QTest::newRow("hidden") << false;
}

void TestPrinting::labelsPrintWhenTheyShow()
{
    QFETCH(bool, shown);
    Fixture f;
    f.sheet()->note()->setText(s("DUPLICATA"));
    f.sheet()->note()->setVisible(shown);
    f.sheet()->oriente()->setVisible(shown);
    const PdfText page = ReadPdfText(f.print());
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    QCOMPARE(page.find(s("DUPLICATA")).size(), shown ? 1 : 0);
    // This label is given no text by the test; the word looked for is part of what it shows by
    // itself.
    QCOMPARE(page.find(s("orienté")).size(), shown ? 1 : 0);
}

void TestPrinting::fieldBeyondThePanelEdgeIsCut()
{
    Fixture f;
    ImagePanel *panel = f.window()->imagePanel();
    // The narrowed panel is what cuts the fields: at its design place it starts at pixel 0 across,
    // so its edge lies at pixel 600, or 450 points on the page.
    panel->resize(600, panel->height());
    SheetEdit *nom = f.sheet()->edit(s("NOM"));
    nom->setText(s("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"));
    f.sheet()->edit(s("COCHE_NP_COMP"))->setText(s("X")); // at 711: beyond the edge
    f.sheet()->edit(s("COCHE_NP_OBLIGAT"))->setText(s("X"));
    const QString pdf = f.print();
    const PdfText page = ReadPdfText(pdf);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    const QList<PdfWord> ticks = page.find(s("X"));
    for (const PdfWord &tick : ticks)
        QVERIFY(tick.box.left() < 600 * kPointsPerPixel);
    // The loop above passes when no tick is found at all. The box inside the panel has to print
    // its X for the check to mean anything.
    QVERIFY(!ticks.isEmpty());

    const QImage paper = RenderPdfPage(pdf, 96);
    // The strip spans the whole width of the paper, not just the field, so that ink running on
    // past the panel's edge would be found.
    const QRect row(0, nom->mapTo(f.client(), QPoint(0, 0)).y(), paper.width(), nom->height());
    const QRect ink = InkBox(paper, row);
    QVERIFY(!ink.isEmpty());
    // The Ms, some 150 pixels longer than the room left, run up to the panel's edge at 600
    // and stop there (give or take the rasteriser's rounding).
    QVERIFY2(ink.right() <= 600 && ink.right() >= 590, qPrintable(QString::number(ink.right())));
}

// A value of a megabyte pasted into a field: the page holds what its box shows, and no more
// (the whole value laid out took seconds and a gigabyte for 10 MB).
void TestPrinting::hugeValuePrintsWhatFitsItsBox()
{
    Fixture f;
    SheetEdit *nom = f.sheet()->edit(s("NOM"));
    nom->setText(s("DUPONT ") + QString(1 << 20, u'M'));
    // A QLineEdit cuts its text at 32767 characters unless told otherwise. This proves that the
    // field really holds the 7 characters of "DUPONT " plus 1,048,576 Ms, so the print is tested
    // with the full value.
    QCOMPARE(nom->text().size(), 7 + (1 << 20));
    const QString pdf = f.print();
    // The limit of 32,768 bytes holds for the whole file, with whatever fonts it embeds.
    QVERIFY(QFileInfo(pdf).size() < 32 * 1024);
    const PdfText page = ReadPdfText(pdf);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    QCOMPARE(page.find(s("DUPONT")).size(), 1);

    // The box is filled to its end, as by any text longer than it.
    const QImage paper = RenderPdfPage(pdf, 96);
    const QRect box(nom->mapTo(f.client(), QPoint(0, 0)), nom->size());
    // Searched across the full paper width, so that text running out of the box would move the
    // right edge of the ink and fail the check below.
    const QRect ink = InkBox(paper, QRect(0, box.y(), paper.width(), box.height()));
    // Both ends matter: ink stopping more than 8 pixels short means that too much text was
    // dropped, and ink more than a pixel past the box means that it was not cut.
    QVERIFY2(ink.right() >= box.right() - 8 && ink.right() <= box.right() + 1,
             qPrintable(QStringLiteral("%1 / %2").arg(ink.right()).arg(box.right())));
}

void TestPrinting::printingTwiceGivesTheSamePage()
{
    Fixture f;
    f.window()->Create_CompoEdit(1, s("NOUVEAU"), s("LIBRE"), 300, 400, 120);
    fillSheet(f.sheet());
    // With X in this box DDG prints both times, so the first print's effect on its visibility
    // cannot make the pages differ.
    f.sheet()->edit(s("COCHE_MATERNITE"))->setText(s("X"));
    const PdfText first = ReadPdfText(f.print(s("first.pdf")));
    const PdfText second = ReadPdfText(f.print(s("second.pdf")));
    QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    // Two nearly empty pages would also be equal; this makes sure there is something to compare.
    QVERIFY(first.words.size() > 30);
    QCOMPARE(wordsAsText(second), wordsAsText(first));
}

void TestPrinting::screenAfterPrinting_data()
{
    QTest::addColumn<bool>("border");
    QTest::addColumn<bool>("threeD");
    QTest::addColumn<bool>("textOnly");
    QTest::addColumn<QString>("maternity");
    QTest::newRow("framed, flat") << true << false << false << QString();
    QTest::newRow("frameless") << false << false << false << s("X");
    QTest::newRow("framed, 3D, text only") << true << true << true << QString();
    QTest::newRow("frameless, 3D, text only") << false << true << true << s("X");
}

void TestPrinting::screenAfterPrinting()
{
    QFETCH(bool, border);
    QFETCH(bool, threeD);
    QFETCH(bool, textOnly);
    QFETCH(QString, maternity);
    Fixture f;
    f.window()->Create_CompoEdit(1, s("NOUVEAU"), s("LIBRE"), 300, 400, 120);
    f.window()->commands()->setChecked(Command::mnu_Border, border);
    f.window()->commands()->setChecked(Command::mnu_3D, threeD);
    f.window()->commands()->setChecked(Command::mnu_CacheImage, textOnly);
    // The image is set by hand to agree with the text-only command, giving the state in which the
    // form is hidden before the print.
    f.window()->imagePanel()->image()->setVisible(!textOnly);
    f.sheet()->edit(s("COCHE_MATERNITE"))->setText(maternity);
    f.sheet()->list(s("LISTE_VILLES"))->show();
    QHash<DateEdit *, bool> dates3D;
    for (DateEdit *date : f.sheet()->dateEdits()) {
        // The date editors get the opposite of the menu's 3D setting, so a print that copied the
        // menu's value to them, as it holds for the edits, would show up.
        date->setThreeD(!threeD); // never touched by printing
        dates3D.insert(date, date->threeD());
    }

    f.print();
    QVERIFY(f.dialogs->messages().isEmpty());
    for (SheetEdit *edit : f.sheet()->edits()) {
        QCOMPARE(edit->hasBorder(), border);
        QCOMPARE(edit->threeD(), threeD);
    }
    for (DateEdit *date : f.sheet()->dateEdits()) {
        // After a print the date frames follow the border command, while the button always comes
        // back and each date editor shows.
        QCOMPARE(date->isFrameVisible(), border);
        QVERIFY(date->isButtonVisible());
        QVERIFY(!date->isHidden());
        QCOMPARE(date->threeD(), dates3D.value(date));
    }
    // The form shows again even when text only was chosen, though the command on the next line
    // keeps its tick. The two may therefore disagree after a print.
    QVERIFY(!f.window()->imagePanel()->image()->isHidden());
    QCOMPARE(f.window()->commands()->isChecked(Command::mnu_CacheImage), textOnly);
    QVERIFY(f.sheet()->list(s("LISTE_VILLES"))->isHidden());
    // The drop hint is gone for the rest of the run.
    QVERIFY(f.window()->imagePanel()->caption().isEmpty());
}

void TestPrinting::windowPlaceAfterPrinting_data()
{
    QTest::addColumn<int>("height");
    // Both heights differ from the 500 in the stored place, so taking the height from there would
    // be noticed in either row.
    QTest::newRow("shorter than the sheet") << 700;
    QTest::newRow("taller") << 1050;
}

void TestPrinting::windowPlaceAfterPrinting()
{
    QFETCH(int, height);
    Fixture f;
    // Written after the program has been built, so it is the print and not the start that applies
    // it. The parts are left, top, width and height: the window should go to 40,30 and become 700
    // wide, while the stored height of 500 is not used.
    Ini_WriteString(Exe_Name(false), s("Form1"), s("40:30:700:500"));
    f.window()->move(300, 200);
    f.window()->resize(900, height);
    f.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));
    // Taken with the window's frame, to be compared with the frame's height after the print.
    const int outer = f.window()->frameGeometry().height();
    f.print();
    QCOMPARE(f.window()->pos(), QPoint(40, 30));
    QCOMPARE(f.window()->frameGeometry().width(), 700);
    QCOMPARE(f.window()->frameGeometry().height(), outer);
}

void TestPrinting::damagedWindowPlaceStillRestores()
{
    Fixture f;
    // The second part is no number. The readable parts, such as 10 and 300, must not be applied
    // either: the geometry is expected to stay exactly as it was.
    Ini_WriteString(Exe_Name(false), s("Form1"), s("10:abc:300:200"));
    f.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));
    const QRect before = f.window()->geometry();
    const QString pdf = f.print();
    // The page is made and the window comes back whole; the damaged place is told.
    QCOMPARE(ReadPdfText(pdf).pageCount, 1);
    QCOMPARE(f.dialogs->messages().size(), 1);
    QCOMPARE(f.window()->geometry(), before);
    QVERIFY(!f.window()->imagePanel()->image()->isHidden());
    for (DateEdit *date : f.sheet()->dateEdits())
        QVERIFY2(date->isButtonVisible() && !date->isHidden(), qPrintable(date->objectName()));
}

void TestPrinting::cancelChangesNothing()
{
    Fixture f;
    // An open list and, below, a focused field are things a print could change; with them in the
    // snapshot the comparison can notice it.
    f.sheet()->list(s("Liste_CPAMS"))->show();
    f.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));
    f.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    f.sheet()->edit(s("MATRICULE"))->setFocus();
    const ScreenState before = screenState(f);
    bool asked = false;
    f.dialogs->printAnswers = {false};
    // The callback runs only after OK, so asked staying false shows that the printer was never set
    // up.
    f.dialogs->setUpPrinter = [&asked](QPrinter &) { asked = true; };
    f.command("btn_IMPRIMER")->trigger();
    QCOMPARE(f.dialogs->shown.size(), 1);
    QVERIFY(!asked);
    QVERIFY(screenState(f) == before);
    QCOMPARE(QDir(f.home.path()).entryList({s("*.pdf")}), QStringList());
}

void TestPrinting::failedPrintRestoresOnlyPartly()
{
    Fixture f;
    f.window()->commands()->setChecked(Command::mnu_Border, true);
    f.window()->commands()->setChecked(Command::mnu_CacheImage, true);
    f.window()->imagePanel()->image()->hide();
    // Shown against the empty tick, so that finding DDG hidden at the end can only come from the
    // attempt to print.
    f.date("DDG")->show(); // the maternity box is empty
    // The folder does not exist, so the dialog is answered with OK and the failure comes when the
    // file is to be written.
    const QString path = f.print(s("missing-folder/sheet.pdf"));
    QCOMPARE(f.dialogs->messages(),
             QStringList{s("Impossible d'écrire dans ") + QDir::toNativeSeparators(path)});
    QVERIFY(!QFile::exists(path));
    // The form comes back although text only is ticked, as after a print that worked.
    QVERIFY(!f.window()->imagePanel()->image()->isHidden());
    for (SheetEdit *edit : f.sheet()->edits())
        QVERIFY2(edit->hasBorder(), qPrintable(edit->objectName()));
    // The date editors keep their printing look until something else changes it.
    for (DateEdit *date : f.sheet()->dateEdits()) {
        QVERIFY2(!date->isButtonVisible(), qPrintable(date->objectName()));
        QVERIFY2(!date->isFrameVisible(), qPrintable(date->objectName()));
    }
    // A print that works ends with DDG showing; a failed one leaves it as the empty maternity box
    // set it for the paper.
    QVERIFY(f.date("DDG")->isHidden());
}

void TestPrinting::previewShowsThePrintedPage()
{
    Fixture f;
    f.window()->Create_CompoEdit(1, s("NOUVEAU"), s("LIBRE"), 300, 400, 120);
    const QHash<QWidget *, QString> texts = fillSheet(f.sheet());
    {
        // The block ends the blocker's life right after the X is set. The rules tied to this box
        // stay quiet, and signals work again for the rest of the test.
        const QSignalBlocker quiet(f.sheet()->edit(s("COCHE_MATERNITE")));
        f.sheet()->edit(s("COCHE_MATERNITE"))->setText(s("X"));
    }
    f.date("DDG")->hide(); // shows on paper, by the maternity tick
    f.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));
    const ScreenState before = screenState(f);

    f.command("Apercuavantimpression1")->trigger();
    auto *preview = f.window()->findChild<QPrintPreviewDialog *>();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->windowTitle(), s("Aperçu avant impression"));
    // Opening the preview takes a picture of the page but must leave no mark: DDG is still hidden,
    // the frames are as before and the focus has not moved.
    QVERIFY(screenState(f) == before);

    // What the preview sends to a printer is the page "&Imprimer" makes.
    const QString previewed = f.home.file(s("preview.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        choosePdf(printer, previewed, QMarginsF());
        // Sends the signal that the dialog itself uses to have its pages painted, here with a PDF
        // printer. The block then destroys the printer, so that the file is finished before it is
        // read.
        Q_EMIT preview->paintRequested(&printer);
    }
    preview->close();
    const PdfText fromPreview = ReadPdfText(previewed);
    QVERIFY2(fromPreview.error.isEmpty(), qPrintable(fromPreview.error));
    QCOMPARE(fromPreview.find(texts.value(f.date("DDG"))).size(), 1);
    // Printed after the preview, since a print changes the screen and shows DDG, which the preview
    // should not depend on.
    const PdfText printed = ReadPdfText(f.print());
    QCOMPARE(wordsAsText(fromPreview), wordsAsText(printed));
}

void TestPrinting::previewPrintsLikeThePrintCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer"); // to the warnings: 0 prints all the same, 1 cancels
    QTest::newRow("preview, print all the same") << s("Apercuavantimpression1") << 0;
    QTest::newRow("preview, cancelled at the warnings") << s("Apercuavantimpression1") << 1;
    // -1 means that no answer to a warning is prepared, because none is expected for the proof.
    QTest::newRow("proof") << s("btn_EPREUVE") << -1;
}

// The preview's own print button goes through the print dialog of the program and the
// warnings, as "&Imprimer" does, and prints the page it shows.
void TestPrinting::previewPrintsLikeThePrintCommand()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    Fixture f;
    // Longer than its box, so that the print has something to warn about.
    f.sheet()->edit(s("NOM"))->setText(
        s("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"));
    f.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));
    f.command(qPrintable(command))->trigger();
    // A guarded pointer, because the preview is expected to be deleted after a print; it then
    // turns null instead of dangling.
    QPointer<QPrintPreviewDialog> preview = f.window()->findChild<QPrintPreviewDialog *>();
    QVERIFY(preview && preview->isVisible());

    const QString pdf = f.home.file(s("from-preview.pdf"));
    f.dialogs->clear();
    f.dialogs->printAnswers = {true};
    if (answer >= 0)
        f.dialogs->choiceAnswers = {answer};
    f.dialogs->setUpPrinter = [&](QPrinter &printer) { choosePdf(printer, pdf, QMarginsF()); };
    // 0 covers two things: the button was found, and no print dialog of Qt's own opened beside the
    // program's.
    QCOMPARE(clickPreviewPrint(preview), 0);

    QStringList kinds;
    for (const ScriptedDialogs::Shown &shown : f.dialogs->shown)
        kinds << shown.kind;
    const bool proof = command == QLatin1String("btn_EPREUVE");
    // The proof shows the texts over the form: nothing to warn of.
    const QStringList expected =
        proof ? QStringList{s("print")} : QStringList{s("print"), s("choose")};
    QCOMPARE(kinds, expected);
    if (!proof) {
        // The detail lists the answers in order, so answer 0 prints all the same and answer 1
        // cancels.
        QCOMPARE(f.dialogs->shown.at(1).detail, s("Imprimer quand même\nAnnuler"));
        QVERIFY2(f.dialogs->shown.at(1).text.contains(s("MMMMMMMMMM")),
                 qPrintable(f.dialogs->shown.at(1).text));
    }
    // Cancelling at the warnings comes after OK in the print dialog, yet no file may exist and the
    // preview stays open for the user.
    if (answer == 1) {
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(preview && preview->isVisible());
        preview->close();
        return;
    }
    // The deletion may need another turn of the event loop, so the test waits for the pointer to
    // turn null instead of checking once.
    QTRY_VERIFY(!preview);
    const PdfText page = ReadPdfText(pdf);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    QCOMPARE(page.pageCount, 1);
    QVERIFY(!page.words.isEmpty());
    // The one image in the proof is the form under the texts; the preview of the plain page has
    // none.
    QCOMPARE(CountPdfImages(pdf), proof ? 1 : 0);
}

void TestPrinting::pageTakenFromATariffFieldHasItsTotal_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("tariff");
    QTest::newRow("print, first tariff") << s("btn_IMPRIMER") << s("TARIF_1");
    QTest::newRow("print, last tariff") << s("btn_IMPRIMER") << s("TARIF_4");
    QTest::newRow("preview") << s("Apercuavantimpression1") << s("TARIF_2");
    QTest::newRow("proof") << s("btn_EPREUVE") << s("TARIF_1");
}

void TestPrinting::pageTakenFromATariffFieldHasItsTotal()
{
    QFETCH(QString, command);
    QFETCH(QString, tariff);
    Fixture f;
    for (const char *name : {"TARIF_1", "TARIF_2", "TARIF_3", "TARIF_4"})
        f.sheet()->edit(s(name))->clear();
    SheetEdit *total = f.sheet()->edit(s("MONTANT_TOTAL"));
    // A stale total that is easy to tell from the right one, should the page be made before the
    // typed tariff is added up.
    total->setText(s("0,00"));
    f.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));
    f.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    SheetEdit *field = f.sheet()->edit(tariff);
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, s("40"));
    // The cursor is still in the field, so no loss of focus has brought the total up to date.
    // Printing itself has to do it.
    QCOMPARE(QApplication::focusWidget(), field);

    const QString pdf = f.home.file(s("page.pdf"));
    if (command == QLatin1String("btn_IMPRIMER")) {
        // The print dialog takes the activation, which the window manager gives back to the
        // window only after the page is made.
        QWidget dialog;
        f.dialogs->printAnswers = {true};
        // Runs between OK and the making of the page. A QVERIFY that fails in here leaves only the
        // callback: the failure is recorded, but the print goes on.
        f.dialogs->setUpPrinter = [&](QPrinter &printer) {
            choosePdf(printer, pdf, QMarginsF());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
        };
        f.command("btn_IMPRIMER")->trigger();
        // Confirms that the page was made while the window was still inactive, the case in which
        // the field with the cursor does not have the application's focus.
        QVERIFY(!f.window()->isActiveWindow());
    } else {
        f.command(qPrintable(command))->trigger();
        auto *preview = f.window()->findChild<QPrintPreviewDialog *>();
        QVERIFY(preview);
        QPrinter printer(QPrinter::HighResolution);
        choosePdf(printer, pdf, QMarginsF());
        Q_EMIT preview->paintRequested(&printer);
        preview->close();
        // A look at the page: the user goes on in the field.
        QCOMPARE(f.window()->focusWidget(), field);
        // The cursor stands after the two typed characters, so the user can go on typing where
        // they left off.
        QCOMPARE(field->cursorPosition(), 2);
    }
    QVERIFY(f.dialogs->messages().isEmpty());
    QCOMPARE(total->text(), s("40,00"));
    const PdfText page = ReadPdfText(pdf);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    // The one 40,00 is the total; the tariff itself is still the typed 40. The search goes by
    // whole words, as 0,00 on the next line would otherwise be found inside 40,00.
    QCOMPARE(page.find(s("40,00")).size(), 1);
    QCOMPARE(page.find(s("0,00")).size(), 0);
}

// The restored sheet shows each text as it prints, from its start: the tick rules, which
// set a partner's "X" again, leave it so.
void TestPrinting::fieldsShowTheirStartAfterAStart()
{
    Fixture f;
    f.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));
    for (SheetEdit *edit : f.sheet()->edits()) {
        // The field that has the focus is left out, as its cursor belongs to the user. For the
        // others 0 is no matter of course: setText() of a QLineEdit puts the cursor at the end.
        if (!edit->hasFocus())
            QVERIFY2(edit->cursorPosition() == 0, qPrintable(edit->objectName()));
    }
    for (DateEdit *date : f.sheet()->dateEdits())
        QVERIFY2(date->lineEdit()->cursorPosition() == 0, qPrintable(date->objectName()));
}

// In a font whose size is no whole number of pixels on screen (16 points are 21.33 pixels),
// a long text ends on paper where the window ends it, and the red outline shows exactly for
// the texts that the paper cuts.
void TestPrinting::longTextEndsOnPaperWhereItEndsOnScreen()
{
    Fixture f;
    QFont serif(s("DejaVu Serif"));
    serif.setPointSize(16);
    serif.setBold(true);
    SheetEdit *nom = f.sheet()->edit(s("NOM"));
    // The same font object then serves the window, the metrics below and the page, so the widths
    // compared come from one font.
    nom->setFont(PrintableFont(serif));
    f.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));
    const QString text = s("12 RUE DU FAUBOURG SAINT ANTOINE");
    nom->setText(text);
    QVERIFY(!nom->textOverflows());
    // Where the window ends it in the look of the paper, without frames.
    takeFramesOff(f.sheet());
    // The end of the text is its start plus its advance in fractional pixels, turned into points.
    // Rounding to whole pixels first could use up much of the half point allowed below.
    const qreal screenEnd =
        (textOrigin(nom, f.client()).x() + QFontMetricsF(nom->font()).horizontalAdvance(text)) *
        kPointsPerPixel;
    // The border is back for the print and the loop, so the outline is judged in the look of the
    // screen while the paper is taken without frames.
    nom->setBorder(true);

    const PdfText page = ReadPdfText(f.print());
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    // The last word of the text: its right edge is where the whole text ends.
    const QList<PdfWord> last = page.find(s("ANTOINE"));
    QCOMPARE(last.size(), 1);
#ifndef Q_OS_WIN
    // Windows places the window's glyphs at whole pixels (its hinting); the page keeps the
    // font's design there too, as the outline below does.
    QVERIFY2(qAbs(last.first().box.right() - screenEnd) <= 0.5,
             qPrintable(QStringLiteral("ends at %1 pt on paper, %2 pt on screen")
                            .arg(last.first().box.right())
                            .arg(screenEnd)));
#else
    Q_UNUSED(screenEnd);
#endif

    // The field made narrower a pixel at a time, across the width of its text.
    QPdfWriter paper(f.home.file(s("cut.pdf")));
    paper.setResolution(1200);
    const int textWidth = qCeil(QFontMetricsF(nom->font()).horizontalAdvance(text));
    int outlined = 0;
    // Goes from 12 pixels wider than the text to 4 narrower, 17 widths in all, so that it passes
    // the point where the paper starts to cut.
    for (int width = textWidth + 12; width >= textWidth - 4; --width) {
        nom->resize(width, nom->height());
        bool cut = false;
        PrintLook look(f.sheet());
        // The paper look is on only while the page is captured. It has to be off again before
        // textOverflows() is asked, since that answer is about the field as the screen shows it.
        look.apply();
        const SheetPage taken = SheetPage::capture(*f.sheet(), f.client());
        look.restore();
        for (const SheetPage::PlacedText &placed : taken.placedTexts(&paper)) {
            // cut stays false if NOM is not among the placed texts, so the result of one width is
            // never carried over to the next.
            if (placed.field == QLatin1String("NOM"))
                cut = placed.cut;
        }
        QVERIFY2(nom->textOverflows() == cut, qPrintable(QString::number(width)));
        outlined += cut ? 1 : 0;
    }
    // Both outcomes have to occur among the 17 widths. Always cut or never cut would agree with
    // the outline without testing where it begins.
    QVERIFY(outlined > 0 && outlined < 17);
}

// Creates the QApplication that widgets need and runs the slots. The moc output is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
