/*
 * Exercises SheetDocument through its public calls and watches its signals, with a new document in
 * each test so that no state passes from one to the next. Fields are addressed by FieldId or by
 * name, so one test checks that the two translate into each other before the rest rely on it.
 * Changes are applied twice and the signals counted, which tells a signal sent for a change from
 * one sent for a call. Rows for the data-driven tests come from the function with the same name
 * ending in _data, which Qt Test runs first.
 */
#include "core/error.h"
#include "document/fieldcatalogue.h"
#include "document/sheetdocument.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// The sheet as a document, in a program that links no widget library.

Q_DECLARE_METATYPE(FieldAspects)

class TestDocumentSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noWidgetLibrary();
    void catalogueAgreesWithItsIdentifiers();
    void designState();
    void changesAreToldOnceAndOnlyWhenMade_data();
    void changesAreToldOnceAndOnlyWhenMade();
    void freeFields();
    void stampViewAndPresentation();
    void identityLink_data();
    void identityLink();
};

void TestDocumentSheet::noWidgetLibrary()
{
    // QTEST_MAIN picks the application class from the Qt modules the program is built with.
    // QApplication derives from QGuiApplication, so this check alone would pass with widgets too;
    // the next one tells them apart.
    QVERIFY(qobject_cast<QGuiApplication *>(QCoreApplication::instance()));
    // The class is asked for by name, since naming the type would need a header of the widget
    // library.
    QVERIFY(!QCoreApplication::instance()->inherits("QApplication"));
}

void TestDocumentSheet::catalogueAgreesWithItsIdentifiers()
{
    QCOMPARE(FieldCatalogueProblems(), QStringList());
    // Relies on the fixed identifiers being the integers 0 to kFixedFieldCount - 1. Two
    // identifiers sharing a name would fail here, as the name can lead back to one of them at
    // most.
    for (int i = 0; i < kFixedFieldCount; ++i) {
        const FieldId id = FieldId(i);
        FieldId back;
        QVERIFY(FieldIdFromName(FieldName(id), &back));
        QCOMPARE(int(back), i);
        QCOMPARE(Field(id).name, FieldName(id));
    }
    FieldId none;
    QVERIFY(!FieldIdFromName(QStringLiteral("nom"), &none)); // names keep their case
    // The name has the form addFreeField() gives, and free fields have no FieldId.
    QVERIFY(!FieldIdFromName(QStringLiteral("NOUVEAU_1"), &none));
    QCOMPARE(FieldName(FieldId::Liste_CPAMS), QStringLiteral("Liste_CPAMS"));
    QCOMPARE(FieldName(FieldId::oriente), QStringLiteral("oriente"));
}

void TestDocumentSheet::designState()
{
    // A new document is already in its design state: applyDesign() is needed only to come back to
    // it.
    SheetDocument doc;
    QCOMPARE(doc.text(FieldId::NOM), QStringLiteral("TARTAMPION HUGUETTE"));
    QCOMPARE(doc.field(FieldId::NOM).rect, QRect(184, 78, 569, 26));
    QCOMPARE(doc.field(FieldId::NOM).font.family(), QStringLiteral("MS Sans Serif"));
    QVERIFY(doc.field(FieldId::NOM).font.bold());
    QVERIFY(doc.field(FieldId::NOM).border);
    QVERIFY(doc.field(FieldId::COCHE_MALADIE).ticked());
    QVERIFY(doc.field(FieldId::COCHE_ALD_0).ticked());
    QVERIFY(!doc.field(FieldId::COCHE_ALD_1).ticked());
    QVERIFY(doc.field(FieldId::MEDECIN).hidden);
    QCOMPARE(doc.text(FieldId::oriente), QStringLiteral("orienté"));
    QCOMPARE(doc.stamp().text, QStringLiteral("NOTE"));
    QCOMPARE(doc.stamp().rect, QRect(91, 328, 60, 23));
    QCOMPARE(doc.stamp().font.family(), QStringLiteral("Verdana"));
    // Looked up by name, field() gives a pointer, null here although hasField() says yes to the
    // same name. A true hasField() is therefore no licence to follow the pointer.
    QVERIFY(!doc.field(QStringLiteral("NOTE"))); // the stamp is stamp()
    QVERIFY(doc.hasField(QStringLiteral("NOTE")));

    // The edit order leaves some fixed fields out, DDN among them, so its 27 names are not the
    // whole catalogue.
    const QStringList order = doc.editOrder();
    QCOMPARE(order.size(), 27);
    QCOMPARE(order.first(), QStringLiteral("NOM"));
    QCOMPARE(order.last(), QStringLiteral("COCHE_NP_COMP"));
    QVERIFY(!order.contains(QStringLiteral("DDN")));
    QVERIFY(doc.freeFields().isEmpty());

    // Back to design after changes.
    doc.setText(FieldId::NOM, QStringLiteral("DURAND"));
    // One change is made by identifier and one by name, to the same field; applyDesign() has to
    // undo both.
    doc.setRect(QStringLiteral("NOM"), QRect(1, 2, 3, 4));
    doc.applyDesign();
    QCOMPARE(doc.text(FieldId::NOM), QStringLiteral("TARTAMPION HUGUETTE"));
    QCOMPARE(doc.field(FieldId::NOM).rect, QRect(184, 78, 569, 26));
}

void TestDocumentSheet::changesAreToldOnceAndOnlyWhenMade_data()
{
    // The number selects the case of the switch in the test below; a new row needs a case there.
    QTest::addColumn<int>("change");
    QTest::addColumn<FieldAspects>("aspect");
    QTest::newRow("text") << 0 << FieldAspects(FieldAspect::Text);
    QTest::newRow("place") << 1 << FieldAspects(FieldAspect::Place);
    QTest::newRow("font") << 2 << FieldAspects(FieldAspect::Font);
    QTest::newRow("colour") << 3 << FieldAspects(FieldAspect::Colour);
    QTest::newRow("frame") << 4 << FieldAspects(FieldAspect::Frame);
    QTest::newRow("hiding") << 5 << FieldAspects(FieldAspect::Hiding);
}

void TestDocumentSheet::changesAreToldOnceAndOnlyWhenMade()
{
    QFETCH(int, change);
    QFETCH(FieldAspects, aspect);
    SheetDocument doc;
    QSignalSpy spy(&doc, &SheetDocument::fieldChanged);
    const QString name = QStringLiteral("TARIF_1");
    // Differs from the design font in the slant alone. Each value applied below has to differ from
    // the design, or even the first call would tell nothing.
    QFont italic = doc.field(FieldId::TARIF_1).font;
    italic.setItalic(true);
    auto apply = [&] {
        switch (change) {
        case 0:
            return doc.setText(name, QStringLiteral("26,50"));
        case 1:
            return doc.setRect(name, QRect(400, 770, 99, 26));
        case 2:
            return doc.setFont(name, italic);
        case 3:
            return doc.setColour(name, Qt::red);
        case 4:
            return doc.setFrame(name, false, true);
        case 5:
            return doc.setHidden(name, true);
        }
    };
    apply();
    // Sets what the first call has already set: a count of 1 and not 2 shows that an equal value
    // is dropped.
    apply();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), name);
    // The aspects are flags and are compared whole, so an extra aspect told along with the right
    // one fails as well.
    QCOMPARE(spy.at(0).at(1).value<FieldAspects>(), aspect);
    // A name the document does not hold changes nothing and tells nothing.
    doc.setText(QStringLiteral("NOUVEAU_7"), QStringLiteral("x"));
    // The spy was not cleared, so this is still the one signal from above.
    QCOMPARE(spy.count(), 1);
}

void TestDocumentSheet::freeFields()
{
    SheetDocument doc;
    QSignalSpy added(&doc, &SheetDocument::freeFieldAdded);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    font.setItalic(true);
    // addFreeField() takes no font: the new field gets the one NOM has at that moment, so NOM is
    // changed first.
    doc.setFont(QStringLiteral("NOM"), font);
    // The name comes from prefix and number, "NOUVEAU" and 3 giving "NOUVEAU_3"; the text
    // "Nouveau_3" has no part in it.
    const QString name = doc.addFreeField(3, QStringLiteral("NOUVEAU"), QStringLiteral("Nouveau_3"),
                                          {10, 20, 100, 23});
    QCOMPARE(name, QStringLiteral("NOUVEAU_3"));
    QCOMPARE(added.count(), 1);
    // Read only until the document changes again; further down the field is looked up by name
    // anew.
    const FieldState *free = doc.field(name);
    QVERIFY(free);
    QCOMPARE(free->text, QStringLiteral("Nouveau_3"));
    QCOMPARE(free->font.family(), QStringLiteral("Arial"));
    QCOMPARE(free->font.pointSize(), 9);
    QVERIFY(free->font.italic());
    QVERIFY(free->border);
    QVERIFY(!free->threeD);
    QCOMPARE(doc.editOrder().last(), name);
    QCOMPARE(doc.freeFields(), QStringList{name});

    // A later change of NOM's font does not reach it.
    font.setPointSize(20);
    doc.setFont(QStringLiteral("NOM"), font);
    QCOMPARE(doc.field(name)->font.pointSize(), 9);

    // A name taken, by a free field or a fixed one, adds nothing.
    for (const auto &[prefix, number] :
         {std::pair{QStringLiteral("NOUVEAU"), 3}, std::pair{QStringLiteral("ACTE"), 1}}) {
        // The pairs name NOUVEAU_3, added above, and the fixed field ACTE_1.
        QVERIFY_THROWS_EXCEPTION(Error, doc.addFreeField(number, prefix, QString(), {}));
    }
    QCOMPARE(added.count(), 1);
    QCOMPARE(doc.freeFields().size(), 1);

    // Fixed fields stay; a free one goes and its name is free again.
    QVERIFY(!doc.removeFreeField(QStringLiteral("NOM")));
    QVERIFY(doc.removeFreeField(name));
    QVERIFY(!doc.field(name));
    QVERIFY(doc.freeFields().isEmpty());
    QCOMPARE(doc.text(FieldId::COCHE_NP_COMP), QString());
    // Would throw Error, as above, if the removal had left the name taken.
    QCOMPARE(doc.addFreeField(3, QStringLiteral("NOUVEAU"), QString(), {}), name);
}

void TestDocumentSheet::stampViewAndPresentation()
{
    SheetDocument doc;
    QSignalSpy stamp(&doc, &SheetDocument::stampChanged);
    QSignalSpy view(&doc, &SheetDocument::viewOptionsChanged);
    QSignalSpy presentation(&doc, &SheetDocument::presentationChanged);

    StampState s = doc.stamp();
    // Two members change in one setStamp(), which still makes a single signal.
    s.angle = 90;
    s.colour = QColor(0, 0, 128);
    doc.setStamp(s);
    doc.setStamp(s);
    QCOMPARE(stamp.count(), 1);
    QCOMPARE(doc.stamp().angle, 90);

    QVERIFY(doc.viewOptions().framed);
    QVERIFY(!doc.viewOptions().locked);
    // Options are set as a whole: copy them, change a member and give the copy back, so that the
    // others keep their values.
    ViewOptions v = doc.viewOptions();
    v.locked = true;
    doc.setViewOptions(v);
    doc.setViewOptions(v);
    QCOMPARE(view.count(), 1);
    QVERIFY(doc.viewOptions().locked);

    QCOMPARE(doc.presentation().panel, QRect(0, -10, 772, 1110));
    Presentation p = doc.presentation();
    // From the top left corner (0, -10), a shift of (5, -3) leads to (5, -13).
    p.panel.translate(5, -3);
    doc.setPresentation(p);
    doc.setPresentation(p);
    QCOMPARE(presentation.count(), 1);
    QCOMPARE(doc.presentation().panel.topLeft(), QPoint(5, -13));
}

void TestDocumentSheet::identityLink_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("ddn");
    QTest::addColumn<QString>("matricule");
    QTest::addColumn<bool>("held");
    QTest::newRow("as imported") << "DURAND ELISE"
                                 << "02/05/1985"
                                 << "2850275123456" << true;
    // The number may differ and the link still holds; name and birth date must both agree.
    QTest::newRow("number typed") << "DURAND ELISE"
                                  << "02/05/1985"
                                  << "1" << true;
    QTest::newRow("other name") << "DURAND ELIZE"
                                << "02/05/1985"
                                << "2850275123456" << false;
    QTest::newRow("other birth") << "DURAND ELISE"
                                 << "03/05/1985"
                                 << "2850275123456" << false;
}

void TestDocumentSheet::identityLink()
{
    QFETCH(QString, nom);
    QFETCH(QString, ddn);
    QFETCH(QString, matricule);
    QFETCH(bool, held);
    SheetDocument doc;
    QVERIFY(!doc.holdsLinkedPatient());
    QSignalSpy spy(&doc, &SheetDocument::identityLinkChanged);
    // Linked while the fields still hold the design's texts, so the answer has to follow the texts
    // set afterwards.
    doc.setIdentityLink({QStringLiteral("P17"), QStringLiteral("DURAND ELISE"),
                         QStringLiteral("02/05/1985"), QStringLiteral("2850275123456")});
    QCOMPARE(spy.count(), 1);
    doc.setText(FieldId::NOM, nom);
    doc.setText(FieldId::DDN, ddn);
    doc.setText(FieldId::MATRICULE, matricule);
    QCOMPARE(doc.holdsLinkedPatient(), held);
    // The three fields keep their texts, yet an empty link holds no patient.
    doc.setIdentityLink({});
    QVERIFY(!doc.holdsLinkedPatient());
}

QTEST_MAIN(TestDocumentSheet)
#include "tst_document_sheet.moc"
