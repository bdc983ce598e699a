// Huge values in the files: each comes whole into its field, whose line edit holds only what
// can show; the page prints the start that fits; the save writes back the whole value, as
// read or as the user went on typing it.
#include "app/mainwindow.h"
#include "app/print/sheetpage.h"
#include "core/ini.h"
#include "document/designtext.h"
#include "programfixture.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QImage>
#include <QPrintPreviewDialog>
#include <QScrollArea>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Words in capitals with accents, numbered so that every place reads differently; no blank
// at the end, which a settings file does not keep.
QString huge(qsizetype size)
{
    QString value;
    for (int n = 0; value.size() < size; ++n)
        value += QStringLiteral("ÉLÉONORE%1 ").arg(n, 6, 10, QLatin1Char('0'));
    value.truncate(size);
    if (value.endsWith(u' '))
        value.back() = u'.';
    return value;
}

} // namespace

class TestLongValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueReadWholeAndSavedWhole_data();
    void valueReadWholeAndSavedWhole();
    void previewLeavesTheCaretWhereItWas();
};

void TestLongValues::valueReadWholeAndSavedWhole_data()
{
    QTest::addColumn<bool>("inLayout"); // else in the program settings
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("size");
    QTest::newRow("NOM of 1 MiB") << false << s("IDENTITE") << s("NOM") << s("NOM") << (1 << 20);
    QTest::newRow("ADRESSE past 2047")
        << false << s("IDENTITE") << s("ADRESSE") << s("ADRESSE") << 3000;
    QTest::newRow("ACTE_1 of 100 000")
        << true << s("ACTES") << s("ACTE_1") << s("ACTE_1") << 100000;
    QTest::newRow("TOTAL of 20 000")
        << true << s("TARIFS") << s("TOTAL") << s("MONTANT_TOTAL") << 20000;
}

void TestLongValues::valueReadWholeAndSavedWhole()
{
    QFETCH(bool, inLayout);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, field);
    QFETCH(int, size);
    const QString value = huge(size);
    ProgramFixture f;
    const QString file = inLayout ? f.window()->paths().FORM_INI : QString();
    f.stop();
    Ini_WriteString(section, key, value, file);
    f.start();
    QVERIFY(f.showAndActivate());
    SheetEdit *edit = f.sheet()->edit(field);
    QCOMPARE(edit->value().size(), value.size());
    QVERIFY(edit->value() == value);
    QVERIFY(edit->text() == value);
    const int held = int(static_cast<QLineEdit *>(edit)->text().size());
    QVERIFY2(size < 16384 ? held == size : held < 20000, qPrintable(QString::number(held)));

    const SheetPage page = SheetPage::capture(*f.sheet(), f.window()->clientArea()->widget());
    QImage paper(100, 100, QImage::Format_RGB32);
    bool printed = false;
    for (const SheetPage::PlacedText &placed : page.placedTexts(&paper)) {
        if (placed.field != field)
            continue;
        printed = true;
        QVERIFY(placed.cut);
        QVERIFY(value.startsWith(placed.text));
        QCOMPARE(placed.text, DesignFittingPart(value, edit->textArea().width()));
    }
    QVERIFY(printed);

    f.window()->INI_SAVEExecute();
    QVERIFY(Ini_ReadString(section, key, QString(), file) == value);

    // Typed on at the end: saved whole with the new end.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, s(" FIN"));
    QVERIFY(f.close());
    QVERIFY(Ini_ReadString(section, key, QString(), file) == value + s(" FIN"));
}

// A look at the page leaves the field for a moment: the user goes on typing where they were,
// though the field showed its start meanwhile.
void TestLongValues::previewLeavesTheCaretWhereItWas()
{
    const QString value = huge(1 << 20);
    ProgramFixture f;
    f.stop();
    Ini_WriteString(s("IDENTITE"), s("NOM"), value);
    f.start();
    QVERIFY(f.showAndActivate());
    SheetEdit *nom = f.edit("NOM");
    nom->setFocus();
    nom->setCursorPosition(int(value.size()) - 3);

    f.command("Apercuavantimpression1")->trigger();
    auto *preview = f.window()->findChild<QPrintPreviewDialog *>();
    QVERIFY(preview);
    preview->close();
    QCOMPARE(f.window()->focusWidget(), nom);
    QCOMPARE(nom->cursorPosition(), int(value.size()) - 3);
    QTest::keyClicks(nom, s("X"));
    QVERIFY(nom->value() == QString(value).insert(value.size() - 3, u'X'));
}

QTEST_MAIN(TestLongValues)
#include "tst_longvalues.moc"
