// Printing through real CUPS queues (scripts/start-cups): every job takes its own printer's
// origin, whatever printer was chosen before, and the printer's correction moves and
// stretches its page only.
#include "app/commands.h"
#include "app/mainwindow.h"
#include "app/print/calibrationpage.h"
#include "app/print/printcommand.h"
#include "app/print/printersetupdialog.h"
#include "app/print/printqueue.h"
#include "app/program.h"
#include "core/ini.h"
#include "document/printercorrection.h"
#include "pdftools.h"
#include "programprocess.h"
#include "scripteddialogs.h"
#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"
#include "testfiles.h"
#include "testhome.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>
#include <csignal>
#include <functional>
#ifndef Q_OS_WIN
#include <sys/resource.h>
#endif

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The queues of scripts/start-cups and the margins their drivers declare, in points.
const QString kPlain = QStringLiteral("SorelaneSansMarges");
const QString kMargins = QStringLiteral("SorelaneMarges");
const QString kRefusing = QStringLiteral("SorelaneRefus");
const QString kLetter = QStringLiteral("SorelaneLettre"); // US Letter by default
const QMarginsF kDeclared(18, 36, 30, 24);
constexpr int kDpi = 288; // four pixels a point
constexpr qreal kPixel = 72.0 / kDpi;

class PrintingDialogs : public ScriptedDialogs
{
public:
    std::function<void(QPrinter &)> setUpPrinter;

    bool printDialog(QPrinter &printer) override
    {
        const bool ok = ScriptedDialogs::printDialog(printer);
        if (ok && setUpPrinter)
            setUpPrinter(printer);
        return ok;
    }
};

// Where cups-pdf writes the jobs of this user: the "Out" setting of its configuration.
QString cupsPdfFolder()
{
    QString folder = QStringLiteral("/var/spool/cups-pdf/${USER}");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QByteArray &raw : conf.readAll().split('\n')) {
            const QString line = QString::fromLocal8Bit(raw).trimmed();
            if (line.startsWith(QLatin1String("Out ")) || line.startsWith(QLatin1String("Out\t")))
                folder = line.mid(4).trimmed();
        }
    }
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QDir::home().dirName();
    folder.replace(QLatin1String("${HOME}"), QDir::homePath());
    folder.replace(QLatin1String("${USER}"), user);
    return folder;
}

// A complete PDF that the queue wrote since `since` whose name holds `title` (any name
// when it is empty), once it is complete.
QString waitForJob(const QString &title, const QDateTime &since, int seconds = 150)
{
    const QString folder = cupsPdfFolder();
    const QDateTime deadline = QDateTime::currentDateTime().addSecs(seconds);
    qint64 lastSize = -1;
    while (QDateTime::currentDateTime() < deadline) {
        const QString pattern =
            title.isEmpty() ? QStringLiteral("*.pdf") : QStringLiteral("*%1*.pdf").arg(title);
        for (const QFileInfo &file :
             QDir(folder).entryInfoList({pattern}, QDir::Files, QDir::Time)) {
            if (file.lastModified() < since.addSecs(-1))
                break;
            if (file.size() > 0 && file.size() == lastSize &&
                ReadPdfText(file.filePath()).error.isEmpty())
                return file.filePath();
            lastSize = file.size();
            break;
        }
        QTest::qWait(250);
    }
    return QString();
}

// The numbers of the jobs on `queue`, done or not, in order.
QList<int> jobsOn(const QString &queue)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"),
                 {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue});
    lpstat.waitForFinished(10000);
    const QByteArray prefix = queue.toLatin1() + '-';
    QList<int> jobs;
    for (const QByteArray &line : lpstat.readAllStandardOutput().split('\n')) {
        const QByteArray id = line.split(' ').value(0);
        if (id.startsWith(prefix))
            jobs.append(id.mid(prefix.size()).toInt());
    }
    std::sort(jobs.begin(), jobs.end());
    return jobs;
}

int lastJobOn(const QString &queue)
{
    const QList<int> jobs = jobsOn(queue);
    return jobs.isEmpty() ? 0 : jobs.last();
}

// The document of the first job on `queue` after job `before`, as CUPS received it (its
// spool keeps it); empty when none came.
QString jobAfter(const QString &queue, int before, int seconds = 60)
{
    const QDateTime deadline = QDateTime::currentDateTime().addSecs(seconds);
    while (QDateTime::currentDateTime() < deadline) {
        for (const int id : jobsOn(queue)) {
            if (id <= before)
                continue;
            const QString path =
                QStringLiteral("/var/spool/cups/d%1-001").arg(id, 5, 10, QLatin1Char('0'));
            if (ReadPdfText(path).error.isEmpty())
                return path;
            break;
        }
        QTest::qWait(250);
    }
    return QString();
}

bool isA4(const QString &pdf, QString *why)
{
    const PdfText text = ReadPdfText(pdf);
    const QSizeF size = text.pageSize;
    if (text.error.isEmpty() && qAbs(size.width() - 595.3) < 1.5 &&
        qAbs(size.height() - 841.9) < 1.5)
        return true;
    *why = text.error.isEmpty() ? QStringLiteral("%1 x %2 pt").arg(size.width()).arg(size.height())
                                : text.error;
    return false;
}

bool haveQueues(QString *why)
{
    for (const QString &queue : {kPlain, kMargins}) {
        if (QPrinterInfo::printerInfo(queue).isNull()) {
            *why =
                QStringLiteral("no CUPS print queue %1: scripts/start-cups sets it up").arg(queue);
            return false;
        }
    }
    return true;
}

#define REQUIRE_QUEUES()                                                                           \
    do {                                                                                           \
        QString why;                                                                               \
        if (!haveQueues(&why)) {                                                                   \
            if (qEnvironmentVariableIsSet("SORELANE_REQUIRE_CUPS"))                                \
                QFAIL(qPrintable(why));                                                            \
            QSKIP(qPrintable(why));                                                                \
        }                                                                                          \
    } while (false)

// One text of the page: where its ink lies, in points from the paper's corner.
struct Ink
{
    QString field;
    QPointF centre;
    QRectF box;
};

// The ink of each text looked for around where `where` has it, `slack` points on every side.
QList<Ink> inkOf(const QImage &page, const QList<Ink> &where, qreal slack = 4)
{
    QList<Ink> found;
    for (const Ink &ref : where) {
        const QRectF area = ref.box.adjusted(-slack, -slack, slack, slack);
        const QRect pixels = QRectF(area.topLeft() / kPixel, area.size() / kPixel).toAlignedRect();
        const QRect box = InkBox(page, pixels);
        const QPointF centre = InkCentre(page, pixels);
        found.append({ref.field, centre * kPixel,
                      QRectF(QPointF(box.left(), box.top()) * kPixel,
                             QSizeF(box.width(), box.height()) * kPixel)});
    }
    return found;
}

// The ink of every field that prints, on the reference page.
QList<Ink> referenceInk(const QImage &page, const QList<QRect> &fields, const QStringList &names)
{
    QList<Ink> ink;
    for (int i = 0; i < fields.size(); ++i) {
        const QRect pixels(fields.at(i).topLeft() * kDpi / 96, fields.at(i).size() * kDpi / 96);
        const QRect box = InkBox(page, pixels);
        if (box.isEmpty())
            continue;
        ink.append({names.at(i), InkCentre(page, pixels) * kPixel,
                    QRectF(QPointF(box.left(), box.top()) * kPixel,
                           QSizeF(box.width(), box.height()) * kPixel)});
    }
    return ink;
}

// What was shown besides the print dialog and the warnings before printing (the date at
// the top right lies beyond the right margin of SorelaneMarges: that is told).
QStringList errors(const ScriptedDialogs *dialogs)
{
    QStringList texts;
    for (const ScriptedDialogs::Shown &shown : dialogs->shown) {
        if (shown.kind != QLatin1String("print") && shown.kind != QLatin1String("choose"))
            texts.append(shown.text);
    }
    return texts;
}

QString describe(const QPointF &p)
{
    return QStringLiteral("%1,%2").arg(p.x(), 0, 'f', 2).arg(p.y(), 0, 'f', 2);
}

// Every text of `got` where `expected` says, within `tolerance` points: its centre, and its
// box when `boxes`.
bool sameInk(const QList<Ink> &got, const QList<Ink> &expected, qreal tolerance, QString *why)
{
    if (got.size() != expected.size()) {
        *why = QStringLiteral("%1 texts, %2 expected").arg(got.size()).arg(expected.size());
        return false;
    }
    for (int i = 0; i < got.size(); ++i) {
        const Ink &g = got.at(i);
        const Ink &e = expected.at(i);
        const QPointF d = g.centre - e.centre;
        const qreal edges =
            qMax(qMax(qAbs(g.box.left() - e.box.left()), qAbs(g.box.right() - e.box.right())),
                 qMax(qAbs(g.box.top() - e.box.top()), qAbs(g.box.bottom() - e.box.bottom())));
        if (qEnvironmentVariableIsSet("SORELANE_TEST_VERBOSE"))
            qInfo("%s: centre off by %.2f, %.2f; box edges by %.2f", qPrintable(g.field), d.x(),
                  d.y(), edges);
        // The box is found to a pixel; the centre far finer.
        if (qAbs(d.x()) > tolerance || qAbs(d.y()) > tolerance || edges > tolerance + kPixel) {
            *why = QStringLiteral("%1: ink centre %2 box %3 %4x%5, expected %6 box %7 %8x%9")
                       .arg(g.field, describe(g.centre), describe(g.box.topLeft()))
                       .arg(g.box.width(), 0, 'f', 2)
                       .arg(g.box.height(), 0, 'f', 2)
                       .arg(describe(e.centre), describe(e.box.topLeft()))
                       .arg(e.box.width(), 0, 'f', 2)
                       .arg(e.box.height(), 0, 'f', 2);
            return false;
        }
    }
    return true;
}

// The reference moved to a printer's origin: what lies at P on the reference page lands
// at origin + P.
QList<Ink> atOrigin(const QList<Ink> &reference, const QPointF &origin)
{
    QList<Ink> moved;
    for (const Ink &ink : reference)
        moved.append({ink.field, ink.centre + origin, ink.box.translated(origin)});
    return moved;
}

// A page corrected by `c`: what lay at P on the paper lands at o + s P.
QList<Ink> corrected(const QList<Ink> &page, const PrinterCorrection &c)
{
    QTransform t;
    t.translate(c.offsetX / 10.0 * 72 / 25.4, c.offsetY / 10.0 * 72 / 25.4);
    t.scale(c.scaleX / 1000.0, c.scaleY / 1000.0);
    QList<Ink> moved;
    for (const Ink &ink : page)
        moved.append({ink.field, t.map(ink.centre), t.mapRect(ink.box)});
    return moved;
}

} // namespace

class TestCups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void everyJobTakesItsPrintersOrigin();
    void commandLinePrintTakesThePrintersOrigin();
    void correctionMovesThatPrinterOnly();
    void refusedJobIsTold();
    void withoutTheLibraryNothingIsKnown();
    void previewPrintTellsARefusal();
    void everyPathPrintsA4OnALetterPrinter();
    void theJobSentIsAskedAboutByItsNumber();
    void jobOverTheFileSizeLimitIsNotSent();
    void windowPrintOverTheFileSizeLimitIsTold();

private:
    QString title(const char *what) const;
    void fillSheet();
    QList<Ink> reference(const QImage &page) const;
    QString printTo(const QString &queue, bool staleMargins = false);

    std::unique_ptr<TestHome> m_home;
    PrintingDialogs *m_dialogs = nullptr;
    std::unique_ptr<Program> m_program;
    QString m_referencePdf;
    QImage m_referencePage;
    QList<Ink> m_reference;
};

void TestCups::initTestCase()
{
#ifdef Q_OS_WIN
    QSKIP("CUPS queues are Linux's; Windows prints through its spooler (tests/wine)");
#endif
    QVERIFY2(QFile::exists(SorelaneExecutable()), qPrintable(SorelaneExecutable()));
}

void TestCups::init()
{
    REQUIRE_QUEUES();
    m_home = std::make_unique<TestHome>();
    auto scripted = std::make_unique<PrintingDialogs>();
    m_dialogs = scripted.get();
    m_program = std::make_unique<Program>(std::move(scripted));
    fillSheet();
    m_dialogs->clear();

    // The reference: what "sorelane --pdf" makes of the same sheet, stored as the window
    // would store it.
    m_program->mainWindow()->INI_SAVEExecute();
    QFile::remove(m_home->file(s("sorelane.INI")));
    QVERIFY(QFile::copy(m_home->settingsFile(), m_home->file(s("sorelane.INI"))));
    m_referencePdf = m_home->file(s("reference.pdf"));
    const ProgramRun run = RunSorelane(m_home->path(), {s("--pdf"), m_referencePdf});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    m_referencePage = RenderPdfPage(m_referencePdf, kDpi);
    QVERIFY(!m_referencePage.isNull());
    m_reference = reference(m_referencePage);
    QVERIFY(m_reference.size() >= 9);
}

void TestCups::cleanup()
{
    m_program.reset();
    m_home.reset();
}

QString TestCups::title(const char *what) const
{
    return QStringLiteral("sorelane%1%2x%3")
        .arg(s(what))
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch());
}

void TestCups::fillSheet()
{
    MainWindow *window = m_program->mainWindow();
    Sheet *sheet = window->sheet();
    window->Create_CompoEdit(1, s("NOUVEAU"), s("LIBRE"), 300, 400, 120);
    const char *const filled[][2] = {
        {"NOM", "DURAND ÉLISE"}, {"MATRICULE", "2850275123456"}, {"ADRESSE", "12 RUE DES LILAS"},
        {"ACTE_1", "G"},         {"TARIF_1", "26,50"},           {"MONTANT_TOTAL", "26,50"},
        {"COCHE_MALADIE", "X"}};
    for (const auto &field : filled)
        sheet->edit(s(field[0]))->setText(s(field[1]));
    sheet->dateEdit(s("DDN"))->setText(s("02/05/1985"));
    sheet->note()->setText(s("DUPLICATA"));
    sheet->note()->show();
}

QList<Ink> TestCups::reference(const QImage &page) const
{
    Sheet *sheet = m_program->mainWindow()->sheet();
    const QWidget *client = m_program->mainWindow()->clientArea()->widget();
    QList<QRect> rects;
    QStringList names;
    QList<const QWidget *> fields = {sheet->note(), sheet->dateEdit(s("DDN"))};
    for (const char *name : {"NOM", "MATRICULE", "ADRESSE", "ACTE_1", "TARIF_1", "MONTANT_TOTAL",
                             "COCHE_MALADIE", "NOUVEAU_1"})
        fields.append(sheet->edit(s(name)));
    for (const QWidget *field : fields) {
        rects.append(QRect(field->mapTo(client, QPoint(0, 0)), field->size()));
        names.append(field->objectName());
    }
    return referenceInk(page, rects, names);
}

// "&Imprimer" with the print dialog answered by choosing `queue`, as the dialog does; with
// `staleMargins`, margins are left in the printer as a page set-up would leave them.
QString TestCups::printTo(const QString &queue, bool staleMargins)
{
    const QString name = title("job");
    m_dialogs->printAnswers = {true};
    m_dialogs->choiceAnswers = {0}; // "Imprimer quand même"
    m_dialogs->setUpPrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(queue);
        printer.setDocName(name);
        if (staleMargins)
            printer.setPageMargins(QMarginsF(10, 12, 8, 12), QPageLayout::Millimeter);
    };
    m_program->mainWindow()->commands()->get(s("btn_IMPRIMER"))->trigger();
    return name;
}

void TestCups::everyJobTakesItsPrintersOrigin()
{
    // In one run: no margins, then margins of its own, then no margins again, then a file.
    const QDateTime start = QDateTime::currentDateTime();
    struct Job
    {
        QString queue;
        bool stale;
        QString title;
    };
    QList<Job> jobs = {
        {kPlain, false, {}}, {kMargins, false, {}}, {kPlain, true, {}}, {kMargins, true, {}}};
    for (Job &job : jobs) {
        job.title = printTo(job.queue, job.stale);
        QVERIFY2(errors(m_dialogs).isEmpty(),
                 qPrintable(errors(m_dialogs).join(QLatin1Char('\n'))));
    }
    const QString file = m_home->file(s("file.pdf"));
    m_dialogs->printAnswers = {true};
    m_dialogs->choiceAnswers = {0};
    m_dialogs->setUpPrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    };
    m_program->mainWindow()->commands()->get(s("btn_IMPRIMER"))->trigger();
    QVERIFY(errors(m_dialogs).isEmpty());

    QString why;
    for (const Job &job : jobs) {
        const QString queued = waitForJob(job.title, start);
        QVERIFY2(!queued.isEmpty(), qPrintable(job.title));
        const PdfText text = ReadPdfText(queued);
        QCOMPARE(text.pageCount, 1);
        QVERIFY(qAbs(text.pageSize.width() - 595.3) < 1.5 &&
                qAbs(text.pageSize.height() - 841.9) < 1.5);
        const QPointF origin =
            job.queue == kMargins ? QPointF(kDeclared.left(), kDeclared.top()) : QPointF();
        const QImage page = RenderPdfPage(queued, kDpi);
        const QList<Ink> expected = atOrigin(m_reference, origin);
        QVERIFY2(sameInk(inkOf(page, expected), expected, 0.5, &why),
                 qPrintable(job.queue + s(": ") + why));
        QFile::remove(queued);
    }
    QVERIFY2(sameInk(inkOf(RenderPdfPage(file, kDpi), m_reference), m_reference, 0.1, &why),
             qPrintable(s("print to file: ") + why));
}

void TestCups::commandLinePrintTakesThePrintersOrigin()
{
    for (const QString &queue : {kMargins, kPlain}) {
        const QDateTime start = QDateTime::currentDateTime();
        QTest::qWait(1100); // a file of an earlier job is older than this one's
        const ProgramRun run = RunSorelane(m_home->path(), {s("--print"), queue});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QString queued = waitForJob(QString(), start.addSecs(1));
        QVERIFY2(!queued.isEmpty(), qPrintable(queue));
        const QPointF origin =
            queue == kMargins ? QPointF(kDeclared.left(), kDeclared.top()) : QPointF();
        QString why;
        const QList<Ink> expected = atOrigin(m_reference, origin);
        QVERIFY2(sameInk(inkOf(RenderPdfPage(queued, kDpi), expected), expected, 0.5, &why),
                 qPrintable(queue + s(": ") + why));
        QFile::remove(queued);
    }
    const ProgramRun unknown =
        RunSorelane(m_home->path(), {s("--print"), s("PasDeTelleImprimante")});
    QCOMPARE(unknown.exitCode, 1);
    QVERIFY2(unknown.err.contains(s("Imprimante inconnue : PasDeTelleImprimante")),
             qPrintable(unknown.err));
    QVERIFY2(unknown.err.contains(kMargins), qPrintable(unknown.err));
}

void TestCups::correctionMovesThatPrinterOnly()
{
    // The queue's filters place glyphs to a few tenths of a point of their own: the page
    // corrected is compared with the same printer's page without the correction.
    const QDateTime start = QDateTime::currentDateTime();
    const QString before = printTo(kMargins);
    PrinterCorrection c;
    c.offsetX = 15;
    c.offsetY = -20;
    c.scaleX = 1010;
    c.scaleY = 990;
    c.save(kMargins);
    const QString after = printTo(kMargins);
    const QString plain = printTo(kPlain);
    QVERIFY(errors(m_dialogs).isEmpty());

    const QPointF origin(kDeclared.left(), kDeclared.top());
    const QString base = waitForJob(before, start);
    const QString moved = waitForJob(after, start);
    const QString other = waitForJob(plain, start);
    QVERIFY(!base.isEmpty() && !moved.isEmpty() && !other.isEmpty());
    const QList<Ink> uncorrected = inkOf(RenderPdfPage(base, kDpi), atOrigin(m_reference, origin));
    const QList<Ink> expected = corrected(uncorrected, c);
    QString why;
    QVERIFY2(sameInk(inkOf(RenderPdfPage(moved, kDpi), expected), expected, 0.3, &why),
             qPrintable(why));
    QVERIFY2(sameInk(inkOf(RenderPdfPage(other, kDpi), m_reference), m_reference, 0.5, &why),
             qPrintable(s("the other printer: ") + why));
    for (const QString &file : {base, moved, other})
        QFile::remove(file);
}

void TestCups::refusedJobIsTold()
{
    if (QPrinterInfo::printerInfo(kRefusing).isNull())
        QSKIP("no queue SorelaneRefus: scripts/start-cups sets it up");
    const QString name = printTo(kRefusing);
    QCOMPARE(m_dialogs->messages(),
             QStringList{s("Impossible d'imprimer sur %1 : l'imprimante %1 n'accepte pas de "
                           "travaux")
                             .arg(kRefusing)});
    Q_UNUSED(name);
    const ProgramRun run = RunSorelane(m_home->path(), {s("--print"), kRefusing});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(s("n'accepte pas de travaux")), qPrintable(run.err));
}

// The CUPS library is loaded at the first job: when it cannot be, the program behaves as on
// a system without CUPS, where nothing is known of the queue and nothing is told.
void TestCups::withoutTheLibraryNothingIsKnown()
{
    if (QPrinterInfo::printerInfo(kRefusing).isNull())
        QSKIP("no queue SorelaneRefus: scripts/start-cups sets it up");
    PrintQueueCheck::setCupsLibrary(s("libcups-absente.so.2"));
    const auto restore = qScopeGuard([] { PrintQueueCheck::setCupsLibrary(s("libcups.so.2")); });
    QCOMPARE(PrintQueueCheck::refusal(kRefusing), QString());
    printTo(kRefusing);
    QCOMPARE(m_dialogs->messages(), QStringList());

    PrintQueueCheck::setCupsLibrary(s("libcups.so.2"));
    QCOMPARE(PrintQueueCheck::refusal(kRefusing),
             s("l'imprimante %1 n'accepte pas de travaux").arg(kRefusing));
}

// The preview's print button prints as "&Imprimer" does: a queue that refuses the job is
// told, and the preview stays open.
void TestCups::previewPrintTellsARefusal()
{
    if (QPrinterInfo::printerInfo(kRefusing).isNull())
        QSKIP("no queue SorelaneRefus: scripts/start-cups sets it up");
    m_program->mainWindow()->commands()->get(s("Apercuavantimpression1"))->trigger();
    auto *preview = m_program->mainWindow()->findChild<QPrintPreviewDialog *>();
    QVERIFY(preview);
    const QString caption = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    QAction *print = nullptr;
    for (QAction *action : preview->findChildren<QAction *>()) {
        if (action->text() == caption)
            print = action;
    }
    QVERIFY(print);
    m_dialogs->printAnswers = {true};
    m_dialogs->choiceAnswers = {0};
    m_dialogs->setUpPrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(kRefusing);
    };
    print->trigger();
    QCOMPARE(errors(m_dialogs),
             QStringList{s("Impossible d'imprimer sur %1 : l'imprimante %1 n'accepte pas de "
                           "travaux")
                             .arg(kRefusing)});
    QVERIFY(preview->isVisible());
    preview->close();
}

// The form is A4: every job is, whatever paper the printer takes by default, and the
// correction is computed for the page the calibration job printed.
void TestCups::everyPathPrintsA4OnALetterPrinter()
{
    const QPrinterInfo letter = QPrinterInfo::printerInfo(kLetter);
    if (letter.isNull())
        QSKIP("no queue SorelaneLettre: scripts/start-cups sets it up");
    QCOMPARE(letter.defaultPageSize().id(), QPageSize::Letter);
    if (!QFileInfo(QStringLiteral("/var/spool/cups")).isReadable())
        QSKIP("the jobs CUPS received are read from its spool: run as root");
    MainWindow *window = m_program->mainWindow();
    // The print dialog sets a printer chosen there to its own default paper.
    auto chooseLetter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(kLetter);
        printer.setPageSize(letter.defaultPageSize());
    };
    auto setUpDialog = [&] {
        window->commands()->get(s("Reglagedelimprimante1"))->trigger();
        auto *dialog = window->findChild<PrinterSetupDialog *>();
        auto *printers = dialog->findChild<QComboBox *>(s("Imprimante"));
        printers->setCurrentIndex(printers->findText(kLetter));
        return dialog;
    };
    struct Path
    {
        const char *name;
        std::function<void()> run;
    };
    const QList<Path> paths = {
        {"Ctrl+P",
         [&] {
             m_dialogs->printAnswers = {true};
             m_dialogs->choiceAnswers = {0};
             m_dialogs->setUpPrinter = chooseLetter;
             window->commands()->get(s("btn_IMPRIMER"))->trigger();
         }},
        {"the calibration page",
         [&] {
             m_dialogs->printAnswers = {true};
             m_dialogs->setUpPrinter = chooseLetter;
             window->commands()->get(s("Imprimerlapagedecalibrage1"))->trigger();
         }},
        {"the set-up dialog's calibration page",
         [&] {
             PrinterSetupDialog *dialog = setUpDialog();
             QTest::mouseClick(dialog->findChild<QPushButton *>(s("btn_PageCalibrage")),
                               Qt::LeftButton);
             dialog->reject();
         }},
        {"--print",
         [&] {
             const ProgramRun run = RunSorelane(m_home->path(), {s("--print"), kLetter});
             QVERIFY2(run.exitCode == 0, qPrintable(run.err));
         }},
    };
    QString why;
    for (const Path &path : paths) {
        const int before = lastJobOn(kLetter);
        path.run();
        QVERIFY2(errors(m_dialogs).isEmpty(),
                 qPrintable(errors(m_dialogs).join(QLatin1Char('\n'))));
        const QString job = jobAfter(kLetter, before);
        QVERIFY2(!job.isEmpty(), path.name);
        QVERIFY2(isA4(job, &why), qPrintable(s(path.name) + s(": ") + why));
    }

    // A file printed after that printer, the dialog keeping its paper.
    const QString file = m_home->file(s("after-letter.pdf"));
    m_dialogs->printAnswers = {true};
    m_dialogs->setUpPrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    };
    window->commands()->get(s("btn_IMPRIMER"))->trigger();
    QVERIFY(errors(m_dialogs).isEmpty());
    QVERIFY2(isA4(file, &why), qPrintable(s("a file after that printer: ") + why));

    // "Calculer" reads the folds of the A4 page it printed.
    PrinterSetupDialog *dialog = setUpDialog();
    Calibration::Reading reading;
    reading.a = -3;
    reading.b = 3;
    reading.c = -3;
    reading.d = 3;
    const qreal values[] = {reading.a, reading.b, reading.c, reading.d};
    const char *const names[] = {"ReleveA", "ReleveB", "ReleveC", "ReleveD"};
    for (int i = 0; i < 4; ++i)
        dialog->findChild<QDoubleSpinBox *>(s(names[i]))->setValue(values[i]);
    QTest::mouseClick(dialog->findChild<QPushButton *>(s("btn_Calculer")), Qt::LeftButton);
    QVERIFY(dialog->correction() == Calibration::CorrectionFor(reading, QSizeF(210, 297)));
    QVERIFY(!(dialog->correction() == Calibration::CorrectionFor(reading, QSizeF(215.9, 279.4))));
    dialog->reject();
}

// After a job, the print system is asked about that job alone, by the number it gave it.
void TestCups::theJobSentIsAskedAboutByItsNumber()
{
    const QDateTime start = QDateTime::currentDateTime();
    const QString name = title("number");
    QPrinter printer(QPrinterInfo::printerInfo(kPlain), QPrinter::HighResolution);
    printer.setDocName(name);
    const PrintQueueCheck check(kPlain);
    QCOMPARE(check.sentJob(), -1);
    QPainter painter;
    QVERIFY(painter.begin(&printer));
    painter.drawText(QPointF(600, 600), name);
    QVERIFY(painter.end());
    QVERIFY2(check.sentJob() > 0, "the number of the job sent was not kept");
    QCOMPARE(check.failure(), QString());
    const QString queued = waitForJob(name, start);
    QVERIFY(!queued.isEmpty());
    QFile::remove(queued);
}

// Under a file-size limit (ulimit -f) the job's spool file stops growing at the limit, and
// was sent cut all the same: now nothing goes, and the terminal says why.
void TestCups::jobOverTheFileSizeLimitIsNotSent()
{
    // A form picture of its own gives the jobs a title of their own (the window's caption).
    const QString form = title("limite").toUpper();
    QVERIFY(QFile::copy(m_home->file(s("feuille_de_soin_medecin.jpg")),
                        m_home->file(form + s(".jpg"))));
    Ini_WriteString(s("DEFAUT"), s("IMAGE"), m_home->file(form + s(".jpg")),
                    m_home->file(s("sorelane.INI")));
    const QDateTime start = QDateTime::currentDateTime();
    QTest::qWait(1100);
    // The proof holds the form picture, some 200 KB; the texts alone take some 10 KB.
    const qint64 limit = 100 * 1024;
    const ProgramRun proof =
        RunSorelane(m_home->path(), {s("--print"), kPlain, s("--proof")}, {}, limit);
    QCOMPARE(proof.exitCode, 1);
    QVERIFY2(proof.err.contains(s("Impossible d'imprimer sur %1 : fichier trop grand").arg(kPlain)),
             qPrintable(proof.err));
    QVERIFY2(proof.err.contains(s("Rien n'a été imprimé.")), qPrintable(proof.err));
    const ProgramRun texts = RunSorelane(m_home->path(), {s("--print"), kPlain}, {}, limit);
    QVERIFY2(texts.exitCode == 0, qPrintable(texts.err));
    // The queue takes its jobs in order: once the second has come, the first would be there.
    const QString queued = waitForJob(form, start);
    QVERIFY(!queued.isEmpty());
    QCOMPARE(CountPdfImages(queued), 0);
    const QStringList sent =
        QDir(cupsPdfFolder()).entryList({QStringLiteral("*%1*").arg(form)}, QDir::Files);
    QCOMPARE(sent.size(), 1);
    QFile::remove(queued);
}

// The window's "&Imprimer" under such a limit, onto a queue and into a PDF file, and its
// calibration page: told, and neither job nor file written; lifted, the same prints.
void TestCups::windowPrintOverTheFileSizeLimitIsTold()
{
#ifdef Q_OS_WIN
    QSKIP("no file-size limit on Windows");
#else
    const QString file = m_home->file(s("fiche.pdf"));
    WriteBytes(file, "%PDF-1.4 the old one");
    rlimit saved = {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, handler);
    });
    // The page of texts alone takes some 10 KB.
    rlimit limit = saved;
    limit.rlim_cur = 4 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const QDateTime start = QDateTime::currentDateTime();
    const QString cut = printTo(kPlain);
    m_dialogs->printAnswers = {true};
    m_dialogs->choiceAnswers = {0};
    m_dialogs->setUpPrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    };
    m_program->mainWindow()->commands()->get(s("btn_IMPRIMER"))->trigger();
    // The calibration page too.
    m_dialogs->printAnswers = {true};
    m_dialogs->setUpPrinter = [&](QPrinter &printer) {
        printer.setOutputFileName(QString());
        printer.setPrinterName(kPlain);
    };
    m_program->mainWindow()->commands()->get(s("btn_CALIBRAGE"))->trigger();
    const QString reason = s(" : fichier trop grand pour la taille permise (le travail "
                             "d'impression atteint la limite de 4 Ko que le système met à la "
                             "taille des fichiers). ");
    QCOMPARE(errors(m_dialogs),
             (QStringList{
                 s("Impossible d'imprimer sur ") + kPlain + reason + s("Rien n'a été imprimé."),
                 s("Impossible d'écrire dans ") + QDir::toNativeSeparators(file) + reason +
                     s("Rien n'a été écrit dans ce fichier."),
                 s("Impossible d'imprimer sur ") + kPlain + reason + s("Rien n'a été imprimé.")}));
    QCOMPARE(ReadBytes(file), QByteArray("%PDF-1.4 the old one"));

    QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);
    m_dialogs->clear();
    // As the print dialog does when a queue is chosen after a file.
    m_program->mainWindow()->printCommand()->printer()->setOutputFileName(QString());
    const QString whole = printTo(kPlain);
    QVERIFY2(errors(m_dialogs).isEmpty(), qPrintable(errors(m_dialogs).join(QLatin1Char('\n'))));
    // The queue takes its jobs in order: once the second has come, the first would be there.
    const QString queued = waitForJob(whole, start);
    QVERIFY(!queued.isEmpty());
    QCOMPARE(QDir(cupsPdfFolder()).entryList({QStringLiteral("*%1*").arg(cut)}, QDir::Files),
             QStringList());
    QFile::remove(queued);
#endif
}

QTEST_MAIN(TestCups)
#include "tst_cups.moc"
