// What is told before the paper is spent: texts wider than their box and texts outside the
// printable area, with "Imprimer quand même" and "Annuler".
#include "app/commands.h"
#include "app/mainwindow.h"
#include "app/program.h"
#include "pdftools.h"
#include "scripteddialogs.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "testhome.h"

#include <QAction>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <functional>

namespace {

// The literals hold accented French text, so they are decoded as UTF-8 to compare equal with what
// the program shows.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Stands in for the print dialog: the base class supplies the scripted answer, and the hook then
// changes the very printer object that the caller goes on to use.
class PrintingDialogs : public ScriptedDialogs
{
public:
    std::function<void(QPrinter &)> setUpPrinter;

    bool printDialog(QPrinter &printer) override
    {
        const bool ok = ScriptedDialogs::printDialog(printer);
        // A refused dialog leaves the printer untouched, and a test that sets no hook gets the
        // scripted answer alone.
        if (ok && setUpPrinter)
            setUpPrinter(printer);
        return ok;
    }
};

// A whole program with one short name on its sheet. `home` is declared before `program`, so it is
// built first and destroyed last. `dialogs` does not own its object, so it must not be used once
// `program` is gone.
struct Fixture
{
    TestHome home;
    PrintingDialogs *dialogs = nullptr;
    std::unique_ptr<Program> program;

    Fixture()
    {
        auto scripted = std::make_unique<PrintingDialogs>();
        // The raw pointer has to be taken before the move, which leaves `scripted` null.
        dialogs = scripted.get();
        program = std::make_unique<Program>(std::move(scripted));
        sheet()->edit(s("NOM"))->setText(s("DURAND ÉLISE"));
        // The tests count the dialogs shown, so whatever was recorded while the program started
        // must not be among them.
        dialogs->clear();
    }
    Sheet *sheet() const { return program->mainWindow()->sheet(); }

    // "&Imprimer" to a PDF file, the warning (if any) answered with `goOn`.
    QString print(bool goOn)
    {
        const QString path = home.file(s("sheet.pdf"));
        // The print dialog is accepted. The choice is the index of a button in the warning: 0 for
        // "Imprimer quand même", 1 for "Annuler".
        dialogs->printAnswers = {true};
        dialogs->choiceAnswers = {goOn ? 0 : 1};
        // The path is captured by value because the hook stays in `dialogs` after this method has
        // returned.
        dialogs->setUpPrinter = [path](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
        };
        program->mainWindow()->commands()->get(s("btn_IMPRIMER"))->trigger();
        return path;
    }

    QList<ScriptedDialogs::Shown> warnings() const
    {
        QList<ScriptedDialogs::Shown> found;
        // Other kinds of dialog are recorded in the same list; the warning before printing is the
        // one of kind "choose".
        for (const ScriptedDialogs::Shown &shown : dialogs->shown) {
            if (shown.kind == QLatin1String("choose"))
                found.append(shown);
        }
        return found;
    }
};

// Too wide for the name's box: the warning is expected to show it only up to "MARIE-CHRISTINE D…",
// while the field keeps the whole text.
const QString kLong = QStringLiteral("DURAND ÉLISE MARIE-CHRISTINE DE LA TOUR DU PIN CHAMBLY");

} // namespace

class TestPrintWarnings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nothingToWarnPrintsStraightOn();
    void cutTextIsToldBeforePrinting_data();
    void cutTextIsToldBeforePrinting();
    void textOutsideThePrintableAreaIsTold();
    void fieldsAreNamedAsTheFormShowsThem_data();
    void fieldsAreNamedAsTheFormShowsThem();
};

void TestPrintWarnings::nothingToWarnPrintsStraightOn()
{
    Fixture f;
    const QString pdf = f.print(false); // an answer that would stop, were anything asked
    QCOMPARE(f.warnings().size(), 0);
    QCOMPARE(f.dialogs->messages(), QStringList());
    // Finding the name in the PDF proves that the page was really printed, not just that no
    // question came up.
    QCOMPARE(ReadPdfText(pdf).find(s("DURAND")).size(), 1);
}

void TestPrintWarnings::cutTextIsToldBeforePrinting_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::newRow("Imprimer quand même") << true;
    QTest::newRow("Annuler") << false;
}

void TestPrintWarnings::cutTextIsToldBeforePrinting()
{
    QFETCH(bool, goOn);
    Fixture f;
    f.sheet()->edit(s("NOM"))->setText(kLong);
    f.sheet()->edit(s("TARIF_1"))->setText(s("25,00"));
    // Noted before printing, since "Annuler" has to leave the picture shown or hidden as it was.
    const bool imageShown = !f.program->mainWindow()->imagePanel()->image()->isHidden();
    const QString pdf = f.print(goOn);

    const QList<ScriptedDialogs::Shown> warnings = f.warnings();
    QCOMPARE(warnings.size(), 1);
    // The captions stand one per line in the order of their indexes, so the default button 1
    // checked below is "Annuler".
    QCOMPARE(warnings.first().detail, s("Imprimer quand même\nAnnuler"));
    // Return takes the safe answer.
    QCOMPARE(warnings.first().defaultButton, 1);
    const QString text = warnings.first().text;
    QVERIFY2(text.contains(s("Texte plus large que sa case, coupé à l'impression :\n"
                             "- Nom et prénom du patient (partie patient) : "
                             "« DURAND ÉLISE MARIE-CHRISTINE D… »")),
             qPrintable(text));
    // The search minds the case: "Nom et prénom" may appear, the field's internal name "NOM" may
    // not.
    QVERIFY2(!text.contains(s("NOM :")), qPrintable(text));
    QVERIFY2(!text.contains(s("Tarif")), qPrintable(text)); // it fits
    QVERIFY2(!text.contains(s("Hors de la zone")), qPrintable(text));
    QVERIFY(text.endsWith(s("Imprimer quand même ?")));

    // The file itself tells whether anything was printed: it must exist after "Imprimer quand
    // même" and be absent after "Annuler".
    QCOMPARE(QFile::exists(pdf), goOn);
    if (goOn) {
        // What fits prints, from the start, as the field shows it when the user is not in it.
        const PdfText page = ReadPdfText(pdf);
        QCOMPARE(page.find(s("DURAND")).size(), 1);
        QCOMPARE(f.sheet()->edit(s("NOM"))->cursorPosition(), 0);
    } else {
        // Nothing happened: the window is as it was.
        QCOMPARE(!f.program->mainWindow()->imagePanel()->image()->isHidden(), imageShown);
        QVERIFY(f.sheet()->edit(s("NOM"))->hasBorder());
        QCOMPARE(f.sheet()->edit(s("NOM"))->text(), kLong);
    }
}

void TestPrintWarnings::textOutsideThePrintableAreaIsTold()
{
    // A printer whose driver keeps 18 pt on the left and 30 pt on the right unprinted
    // (scripts/start-cups): the date at the top right of the sheet goes past its printable
    // area, the name does not.
    const QString queue = s("SorelaneMarges");
    // On a machine without the queue the test is skipped. Where SORELANE_REQUIRE_CUPS is set it
    // fails instead, so that a run meant to have the queue cannot pass over it unnoticed.
    if (QPrinterInfo::printerInfo(queue).isNull()) {
        if (qEnvironmentVariableIsSet("SORELANE_REQUIRE_CUPS"))
            QFAIL("no CUPS queue SorelaneMarges: scripts/start-cups sets it up");
        QSKIP("no CUPS queue SorelaneMarges: scripts/start-cups sets it up");
    }
    Fixture f;
    f.dialogs->printAnswers = {true};
    f.dialogs->choiceAnswers = {1}; // "Annuler": nothing goes to the queue
    // Capturing by reference will do here, as the command is triggered while `queue` is still in
    // scope. The native format and the queue's name replace the PDF file of the other tests, so
    // the margins are those of the driver.
    f.dialogs->setUpPrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(queue);
    };
    f.program->mainWindow()->commands()->get(s("btn_IMPRIMER"))->trigger();
    const QList<ScriptedDialogs::Shown> warnings = f.warnings();
    QCOMPARE(warnings.size(), 1);
    const QString text = warnings.first().text;
    QVERIFY2(text.startsWith(s("Avant d'imprimer sur SorelaneMarges :")), qPrintable(text));
    const qsizetype outside = text.indexOf(s("Hors de la zone imprimable de l'imprimante :"));
    // Greater than 0, not just found: the heading comes after the opening line that names the
    // printer.
    QVERIFY2(outside > 0, qPrintable(text));
    // The search starts at the heading, so the date has to be listed below it; a missing line
    // gives -1 and fails too.
    QVERIFY2(text.indexOf(s("- Date de la feuille (en haut de la feuille) : « "), outside) >
                 outside,
             qPrintable(text));
    QVERIFY2(!text.contains(s("- Nom ")), qPrintable(text));
    QVERIFY2(!text.contains(s("Texte plus large")), qPrintable(text));
}

// Each row pairs a field's internal name with the start of its line in the warning. The tick row
// includes the closing quote, because "XXXX" is shown whole; the others stop after the opening
// quote, as the place where the long text is cut does not matter here.
void TestPrintWarnings::fieldsAreNamedAsTheFormShowsThem_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("line"); // how the warning names it
    QTest::newRow("a tick field") << s("COCHE_NP_OBLIGAT")
                                  << s("- Case « non-paiement de la part obligatoire » "
                                       "(paiement) : « XXXX »");
    QTest::newRow("a row of the acts") << s("TARIF_2") << s("- Tarif, ligne 2 (actes) : « ");
    QTest::newRow("a free text field")
        << s("NOUVEAU_2") << s("- Champ texte n° 2 (ajouté à la feuille) : « ");
}

void TestPrintWarnings::fieldsAreNamedAsTheFormShowsThem()
{
    QFETCH(QString, field);
    QFETCH(QString, line);
    Fixture f;
    // The free field is not on a new sheet and must be created before its text is set; number 2
    // with the name "NOUVEAU" makes "NOUVEAU_2".
    if (field.startsWith(s("NOUVEAU_")))
        f.sheet()->createFreeField(2, s("NOUVEAU"), QString(), 200, 300, 40);
    // Each text only has to be wider than its box: four letters are enough for a tick field, the
    // others get the long name.
    f.sheet()->edit(field)->setText(field.startsWith(s("COCHE")) ? s("XXXX") : kLong);
    f.print(false);
    const QList<ScriptedDialogs::Shown> warnings = f.warnings();
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().text.contains(line), qPrintable(warnings.first().text));
    // The internal name must not reach the user, in this line or elsewhere in the warning.
    QVERIFY2(!warnings.first().text.contains(field), qPrintable(warnings.first().text));
}

QTEST_MAIN(TestPrintWarnings)
#include "tst_printwarnings.moc"
