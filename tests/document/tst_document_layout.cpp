/*
 * Takes a layout file through a full round: read into a SheetDocument, changed there, saved, and
 * read again into a second document that must match. Each of these tests works in its own
 * TestHome, where the layout file has to be in place before load() runs. The saved file is also
 * checked as raw bytes, since some rules, such as a key emptied rather than removed, do not show
 * in the reloaded document.
 */
#include "core/formpaths.h"
#include "core/ini.h"
#include "document/layouttable.h"
#include "document/sheetdocument.h"
#include "testhome.h"

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

// The layout file read into the sheet's document and written from it, in a program that
// links no widget library.

namespace {

const QString kFull = QStringLiteral(SORELANE_TEST_DATA "/layouts/full/in/");

// The state points at the document and the paths beside it once load() has run, so a loaded object
// must stay where it is: a copy's state would still point into the first one.
struct Loaded
{
    SheetDocument document;
    PathState paths;
    LayoutState state;
};

// The load's parts in the window's order, the free fields made by the document itself.
void load(Loaded &l, const TestHome &home)
{
    l.paths = FormPaths(home.file(QStringLiteral("forme.jpg")), QStringLiteral("secretariat"));
    l.state.document = &l.document;
    l.state.paths = &l.paths;
    SheetDocument *doc = &l.document;
    // Only the corner and the width of the rectangle passed in are used. The height is that of
    // NOM's font plus 6, so the edits have to be loaded before the free fields.
    l.state.createFreeField = [doc](int n, const QRect &rect) {
        const QFontMetrics metrics(doc->field(FieldId::NOM).font);
        doc->addFreeField(n, QStringLiteral("NOUVEAU"), QString(),
                          QRect(rect.topLeft(), QSize(rect.width(), metrics.height() + 6)));
    };
    LoadLayoutPart(LayoutPart::Image, l.state);
    LoadLayoutPart(LayoutPart::Edits, l.state);
    LoadLayoutPart(LayoutPart::Texts, l.state);
    LoadFreeFields(l.state);
    for (const LayoutPart part : {LayoutPart::Dates, LayoutPart::Stamp, LayoutPart::Oriente,
                                  LayoutPart::Settings, LayoutPart::ActValues})
        LoadLayoutPart(part, l.state);
}

// A file that cannot be opened gives no bytes, which makes the callers' contains() and count()
// checks fail. The content stays undecoded because those checks are about exact bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Turns the document into one line per field, then one for the stamp and one for the panel with
// the view options, so that comparing two documents is comparing two lists and a failure points at
// the first line that differs. The dates and oriente are added by name to those of the edit order.
QStringList describe(const SheetDocument &doc)
{
    QStringList lines;
    for (const QString &name :
         doc.editOrder() + QStringList{QStringLiteral("DATE"), QStringLiteral("DDN"),
                                       QStringLiteral("DDG"), QStringLiteral("DATE_ACTE"),
                                       QStringLiteral("oriente")}) {
        // The lookup by name gives a pointer, followed here without a test: every name in the list
        // must exist in the document.
        const FieldState &f = *doc.field(name);
        lines << QStringLiteral("%1 %2,%3 %4x%5 [%6] %7 border=%8 3d=%9 hidden=%10")
                     .arg(name)
                     .arg(f.rect.x())
                     .arg(f.rect.y())
                     .arg(f.rect.width())
                     .arg(f.rect.height())
                     .arg(f.text, f.font.toString())
                     .arg(f.border)
                     .arg(f.threeD)
                     .arg(f.hidden);
    }
    // The stamp's height is not part of its line, so a difference in height alone goes unnoticed.
    const StampState &s = doc.stamp();
    lines << QStringLiteral("NOTE %1,%2 %3 [%4] %5 %6 %7 %8")
                 .arg(s.rect.x())
                 .arg(s.rect.y())
                 .arg(s.rect.width())
                 .arg(s.text, s.font.toString(), s.colour.name())
                 .arg(s.angle)
                 .arg(s.visible);
    const QRect panel = doc.presentation().panel;
    lines << QStringLiteral("panel %1,%2 %3x%4 framed=%5 3d=%6")
                 .arg(panel.x())
                 .arg(panel.y())
                 .arg(panel.width())
                 .arg(panel.height())
                 .arg(doc.viewOptions().framed)
                 .arg(doc.viewOptions().threeD);
    return lines;
}

} // namespace

class TestDocumentLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noWidgetLibrary();
    void loadEditSaveLoad();
    void combCellsKeptWithTheField();
    void fittingKeptWithTheField();
};

void TestDocumentLayout::noWidgetLibrary()
{
    // Asks for the class by its name, which needs neither the header nor the library of the
    // widgets.
    QVERIFY(!QCoreApplication::instance()->inherits("QApplication"));
}

void TestDocumentLayout::loadEditSaveLoad()
{
    TestHome home;
    const QString layout = home.file(QStringLiteral("forme@secretariat.INI"));
    // QFile::copy does not overwrite, so it also fails if the home already holds a file of that
    // name.
    QVERIFY(QFile::copy(kFull + QStringLiteral("layout.INI"), layout));
    QVERIFY(QFile::copy(kFull + QStringLiteral("settings.INI"), home.settingsFile()));

    Loaded first;
    load(first, home);
    const SheetDocument &doc = first.document;
    QCOMPARE(doc.presentation().panel, QRect(-4, -12, 780, 1120));
    QCOMPARE(doc.field(FieldId::NOM).rect, QRect(190, 80, 560, 26));
    QCOMPARE(doc.field(FieldId::MATRICULE).rect, QRect(186, 112, 300, 30)); // keys in any case
    QCOMPARE(doc.field(FieldId::TARIF_3).font.family(), QStringLiteral("Arial"));
    QCOMPARE(doc.field(FieldId::TARIF_3).font.pointSize(), 11);
    QVERIFY(doc.field(FieldId::TARIF_3).font.bold());
    QVERIFY(!doc.field(FieldId::TARIF_3).border);
    QVERIFY(doc.field(FieldId::TARIF_3).threeD);
    QVERIFY(!doc.viewOptions().framed);
    QVERIFY(doc.viewOptions().threeD);
    QCOMPARE(doc.text(FieldId::NOM), QStringLiteral("DUPONT JEAN"));
    QCOMPARE(doc.text(FieldId::ADRESSE), QStringLiteral("3 PLACE DU MARCHÉ"));
    QCOMPARE(doc.text(FieldId::CCAM_1), QStringLiteral("YYYY010"));
    QCOMPARE(doc.text(FieldId::MONTANT_TOTAL), QStringLiteral("26,50"));
    QCOMPARE(doc.text(FieldId::COCHE_ACCES), QString()); // read empty, not the default
    QCOMPARE(doc.text(FieldId::DDG), QStringLiteral("15/01/2026"));
    QCOMPARE(doc.field(FieldId::DATE_ACTE).rect, QRect(4, 790, 140, 24));
    QCOMPARE(doc.stamp().text, QStringLiteral("Dr MARTIN"));
    QCOMPARE(doc.stamp().rect.topLeft(), QPoint(95, 330));
    QCOMPARE(doc.stamp().angle, 15);
    QCOMPARE(doc.stamp().colour, QColor(0, 0, 128));
    QVERIFY(doc.stamp().font.bold()); // BOLD=0 takes nothing away
    QVERIFY(doc.stamp().font.italic());
    QVERIFY(doc.stamp().font.underline());
    QCOMPARE(doc.stamp().font.pointSize(), 16);
    QVERIFY(doc.field(FieldId::oriente).hidden);
    QCOMPARE(doc.text(FieldId::oriente), QStringLiteral("orienté par"));
    // NOUVEAU_9, recorded under 3 above N, is not read.
    QCOMPARE(doc.freeFields(),
             (QStringList{QStringLiteral("NOUVEAU_1"), QStringLiteral("NOUVEAU_2")}));
    QCOMPARE(doc.field(QStringLiteral("NOUVEAU_1"))->rect.topLeft(), QPoint(300, 400));
    QCOMPARE(doc.field(QStringLiteral("NOUVEAU_2"))->rect, QRect(310, 420, 160, 28));

    // Edited, saved, and read again into another document: the same sheet.
    first.document.setText(QStringLiteral("NOUVEAU_2"), QStringLiteral("Visite urgente"));
    // The whole stamp is taken, changed and put back, so its text, font, colour and place stay as
    // loaded.
    StampState stamp = doc.stamp();
    stamp.angle = 30;
    first.document.setStamp(stamp);
    first.document.setRect(QStringLiteral("CCAM_2"), QRect(150, 815, 130, 27));
    {
        IniBatch batch;
        SaveLayout(first.state);
        batch.commit();
    }
    // Only NOUVEAU_2 was given a text. NOUVEAU_1, still empty, is not recorded, so the count falls
    // from 2 to 1 and NOUVEAU_2 moves up to key 1.
    QCOMPARE(Ini_ReadInteger(QStringLiteral("NOUVEAUX"), QStringLiteral("N"), 0, layout), 1);
    QCOMPARE(Ini_ReadString(QStringLiteral("NOUVEAUX"), QStringLiteral("1"), QString(), layout),
             QStringLiteral("NOUVEAU_2"));
    // A section the sheet does not use must come through the save unchanged, its single-byte é and
    // CRLF line ends included. The literal is cut after \xE9 because the next letter, e, is a
    // hexadecimal digit and would be taken into the escape.
    QVERIFY(readAll(layout).contains("[AUTRE]\r\nCLE=valeur gard\xE9"
                                     "e\r\n"));

    Loaded second;
    load(second, home);
    // The one free field recorded comes back as NOUVEAU_1 at NOUVEAU_2's place, empty.
    QCOMPARE(second.document.freeFields(), QStringList{QStringLiteral("NOUVEAU_1")});
    QCOMPARE(second.document.field(QStringLiteral("NOUVEAU_1"))->rect, QRect(310, 420, 160, 28));
    // The free fields are dropped from both lists because they differ by design: two in the first
    // document, one of them with a text, against a single empty one in the second. The stamp's
    // line stays, so its new angle of 30 is compared too.
    QStringList expected = describe(first.document);
    QStringList actual = describe(second.document);
    // Apart from the free fields, what was written is read back as it was.
    expected.removeIf([](const QString &l) { return l.startsWith(QLatin1String("NOUVEAU_")); });
    actual.removeIf([](const QString &l) { return l.startsWith(QLatin1String("NOUVEAU_")); });
    QCOMPARE(actual, expected);
}

void TestDocumentLayout::combCellsKeptWithTheField()
{
    TestHome home;
    const QString layout = home.file(QStringLiteral("forme@secretariat.INI"));
    // Covers a value with a bad entry, a good one, and a free field recorded as NOUVEAU_4, which
    // is loaded as NOUVEAU_1 because free fields are numbered afresh.
    home.write(QStringLiteral("forme@secretariat.INI"),
               "[MATRICULE]\r\nX=186\r\nCASES=3+18 21+18 abc\r\n"
               "[ASSURE_MATRICULE]\r\nCASES=2+18 30+18\r\n"
               "[NOUVEAUX]\r\nN=1\r\n1=NOUVEAU_4\r\n"
               "[NOUVEAU_4]\r\nX=300\r\nY=400\r\nZ=90\r\nCASES=0+20 20+20\r\n");
    Loaded first;
    load(first, home);
    SheetDocument &doc = first.document;
    // A value not understood is no cells at all, not the start of one.
    QVERIFY(doc.field(FieldId::MATRICULE).combCells.isEmpty());
    QCOMPARE(doc.field(FieldId::ASSURE_MATRICULE).combCells, (CombCells{{2, 18}, {30, 18}}));
    QCOMPARE(doc.field(QStringLiteral("NOUVEAU_1"))->combCells, (CombCells{{0, 20}, {20, 20}}));
    QVERIFY(doc.field(FieldId::NOM).combCells.isEmpty());

    doc.setCombCells(QStringLiteral("ASSURE_MATRICULE"), {});
    doc.setCombCells(QStringLiteral("NOM"), {{1, 16}, {17, 16}, {33, 16}});
    // The free field needs a text to be recorded by the save; left empty it would be missing from
    // the second document.
    doc.setText(QStringLiteral("NOUVEAU_1"), QStringLiteral("AB"));
    {
        IniBatch batch;
        SaveLayout(first.state);
        batch.commit();
    }
    const QByteArray bytes = readAll(layout);
    // Cells taken away are written away; a field that never had any gets no key.
    QVERIFY(bytes.contains("[ASSURE_MATRICULE]\r\nCASES=\r\n"));
    // NOM, MATRICULE, ASSURE_MATRICULE, NOUVEAU_1, and NOUVEAU_4's as the file had it.
    QCOMPARE(bytes.count("CASES="), 5);

    Loaded second;
    load(second, home);
    // The emptied key reads back as no cells, the same result as for NOM before it had a key.
    QVERIFY(second.document.field(FieldId::ASSURE_MATRICULE).combCells.isEmpty());
    QCOMPARE(second.document.field(FieldId::NOM).combCells,
             (CombCells{{1, 16}, {17, 16}, {33, 16}}));
    QCOMPARE(second.document.field(QStringLiteral("NOUVEAU_1"))->combCells,
             (CombCells{{0, 20}, {20, 20}}));
}

void TestDocumentLayout::fittingKeptWithTheField()
{
    TestHome home;
    const QString layout = home.file(QStringLiteral("forme@secretariat.INI"));
    // ADRESSE has the setting on and VILLE has it off, while NOM has no key at all, which must
    // read as off.
    home.write(QStringLiteral("forme@secretariat.INI"),
               "[ADRESSE]\r\nAJUSTE=1\r\n[VILLE]\r\nAJUSTE=0\r\n"
               "[NOUVEAUX]\r\nN=1\r\n1=NOUVEAU_4\r\n[NOUVEAU_4]\r\nX=300\r\nAJUSTE=1\r\n");
    Loaded first;
    load(first, home);
    SheetDocument &doc = first.document;
    QVERIFY(doc.field(FieldId::ADRESSE).fitted);
    QVERIFY(!doc.field(FieldId::VILLE).fitted);
    QVERIFY(!doc.field(FieldId::NOM).fitted);
    QVERIFY(doc.field(QStringLiteral("NOUVEAU_1"))->fitted);

    doc.setFitted(QStringLiteral("ADRESSE"), false);
    doc.setFitted(QStringLiteral("NOM"), true);
    // As with the comb cells, the text is there so that the save records the free field.
    doc.setText(QStringLiteral("NOUVEAU_1"), QStringLiteral("AB"));
    {
        IniBatch batch;
        SaveLayout(first.state);
        batch.commit();
    }
    // Turning the setting off writes 0 in place of the 1; the key itself remains and is counted
    // below.
    const QByteArray bytes = readAll(layout);
    QVERIFY(bytes.contains("[ADRESSE]\r\nAJUSTE=0\r\n"));
    // NOM, ADRESSE, VILLE, NOUVEAU_1, and NOUVEAU_4's as the file had it.
    QCOMPARE(bytes.count("AJUSTE="), 5);

    Loaded second;
    load(second, home);
    QVERIFY(!second.document.field(FieldId::ADRESSE).fitted);
    QVERIFY(second.document.field(FieldId::NOM).fitted);
    QVERIFY(second.document.field(QStringLiteral("NOUVEAU_1"))->fitted);
}

// Without the widgets module QTEST_MAIN creates a QGuiApplication, which the font metrics in
// load() need and which noWidgetLibrary() relies on.
QTEST_MAIN(TestDocumentLayout)
#include "tst_document_layout.moc"
