// The form's boxes in the real main window: found off the window's thread and mapped to the
// panel when used, the fields snapped to them while dragged, and placed on them by
// "Placer les champs sur les cadres".
#include "app/commands.h"
#include "app/formimage/formimagecommands.h"
#include "app/mainwindow.h"
#include "app/placement/autoplacement.h"
#include "app/placement/boxoutline.h"
#include "app/placement/boxsnapping.h"
#include "app/placement/detectedboxes.h"
#include "app/placement/formboxplacement.h"
#include "app/placement/placeablefields.h"
#include "app/placement/placement.h"
#include "app/placement/placementplan.h"
#include "app/placement/placementundo.h"
#include "app/print/pdfexport.h"
#include "busypicture.h"
#include "core/clock.h"
#include "pdftools.h"
#include "programfixture.h"
#include "sheet/boxfit.h"
#include "sheet/boxsnap.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <cmath>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

constexpr Qt::Edges kAllEdges = Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge;

FormBoxPlacement *boxPlacement(const ProgramFixture &f)
{
    return f.window()->findChild<FormBoxPlacement *>();
}

// The boxes of the picture shown, once the search has come back to the window's thread.
QList<PanelBox> readyBoxes(const ProgramFixture &f)
{
    DetectedBoxes *boxes = boxPlacement(f)->boxes();
    if (!QTest::qWaitFor([boxes] { return boxes->isReady(); }, 10000))
        return {};
    return boxes->panelBoxes();
}

QList<QRect> insidesOf(const QList<PanelBox> &boxes)
{
    QList<QRect> insides;
    for (const PanelBox &box : boxes)
        insides.append(box.inside);
    return insides;
}

// A mouse event as the window system gives it to the widget that took the press.
void send(QWidget *target, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
          Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button,
                      buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

struct Drag
{
    QWidget *target;
    QPoint start;
    Qt::KeyboardModifiers during;
};

// Press with `pressKeys` at `local`, then moves by `delta` with `during` held.
Drag beginDrag(QWidget *field, const QPoint &local, const QPoint &delta,
               Qt::KeyboardModifiers pressKeys, Qt::KeyboardModifiers during)
{
    QWidget *child = field->childAt(local);
    QWidget *target = child ? child : field;
    const QPoint start = field->mapToGlobal(local);
    send(target, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, pressKeys);
    send(target, QEvent::MouseMove, start + delta / 2, Qt::NoButton, Qt::LeftButton, during);
    send(target, QEvent::MouseMove, start + delta, Qt::NoButton, Qt::LeftButton, during);
    return {target, start + delta, during};
}

void endDrag(const Drag &drag)
{
    send(drag.target, QEvent::MouseButtonRelease, drag.start, Qt::LeftButton, Qt::NoButton,
         drag.during);
}

// A place for a field of `size` where no box is near.
QRect placeWithoutBox(const QList<QRect> &insides, const QSize &size)
{
    for (int y = 1000; y > 0; y -= 7) {
        for (int x = 5; x < 700; x += 11) {
            const QRect rect(QPoint(x, y), size);
            bool clear = fitIntoBox(rect, insides).box < 0;
            for (const QRect &inside : insides)
                clear = clear && !inside.adjusted(-8, -8, 8, 8).intersects(rect);
            if (clear)
                return rect;
        }
    }
    return {};
}

// A new scan of the built-in form: the picture of `original` drawn at `resolution` times its
// size, turned by `degrees` about its middle, reduced by `reduced` and shifted by `shift`
// millimetres, on a sheet `margin` millimetres larger on every side (a larger scanner bed).
struct Scan
{
    QImage picture;
    QTransform map; // from the original's pixels to the scan's
};

Scan newScan(const QImage &original, double degrees, double resolution, double margin,
             const QPointF &shift, double reduced, double keystone)
{
    const double perMm = resolution * original.width() / 210.0; // the picture is an A4 page
    const QSizeF page = QSizeF(original.size()) * resolution + QSizeF(2, 2) * margin * perMm;
    QImage scan(page.toSize(), QImage::Format_RGB32);
    scan.fill(Qt::white);
    QTransform map;
    map.translate(scan.width() / 2.0 + shift.x() * perMm, scan.height() / 2.0 + shift.y() * perMm);
    map.rotate(degrees);
    map.scale(resolution * reduced, resolution * reduced);
    map.translate(-original.width() / 2.0, -original.height() / 2.0);
    map = QTransform(1, 0, 0, 0, 1, keystone / original.height(), 0, 0, 1) * map;
    // Sampled first at the scan's resolution, each pixel the mean of what it covers, as a
    // scanner's optics take the paper.
    const QImage sampled = original.scaled((QSizeF(original.size()) * resolution).toSize(),
                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&scan);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(QTransform::fromScale(double(original.width()) / sampled.width(),
                                               double(original.height()) / sampled.height()) *
                         map);
    painter.drawImage(0, 0, sampled);
    return {scan, map};
}

// From the picture's pixels to the panel's, as the picture is stretched over it.
QTransform pictureToPanel(const QWidget *image, const QSize &picture)
{
    return QTransform::fromScale(double(image->width()) / picture.width(),
                                 double(image->height()) / picture.height()) *
           QTransform::fromTranslate(image->x(), image->y());
}

QRectF continuous(const QRect &r)
{
    return QRectF(r.x(), r.y(), r.width(), r.height());
}
} // namespace

class TestFormBoxPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { SetTodayForTests(QDate(2026, 3, 12)); }
    void cleanup() { SetTodayForTests(QDate()); }

    void boxesFollowThePanel();
    void boxesStayOnThePictureShown();
    void newPictureIsSearchedAgain();
    void automaticPlacement_data();
    void automaticPlacement();
    void automaticPlacementWithoutBoxes();
    void secondRunMovesNothing();
    void layoutFollowsANewScan_data();
    void layoutFollowsANewScan();
    void realignedSentence_data();
    void realignedSentence();
    void drawnBoxes();
    void busyPictureKeepsTheWindowAnswering();
    void snapping_data();
    void snapping();
    void tickSnapsByItsCentre_data();
    void tickSnapsByItsCentre();
    void lockDisablesTheEntries();
};

// The boxes are kept in picture pixels: stretching the panel from the presentation window
// stretches them with it.
void TestFormBoxPlacement::boxesFollowThePanel()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    const QList<PanelBox> before = readyBoxes(f);
    QVERIFY(before.size() > 30);
    ImagePanel *panel = f.window()->imagePanel();
    panel->resize(panel->width() * 2, panel->height());
    const QList<PanelBox> after = boxPlacement(f)->boxes()->panelBoxes();
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        QVERIFY(qAbs(after[i].inside.left() - 2 * before[i].inside.left()) <= 2);
        QVERIFY(qAbs(after[i].inside.width() - 2 * before[i].inside.width()) <= 3);
        QCOMPARE(after[i].inside.top(), before[i].inside.top());
        QVERIFY(after[i].outer.contains(after[i].inside));
    }
}

// A box along the picture's edge, the picture stretched by a ratio that no binary fraction
// holds (481 / 120): on the panel the box ends at the picture's edge, not a pixel past it.
void TestFormBoxPlacement::boxesStayOnThePictureShown()
{
    QImage picture(120, 100, QImage::Format_Grayscale8);
    picture.fill(255);
    QPainter p(&picture);
    p.fillRect(QRect(20, 20, 100, 1), Qt::black);
    p.fillRect(QRect(20, 79, 100, 1), Qt::black);
    p.fillRect(QRect(20, 20, 1, 60), Qt::black);
    p.fillRect(QRect(119, 20, 1, 60), Qt::black);
    p.end();
    FormImage image(nullptr);
    image.setGeometry(1, 0, 481, 481);
    image.setPicture(picture);
    DetectedBoxes detected(&image, nullptr);
    QVERIFY(QTest::qWaitFor([&detected] { return detected.isReady(); }, 10000));
    QCOMPARE(detected.boxes().size(), 1);
    QCOMPARE(detected.boxes().first().rect.right(), 119);
    const QList<PanelBox> shown = detected.panelBoxes();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().outer.right(), image.geometry().right());
    QVERIFY(shown.first().outer.contains(shown.first().inside));
}

// A new form image is searched again; until its boxes come back nothing snaps to the old
// ones, and what was done on the old image can no longer be undone.
void TestFormBoxPlacement::newPictureIsSearchedAgain()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    QVERIFY(!readyBoxes(f).isEmpty());
    f.command("mnu_Add_CompoEdit")->trigger();
    QVERIFY(f.window()->partContext().placementUndo->stack()->canUndo());

    const QString blank = f.home.path() + s("/vierge.jpg");
    QImage white(600, 800, QImage::Format_RGB32);
    white.fill(Qt::white);
    QVERIFY(white.save(blank));
    DetectedBoxes *boxes = boxPlacement(f)->boxes();
    QSignalSpy found(boxes, &DetectedBoxes::found);
    f.window()->imageCommands()->changeImage(blank);
    QVERIFY(!boxes->isReady());
    QVERIFY(boxes->panelBoxes().isEmpty());
    QVERIFY(!f.window()->partContext().placementUndo->stack()->canUndo());
    QVERIFY(found.wait(10000));
    QCOMPARE(boxes->pictureSize(), QSize(600, 800));
    QVERIFY(boxes->panelBoxes().isEmpty());
}

void TestFormBoxPlacement::automaticPlacement_data()
{
    QTest::addColumn<int>("seed");
    for (int seed = 0; seed < 4; ++seed)
        QTest::addRow("displacements %d", seed) << seed;
}

// Every field of the built-in form moved off its box by up to 6 pixels comes back inside it;
// a free text field far from any box stays; one step undoes it all.
void TestFormBoxPlacement::automaticPlacement()
{
    QFETCH(int, seed);
    ProgramFixture f;
    f.command("mnu_Add_CompoEdit")->trigger();
    QVERIFY(f.showAndActivate());
    const QList<QRect> insides = insidesOf(readyBoxes(f));
    QVERIFY(!insides.isEmpty());

    Placement *placement = f.window()->placement();
    const QList<QWidget *> fields = PlaceableFields(f.sheet(), placement);
    SheetEdit *free = f.edit("NOUVEAU_1");
    QVERIFY(fields.contains(free));
    const QRect away = placeWithoutBox(insides, free->size());
    QVERIFY(!away.isNull());
    free->setGeometry(away);

    const QList<QPoint> offsets{{-6, -6}, {6, 6}, {-6, 6}, {6, -6}, {6, 0}, {0, -6}, {-4, 3}};
    QHash<QString, int> home;
    QHash<QString, QRect> displaced;
    for (int i = 0; i < fields.size(); ++i) {
        QWidget *field = fields[i];
        if (field == free)
            continue;
        home.insert(field->objectName(),
                    fitIntoBox(field->geometry(), insides, ResizableDirections(field)).box);
        QVERIFY2(home.value(field->objectName()) >= 0, qPrintable(field->objectName()));
        field->move(field->pos() + offsets[(3 * i + seed) % offsets.size()]);
        displaced.insert(field->objectName(), field->geometry());
    }
    QCOMPARE(home.size(), 31);

    f.command("Placerleschampssurlescadres1")->trigger();
    QCOMPARE(f.dialogs->messages(), QStringList{s("31 champs placés sur leur cadre.\n\n"
                                                  "Sans cadre, laissé à sa place : NOUVEAU_1")});
    QCOMPARE(free->geometry(), away);
    for (QWidget *field : fields) {
        if (field == free)
            continue;
        const QRect inside = insides.at(home.value(field->objectName()));
        const QRect placed = field->geometry();
        const QString what = field->objectName() + s(" at ") + QString::number(placed.x()) +
                             s(",") + QString::number(placed.y());
        if (qobject_cast<DateEdit *>(field))
            QVERIFY2(placed.left() >= inside.left() && placed.right() <= inside.right(),
                     qPrintable(what));
        else if (qobject_cast<SheetEdit *>(field)->isTickField())
            QVERIFY2(inside.contains(placed.center()), qPrintable(what));
        else
            QVERIFY2(inside.contains(placed), qPrintable(what));
    }

    // One step back puts every field where it was.
    QUndoStack *stack = f.window()->partContext().placementUndo->stack();
    QCOMPARE(stack->count(), 2); // the free text field added, then the placement
    f.command("Annulerleplacement1")->trigger();
    for (QWidget *field : fields) {
        if (field != free)
            QCOMPARE(field->geometry(), displaced.value(field->objectName()));
    }
    QVERIFY(f.edit("NOUVEAU_1"));
    f.command("Rtablirleplacement1")->trigger();
    QVERIFY(!f.command("Rtablirleplacement1")->isEnabled());
    QCOMPARE(f.edit("NOM")->geometry().topLeft(),
             fitIntoBox(displaced.value(s("NOM")), insides).rect.topLeft());
}

void TestFormBoxPlacement::automaticPlacementWithoutBoxes()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    const QString blank = f.home.path() + s("/vierge.jpg");
    QImage white(600, 800, QImage::Format_RGB32);
    white.fill(Qt::white);
    QVERIFY(white.save(blank));
    f.window()->imageCommands()->changeImage(blank);
    f.dialogs->clear();
    const QRect nom = f.edit("NOM")->geometry();
    // Chosen before the search came back: the command runs when it comes, once though chosen
    // twice, a busy cursor showing meanwhile.
    AutoPlacement *placing = boxPlacement(f)->autoPlacement();
    f.command("Placerleschampssurlescadres1")->trigger();
    QVERIFY(placing->isWaiting());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    f.command("Placerleschampssurlescadres1")->trigger();
    QVERIFY(f.dialogs->messages().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!placing->isWaiting(), 10000);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(f.dialogs->messages(),
             QStringList{s("Aucun cadre n'a été trouvé dans l'image du formulaire : les champs "
                           "restent à leur place.")});
    QCOMPARE(f.edit("NOM")->geometry(), nom);
    QVERIFY(!f.command("Annulerleplacement1")->isEnabled());
}

// A second placement finds every field on its box: it says so and adds no step to undo.
void TestFormBoxPlacement::secondRunMovesNothing()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    QVERIFY(!readyBoxes(f).isEmpty());
    f.edit("NOM")->move(f.edit("NOM")->pos() + QPoint(4, -3));
    f.command("Placerleschampssurlescadres1")->trigger();
    QCOMPARE(f.dialogs->messages().size(), 1);
    QVERIFY(!f.dialogs->messages().constFirst().startsWith(s("Tous")));
    QUndoStack *stack = f.window()->partContext().placementUndo->stack();
    const int steps = stack->count();
    QCOMPARE(steps, 1);
    f.dialogs->clear();
    f.command("Placerleschampssurlescadres1")->trigger();
    QCOMPARE(f.dialogs->messages(), QStringList{s("Tous les champs étaient déjà sur leur cadre.")});
    QCOMPARE(stack->count(), steps);
}

void TestFormBoxPlacement::layoutFollowsANewScan_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("resolution");  // of the scan, to the built-in picture's
    QTest::addColumn<double>("margin");      // millimetres of scanner bed around the page
    QTest::addColumn<QPointF>("shift");      // millimetres
    QTest::addColumn<double>("reduced");     // by the copier
    QTest::addColumn<double>("keystone");    // the page's foot smaller than its head by this share
    QTest::addColumn<QStringList>("erased"); // the boxes of these fields
    QTest::addColumn<int>("added");          // false boxes

    const QStringList none;
    QTest::newRow("turned 1.5°") << 1.5 << 1.0 << 0.0 << QPointF() << 1.0 << 0.0 << none << 0;
    QTest::newRow("turned -3°, 150 dpi")
        << -3.0 << 150.0 / 96 << 0.0 << QPointF(3, -2) << 1.0 << 0.0 << none << 0;
    QTest::newRow("turned 3°, at 0.75")
        << 3.0 << 0.75 << 0.0 << QPointF(-2, 3) << 1.0 << 0.0 << none << 0;
    QTest::newRow("at 0.5") << 0.6 << 0.5 << 0.0 << QPointF(3, -2) << 1.0 << 0.0 << none << 0;
    QTest::newRow("at 2, turned -2°")
        << -2.0 << 2.0 << 0.0 << QPointF(-3, 1) << 1.0 << 0.0 << none << 0;
    QTest::newRow("shifted 30 mm on a larger bed")
        << -1.0 << 1.0 << 40.0 << QPointF(30, -25) << 1.0 << 0.0 << none << 0;
    QTest::newRow("reduced to 90 % by the copier")
        << 1.2 << 1.0 << 0.0 << QPointF(4, 6) << 0.9 << 0.0 << none << 0;
    QTest::newRow("photographed, its foot further away")
        << 0.8 << 1.0 << 0.0 << QPointF(2, 3) << 1.0 << 0.02 << none << 0;
    QTest::newRow("boxes erased, false boxes")
        << 2.0 << 1.0 << 0.0 << QPointF(5, 4) << 1.0 << 0.0
        << QStringList{s("ASSURE"), s("TARIF_2"), s("COCHE_ALD_1")} << 4;
    QTest::newRow("all at once") << -2.5 << 1.5 << 30.0 << QPointF(-30, 20) << 0.95 << 0.0
                                 << QStringList{s("CCAM_1")} << 3;
}

// After a new scan of the form is loaded, the one command carries the whole layout onto it
// and fits every field into its box: each ends on its box within 2 pixels or is named; the
// free text field and the stamp follow the form; one step undoes it all.
void TestFormBoxPlacement::layoutFollowsANewScan()
{
    QFETCH(double, degrees);
    QFETCH(double, resolution);
    QFETCH(double, margin);
    QFETCH(QPointF, shift);
    QFETCH(double, reduced);
    QFETCH(double, keystone);
    QFETCH(QStringList, erased);
    QFETCH(int, added);
    ProgramFixture f;
    f.command("mnu_Add_CompoEdit")->trigger();
    QVERIFY(f.showAndActivate());
    const QList<PanelBox> boxes = readyBoxes(f);
    const QList<QRect> insides = insidesOf(boxes);
    QVERIFY(!insides.isEmpty());
    DetectedBoxes *detected = boxPlacement(f)->boxes();
    const QList<FormBox> pictureBoxes = detected->boxes();
    QCOMPARE(pictureBoxes.size(), boxes.size());

    Placement *placement = f.window()->placement();
    const QList<QWidget *> fields = PlaceableFields(f.sheet(), placement);
    SheetEdit *free = f.edit("NOUVEAU_1");
    free->setGeometry(placeWithoutBox(insides, free->size()));
    // The layout as a placement leaves it: each field on its box.
    f.command("Placerleschampssurlescadres1")->trigger();
    QHash<QString, int> home;
    QHash<QString, QRect> size;
    for (QWidget *field : fields) {
        const BoxFit fit = fitIntoBox(field->geometry(), insides, ResizableDirections(field));
        if (field != free && fit.box >= 0 && !fit.tooSmall && fit.rect == field->geometry()) {
            home.insert(field->objectName(), fit.box);
            size.insert(field->objectName(), field->geometry());
        }
    }
    QVERIFY2(home.size() >= 30, qPrintable(QString::number(home.size())));

    // The scan, drawn from the picture with some boxes taken off and others added.
    const FormImage *image = f.window()->imagePanel()->image();
    QImage original = image->picture().convertToFormat(QImage::Format_RGB32);
    const QTransform toPanel = pictureToPanel(image, original.size());
    {
        QPainter painter(&original);
        for (const QString &name : erased)
            painter.fillRect(pictureBoxes.at(home.value(name)).rect.adjusted(-1, -1, 1, 1),
                             Qt::white);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        int made = 0;
        for (int y = 40; y < original.height() - 60 && made < added; y += 37) {
            for (int x = 20; x < original.width() - 140 && made < added; x += 53) {
                const QRect frame(x, y, 40 + 17 * made, 18);
                bool clear = true;
                for (const FormBox &box : pictureBoxes)
                    clear = clear && !box.rect.adjusted(-12, -12, 12, 12).intersects(frame);
                for (QWidget *field : fields) {
                    const QRect onPicture =
                        toPanel.inverted().mapRect(field->geometry()).adjusted(-12, -12, 12, 12);
                    clear = clear && !onPicture.intersects(frame);
                }
                if (clear) {
                    painter.drawRect(frame);
                    ++made;
                }
            }
        }
        QCOMPARE(made, added);
    }
    const Scan scan = newScan(original, degrees, resolution, margin, shift, reduced, keystone);
    const QString path = f.home.path() + s("/scan.jpg");
    QVERIFY(scan.picture.save(path, "JPG", 90));
    const QHash<QString, QRect> before = [&] {
        QHash<QString, QRect> places;
        for (QWidget *field : fields)
            places.insert(field->objectName(), field->geometry());
        places.insert(s("NOTE"), f.sheet()->note()->geometry());
        return places;
    }();
    f.window()->imageCommands()->changeImage(path);
    QTRY_VERIFY_WITH_TIMEOUT(detected->isReady(), 10000);
    QCOMPARE(image->geometry(), toPanel.mapRect(QRect(QPoint(), original.size())));
    // Where a point of the panel over the built-in picture lies on the panel over the scan.
    const QTransform truth =
        toPanel.inverted() * scan.map * pictureToPanel(image, scan.picture.size());
    // How long the middle lines of a rectangle of the panel are once carried there.
    const auto carriedSize = [&truth](const QRectF &r) {
        const QPointF c = r.center(), across(r.width() / 2, 0), down(0, r.height() / 2);
        return QSizeF(QLineF(truth.map(c - across), truth.map(c + across)).length(),
                      QLineF(truth.map(c - down), truth.map(c + down)).length());
    };
    f.dialogs->clear();

    f.command("Placerleschampssurlescadres1")->trigger();
    QCOMPARE(f.dialogs->messages().size(), 1);
    const QString said = f.dialogs->messages().constFirst();
    QVERIFY2(said.startsWith(s("Le formulaire a été recalé sur l'image (")), qPrintable(said));
    QVERIFY2(!said.contains(QLatin1Char('\n')), qPrintable(said));
    const QString unplacedPart = said.mid(said.indexOf(s("sans cadre")));
    QVERIFY2(unplacedPart.contains(s("NOUVEAU_1")), qPrintable(said));
    const QList<PanelBox> found = detected->panelBoxes();
    int placed = 0;
    for (auto at = home.cbegin(); at != home.cend(); ++at) {
        const QString &name = at.key();
        QWidget *field = f.sheet()->field(name);
        // Its box, carried as the box search measures it: straight about its centre.
        const QRectF was = toPanel.mapRect(continuous(pictureBoxes.at(at.value()).inside()));
        QRectF exact(QPointF(), carriedSize(was));
        exact.moveCenter(truth.map(was.center()));
        // The pixels wholly within its lines, as the panel shows them.
        const QRectF box(QPointF(std::ceil(exact.left()), std::ceil(exact.top())),
                         QPointF(std::floor(exact.right()), std::floor(exact.bottom())));
        const auto off = [&box, field](const QRectF &r, bool both) {
            const Qt::Orientations sized =
                both ? Qt::Horizontal | Qt::Vertical : ResizableDirections(field);
            return std::max(sized & Qt::Horizontal ? std::max(std::abs(r.left() - box.left()),
                                                              std::abs(r.right() - box.right()))
                                                   : std::abs(r.center().x() - box.center().x()),
                            sized & Qt::Vertical ? std::max(std::abs(r.top() - box.top()),
                                                            std::abs(r.bottom() - box.bottom()))
                                                 : std::abs(r.center().y() - box.center().y()));
        };
        const bool listed =
            unplacedPart.contains(QRegularExpression(s("[:,] ") + name + s("(,|\\.| ;)")));
        if (erased.contains(name))
            QVERIFY2(listed, qPrintable(name + s(" not named: ") + said));
        if (listed) {
            // Only when the search did not find its box on the scan, or found it smaller than
            // the field carried by far.
            const Qt::Orientations sized = ResizableDirections(field);
            const QSizeF along = carriedSize(continuous(size.value(name)));
            const QSizeF carried(sized & Qt::Horizontal ? along.width() : 0,
                                 sized & Qt::Vertical ? along.height() : 0);
            for (const PanelBox &candidate : found) {
                const QRectF inside = continuous(candidate.inside);
                const bool squeezes = inside.width() < 0.92 * carried.width() ||
                                      inside.height() < 0.92 * carried.height();
                QVERIFY2(off(inside, true) > 2 || squeezes,
                         qPrintable(name + s(" named though its box was found: ") + said));
            }
            continue;
        }
        const double by = off(continuous(field->geometry()), false);
        QVERIFY2(by <= 2,
                 qPrintable(QStringLiteral("%1 off by %2: %3").arg(name).arg(by).arg(said)));
        ++placed;
    }
    // Most fields: the others' boxes are erased or lost in the scan.
    QVERIFY2(3 * placed >= 2 * home.size(), qPrintable(said));
    // The free text field and the stamp followed the form.
    for (const QString &name : {s("NOUVEAU_1"), s("NOTE")}) {
        const QWidget *widget = f.sheet()->field(name);
        const QPointF expected = truth.map(continuous(before.value(name)).center());
        const QPointF off = continuous(widget->geometry()).center() - expected;
        QVERIFY2(
            std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1,
            qPrintable(QStringLiteral("%1 off by %2, %3").arg(name).arg(off.x()).arg(off.y())));
    }

    // One step back puts the whole layout where it was.
    QUndoStack *stack = f.window()->partContext().placementUndo->stack();
    QCOMPARE(stack->count(), 1);
    f.command("Annulerleplacement1")->trigger();
    for (auto place = before.cbegin(); place != before.cend(); ++place)
        QCOMPARE(f.sheet()->field(place.key())->geometry(), place.value());

    // Done again, on the form now followed, it moves nothing and says so.
    f.command("Rtablirleplacement1")->trigger();
    f.dialogs->clear();
    f.command("Placerleschampssurlescadres1")->trigger();
    QCOMPARE(f.dialogs->messages().size(), 1);
    QVERIFY2(f.dialogs->messages().constFirst().startsWith(s("Aucun champ n'a été déplacé")),
             qPrintable(f.dialogs->messages().constFirst()));
    QCOMPARE(stack->count(), 1);
}

void TestFormBoxPlacement::realignedSentence_data()
{
    QTest::addColumn<QTransform>("map");
    QTest::addColumn<int>("placed");
    QTest::addColumn<QStringList>("withoutBox");
    QTest::addColumn<QStringList>("tooSmall");
    QTest::addColumn<QString>("said");

    const QPointF middle(386, 555);
    const auto turned = [&middle](double degrees, double sx, double sy) {
        return QTransform::fromTranslate(-middle.x(), -middle.y()) *
               QTransform().rotate(degrees).scale(sx, sy) *
               QTransform::fromTranslate(middle.x(), middle.y());
    };
    // 113 pixels are 30 mm at 96 pixels an inch.
    QTest::newRow("shifted") << QTransform::fromTranslate(113, -38) << 31 << QStringList()
                             << QStringList()
                             << s("Le formulaire a été recalé sur l'image (décalé de 30 mm vers "
                                  "la droite et de 10 mm vers le haut) : 31 champs placés sur "
                                  "leur cadre.");
    QTest::newRow("turned, one without a box")
        << turned(-1.5, 1, 1) << 30 << QStringList{s("NOUVEAU_1")} << QStringList()
        << s("Le formulaire a été recalé sur l'image (tourné de 1,5° dans le sens antihoraire) "
             ": 30 champs placés sur leur cadre ; sans cadre, déplacé avec le formulaire : "
             "NOUVEAU_1.");
    QTest::newRow("reduced, shifted left and down")
        << turned(0, 0.75, 0.75) * QTransform::fromTranslate(-19, 19) << 1
        << QStringList{s("NOM"), s("CPAM")} << QStringList{s("VILLE")}
        << s("Le formulaire a été recalé sur l'image (décalé de 5 mm vers la gauche et de 5 mm "
             "vers le bas, à 75 %) : 1 champ placé sur son cadre ; sans cadre, déplacés avec le "
             "formulaire : NOM, CPAM ; cadre trop petit, déplacé avec le formulaire : VILLE.");
    QTest::newRow("stretched unequally")
        << turned(2, 0.87, 0.91) << 29 << QStringList() << QStringList{s("CPAM"), s("MEDECIN")}
        << s("Le formulaire a été recalé sur l'image (tourné de 2,0° dans le sens horaire, à "
             "87 % en largeur et 91 % en hauteur) : 29 champs placés sur leur cadre ; cadres "
             "trop petits, déplacés avec le formulaire : CPAM, MEDECIN.");
}

// What the realignment did, in one sentence: its negligible parts left out.
void TestFormBoxPlacement::realignedSentence()
{
    QFETCH(QTransform, map);
    QFETCH(int, placed);
    QFETCH(QStringList, withoutBox);
    QFETCH(QStringList, tooSmall);
    QFETCH(QString, said);
    PlacementPlan plan;
    plan.placed = placed;
    plan.withoutBox = withoutBox;
    plan.tooSmall = tooSmall;
    QCOMPARE(realignedSummary(plan, map, QPointF(386, 555)), said);
}

// Boxes drawn on a blank form: VILLE lies over two boxes of one line sharing their middle
// line and keeps them both; CPAM lies over a box far narrower than itself and is left where
// it is, named; the fields with no box are named too.
void TestFormBoxPlacement::drawnBoxes()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    const QWidget *image = f.window()->imagePanel()->image();
    QImage picture(image->size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QRect ville = f.edit("VILLE")->geometry();
    const QRect cpam = f.edit("CPAM")->geometry();
    {
        QPainter painter(&picture);
        painter.translate(-image->pos());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // 2-pixel frames, by their outer bounds.
        auto frame = [&painter](const QRect &outer) {
            painter.drawRect(outer.x(), outer.y(), outer.width(), 2);
            painter.drawRect(outer.x(), outer.bottom() - 1, outer.width(), 2);
            painter.drawRect(outer.x(), outer.y(), 2, outer.height());
            painter.drawRect(outer.right() - 1, outer.y(), 2, outer.height());
        };
        const int middle = ville.left() + 108;
        frame(QRect(QPoint(ville.left() - 2, ville.top() - 2),
                    QPoint(middle + 1, ville.bottom() + 2)));
        frame(QRect(QPoint(middle, ville.top() - 2), ville.bottomRight() + QPoint(2, 2)));
        frame(QRect(cpam.topLeft() - QPoint(2, 2), QSize(61, cpam.height() + 4)));
    }
    const QString drawn = f.home.path() + s("/cadres.png");
    QVERIFY(picture.save(drawn));
    f.window()->imageCommands()->changeImage(drawn);
    QTRY_VERIFY_WITH_TIMEOUT(boxPlacement(f)->boxes()->isReady(), 10000);
    const QList<QRect> insides = insidesOf(boxPlacement(f)->boxes()->panelBoxes());
    QCOMPARE(insides.size(), 3);
    f.dialogs->clear();
    f.edit("VILLE")->move(ville.topLeft() + QPoint(3, 2));

    f.command("Placerleschampssurlescadres1")->trigger();
    QCOMPARE(f.edit("VILLE")->geometry(), ville);
    QCOMPARE(f.edit("CPAM")->geometry(), cpam);
    QCOMPARE(f.dialogs->messages().size(), 1);
    const QStringList parts = f.dialogs->messages().constFirst().split(s("\n\n"));
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts.at(0), s("1 champ placé sur son cadre."));
    QVERIFY2(parts.at(1).startsWith(s("Sans cadre, laissés à leur place : ")) &&
                 parts.at(1).contains(s("NOM, ")),
             qPrintable(parts.at(1)));
    QVERIFY(!parts.at(1).contains(s("VILLE")) && !parts.at(1).contains(s("CPAM")));
    QCOMPARE(parts.at(2), s("Cadre trop petit, laissé à sa place : CPAM"));
}

// A busy A4 page at 300 dpi as the form: the window goes on answering while its boxes are
// searched; the search gives up within its budget and the fields stay where they are.
void TestFormBoxPlacement::busyPictureKeepsTheWindowAnswering()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    QVERIFY(!readyBoxes(f).isEmpty());
    const QString busy = f.home.path() + s("/charge.bmp");
    QVERIFY(BusyPicture(QSize(2480, 3508)).save(busy));
    f.window()->imageCommands()->changeImage(busy);
    f.dialogs->clear();
    const QRect nom = f.edit("NOM")->geometry();

    QElapsedTimer clock, sinceTick;
    clock.start();
    sinceTick.start();
    qint64 longestWait = 0;
    QTimer ticks;
    connect(&ticks, &QTimer::timeout, &ticks,
            [&] { longestWait = qMax(longestWait, sinceTick.restart()); });
    ticks.start(10);
    f.command("Placerleschampssurlescadres1")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!f.dialogs->messages().isEmpty(), 10000);
    ticks.stop();
    QCOMPARE(f.dialogs->messages(),
             QStringList{s("L'image du formulaire est trop chargée pour que ses cadres y soient "
                           "trouvés : les champs restent à leur place.")});
    QVERIFY(boxPlacement(f)->boxes()->isTooBusy());
    QVERIFY2(longestWait < 500, qPrintable(QString::number(longestWait)));
    QCOMPARE(f.edit("NOM")->geometry(), nom);
    QVERIFY(!f.command("Annulerleplacement1")->isEnabled());
}

void TestFormBoxPlacement::snapping_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("resize");
    QTest::addColumn<QPoint>("off"); // where the dragged edges end, from the box's edges
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("snapped");

    QTest::newRow("move within 3 pixels snaps")
        << s("NOM") << false << QPoint(3, -2) << false << true;
    QTest::newRow("move within 4 pixels snaps")
        << s("ASSURE") << false << QPoint(-4, 4) << false << true;
    QTest::newRow("Alt held: no snap") << s("NOM") << false << QPoint(3, -2) << true << false;
    QTest::newRow("resize the right edge snaps")
        << s("ADRESSE") << true << QPoint(-3, 0) << false << true;
    QTest::newRow("resize with Alt held: no snap")
        << s("ADRESSE") << true << QPoint(-3, 0) << true << false;
    QTest::newRow("tick field snaps")
        << s("COCHE_MALADIE") << false << QPoint(2, 2) << false << true;
    QTest::newRow("date editor snaps") << s("DDN") << false << QPoint(-2, 1) << false << true;
}

// Real press, moves and release on the field: an edge that comes within 4 pixels of its
// box's edge snaps to it and the box is outlined while the drag lasts.
void TestFormBoxPlacement::snapping()
{
    QFETCH(QString, name);
    QFETCH(bool, resize);
    QFETCH(QPoint, off);
    QFETCH(bool, alt);
    QFETCH(bool, snapped);
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    const QList<PanelBox> boxes = readyBoxes(f);
    const QList<QRect> insides = insidesOf(boxes);
    QWidget *field = f.sheet()->field(name);
    const QRect start = field->geometry();
    const int box = fitIntoBox(start, insides, ResizableDirections(field)).box;
    QVERIFY(box >= 0);
    const QRect inside = insides.at(box);

    // Where the pointer alone would put the field.
    QRect free = start;
    QPoint grab(field->width() / 2, field->height() / 2);
    Qt::Edges moving = kAllEdges;
    Qt::KeyboardModifiers pressKeys = Qt::ControlModifier;
    if (resize) {
        free.setRight(inside.right() + off.x());
        grab = QPoint(field->width() - 3, field->height() / 2);
        moving = Qt::RightEdge;
        pressKeys = Qt::ShiftModifier;
    } else {
        free.moveTopLeft(inside.topLeft() + off);
    }
    // A tick field moved snaps by its centre.
    const auto *edit = qobject_cast<SheetEdit *>(field);
    const BoxSnap expected = edit && edit->isTickField() && !resize
                                 ? snapCentreToBoxes(free, insides)
                                 : snapToBoxes(free, moving, insides);
    QVERIFY(expected.box >= 0);
    QVERIFY(expected.rect != free);

    const QPoint delta =
        resize ? QPoint(free.right() - start.right(), 0) : free.topLeft() - start.topLeft();
    const Drag drag = beginDrag(field, grab, delta, pressKeys,
                                alt ? Qt::KeyboardModifiers(Qt::AltModifier) : pressKeys);
    BoxOutline *outline = boxPlacement(f)->snapping()->outline();
    QCOMPARE(outline->isVisible(), snapped);
    if (snapped)
        QCOMPARE(outline->surrounded(), boxes.at(expected.box).outer);
    QCOMPARE(field->geometry(), snapped ? expected.rect : free);
    endDrag(drag);
    QCOMPARE(field->geometry(), snapped ? expected.rect : free);
    QVERIFY(!outline->isVisible());

    // The drag, snap included, is one step of placing.
    f.command("Annulerleplacement1")->trigger();
    QCOMPARE(field->geometry(), start);
}

void TestFormBoxPlacement::tickSnapsByItsCentre_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("delta"); // the drag, from the field's design place
    QTest::addColumn<bool>("snaps");

    QTest::newRow("COCHE_MALADIE by 1, 1") << s("COCHE_MALADIE") << QPoint(1, 1) << true;
    QTest::newRow("COCHE_MALADIE by 1, 7") << s("COCHE_MALADIE") << QPoint(1, 7) << true;
    QTest::newRow("COCHE_MALADIE by -3, 4") << s("COCHE_MALADIE") << QPoint(-3, 4) << true;
    QTest::newRow("COCHE_ALD_1 by 2, -3") << s("COCHE_ALD_1") << QPoint(2, -3) << true;
    // Its X 6 pixels below the square: placed freely.
    QTest::newRow("COCHE_MALADIE by 1, 12") << s("COCHE_MALADIE") << QPoint(1, 12) << false;
}

// A tick field dragged near its square snaps to the place the automatic placement gives it,
// centred on the square, and its X prints inside the square's lines.
void TestFormBoxPlacement::tickSnapsByItsCentre()
{
    QFETCH(QString, name);
    QFETCH(QPoint, delta);
    QFETCH(bool, snaps);
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    const QList<PanelBox> boxes = readyBoxes(f);
    const QList<QRect> insides = insidesOf(boxes);
    SheetEdit *tick = f.sheet()->edit(name);
    tick->setText(s("X"));
    const QRect free = tick->geometry().translated(delta);
    const BoxFit fit = fitIntoBox(free, insides, {});
    QVERIFY(fit.box >= 0);
    const QRect inside = insides.at(fit.box);

    endDrag(beginDrag(tick, QPoint(8, 13), delta, Qt::ControlModifier, Qt::ControlModifier));
    QCOMPARE(tick->geometry(), snaps ? fit.rect : free);
    if (!snaps)
        return;

    QTemporaryDir out;
    const QString pdf = out.filePath(s("sheet.pdf"));
    QCOMPARE(
        ExportSheetPdf(pdf, *f.window()->printCommand(), *f.sheet(), f.window()->windowTitle()), 0);
    const QImage paper = RenderPdfPage(pdf, 96);
    QVERIFY(!paper.isNull());
    const QWidget *client = f.window()->clientArea()->widget();
    const QPoint panel = f.window()->imagePanel()->mapTo(client, QPoint(0, 0));
    // The X, a pixel taller than the square's inside, stands in its middle and on no line
    // but the square's own.
    const QRect square = inside.translated(panel);
    const QRect outer = boxes.at(fit.box).outer.translated(panel);
    const QRect ink = InkBox(paper, outer.adjusted(-12, -12, 12, 12));
    const QString where = QStringLiteral("X at %1,%2 %3x%4, square %5,%6 %7x%8")
                              .arg(ink.x())
                              .arg(ink.y())
                              .arg(ink.width())
                              .arg(ink.height())
                              .arg(square.x())
                              .arg(square.y())
                              .arg(square.width())
                              .arg(square.height());
    QVERIFY(!ink.isEmpty());
    QVERIFY2(outer.contains(ink), qPrintable(where));
    const QPoint off =
        (ink.topLeft() + ink.bottomRight()) - (square.topLeft() + square.bottomRight());
    QVERIFY2(qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2, qPrintable(where));
}

void TestFormBoxPlacement::lockDisablesTheEntries()
{
    ProgramFixture f;
    QVERIFY(f.showAndActivate());
    f.command("mnu_Add_CompoEdit")->trigger();
    f.command("Placerauclavier1")->trigger();
    QVERIFY(f.command("Placerauclavier1")->isChecked());
    const char *entries[] = {"Placerleschampssurlescadres1", "Placerauclavier1",
                             "Annulerleplacement1"};
    for (const char *entry : entries)
        QVERIFY2(f.command(entry)->isEnabled(), entry);

    f.command("mnu_VERROU")->trigger();
    for (const char *entry : entries)
        QVERIFY2(!f.command(entry)->isEnabled(), entry);
    QVERIFY(!f.command("Rtablirleplacement1")->isEnabled());
    QVERIFY(!f.command("Placerauclavier1")->isChecked());
    // Their shortcuts do nothing either.
    QTest::keyClick(f.window()->windowHandle(), Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(f.edit("NOUVEAU_1"));

    f.command("mnu_VERROU")->trigger();
    for (const char *entry : entries)
        QVERIFY2(f.command(entry)->isEnabled(), entry);
}

QTEST_MAIN(TestFormBoxPlacement)
#include "tst_formboxplacement.moc"
