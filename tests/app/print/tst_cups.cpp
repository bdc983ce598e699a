#include "app/commands.h"
#include "app/mainwindow.h"
#include "app/program.h"
#include "pdftools.h"
#include "scripteddialogs.h"
#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"
#include "testhome.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QTest>
#include <functional>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The PDF queue that scripts/start-cups sets up (Debian's cups-pdf).
const QString kQueue = QStringLiteral("SorelanePDF");
constexpr int kDpi = 144; // two pixels a point
constexpr qreal kMillimetre = 72.0 / 25.4;

class PrintingDialogs : public ScriptedDialogs
{
public:
    std::function<void(QPrinter &)> choose;

    bool printDialog(QPrinter &printer) override
    {
        const bool ok = ScriptedDialogs::printDialog(printer);
        if (ok && choose)
            choose(printer);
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

// The file the queue made of the job titled `title`, once it is complete.
QString waitForJob(const QString &folder, const QString &title, int seconds)
{
    QDateTime deadline = QDateTime::currentDateTime().addSecs(seconds);
    qint64 lastSize = -1;
    while (QDateTime::currentDateTime() < deadline) {
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*%1*.pdf").arg(title)}, QDir::Files);
        if (!files.isEmpty()) {
            const qint64 size = files.first().size();
            if (size > 0 && size == lastSize &&
                ReadPdfText(files.first().filePath()).error.isEmpty())
                return files.first().filePath();
            lastSize = size;
        }
        QTest::qWait(250);
    }
    return QString();
}

} // namespace

class TestCups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void queueGetsThePageThePdfPathMakes();
};

void TestCups::queueGetsThePageThePdfPathMakes()
{
    if (QPrinterInfo::printerInfo(kQueue).isNull()) {
        const QString why =
            QStringLiteral("no CUPS print queue %1: scripts/start-cups sets one up").arg(kQueue);
        if (qEnvironmentVariableIsSet("SORELANE_REQUIRE_CUPS"))
            QFAIL(qPrintable(why));
        QSKIP(qPrintable(why));
    }

    TestHome home;
    auto scripted = std::make_unique<PrintingDialogs>();
    PrintingDialogs *dialogs = scripted.get();
    Program program(std::move(scripted));
    MainWindow *window = program.mainWindow();
    Sheet *sheet = window->sheet();
    window->Create_CompoEdit(1, s("NOUVEAU"), s("LIBRE"), 300, 400, 120);
    const char *const filled[][2] = {
        {"NOM", "DURAND ÉLISE"}, {"MATRICULE", "2850275123456"}, {"ADRESSE", "12 RUE DES LILAS"},
        {"ACTE_1", "G"},         {"TARIF_1", "26,50"},           {"MONTANT_TOTAL", "26,50"}};
    for (const auto &field : filled)
        sheet->edit(s(field[0]))->setText(s(field[1]));
    sheet->dateEdit(s("DDN"))->setText(s("02/05/1985"));
    sheet->note()->setText(s("DUPLICATA"));
    dialogs->clear();

    // Margins that a paper printer would impose: the page must take them once.
    const QMarginsF margins(10, 12, 8, 12);
    const QString title = QStringLiteral("sorelanecups%1x%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(QDateTime::currentMSecsSinceEpoch());
    dialogs->printAnswers = {true, true};
    dialogs->choose = [&](QPrinter &printer) {
        printer.setPrinterName(kQueue);
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setDocName(title);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(margins, QPageLayout::Millimeter);
    };
    window->commands()->get(s("btn_IMPRIMER"))->trigger();
    QCOMPARE(dialogs->messages(), QStringList());

    const QString direct = home.file(s("direct.pdf"));
    dialogs->choose = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(direct);
        printer.setPageMargins(margins, QPageLayout::Millimeter);
    };
    window->commands()->get(s("btn_IMPRIMER"))->trigger();
    QCOMPARE(dialogs->messages(), QStringList());

    const QString folder = cupsPdfFolder();
    const QString queued = waitForJob(folder, title, 90);
    QVERIFY2(!queued.isEmpty(), qPrintable(QStringLiteral("no job %1 in %2").arg(title, folder)));
    const PdfText text = ReadPdfText(queued);
    QCOMPARE(text.pageCount, 1);
    QVERIFY(qAbs(text.pageSize.width() - 595.3) < 1.5 &&
            qAbs(text.pageSize.height() - 841.9) < 1.5);

    // The queue may turn the glyphs into pictures of its own: compare where the ink lies.
    const QImage fromQueue = RenderPdfPage(queued, kDpi);
    const QImage fromPdf = RenderPdfPage(direct, kDpi);
    QVERIFY(!fromQueue.isNull() && !fromPdf.isNull());
    QCOMPARE(fromQueue.size(), fromPdf.size());
    const QWidget *client = window->clientArea()->widget();
    const QPointF origin(margins.left() * kMillimetre, margins.top() * kMillimetre);
    auto onPage = [&](const QWidget *field) {
        const QRectF inWindow(field->mapTo(client, QPoint(0, 0)), field->size());
        const qreal scale = kDpi / 96.0;
        return QRectF(origin * kDpi / 72.0 + inWindow.topLeft() * scale, inWindow.size() * scale)
            .toAlignedRect();
    };
    QList<const QWidget *> fields = {sheet->note(), sheet->dateEdit(s("DDN"))};
    for (const auto &field : filled)
        fields.append(sheet->edit(s(field[0])));
    fields.append(sheet->edit(s("NOUVEAU_1")));
    for (const QWidget *field : fields) {
        const QRect region = onPage(field);
        const QRect expected = InkBox(fromPdf, region);
        const QRect got = InkBox(fromQueue, region);
        const QString name = field->objectName();
        QVERIFY2(!expected.isEmpty(), qPrintable(name));
        QVERIFY2(qAbs(got.left() - expected.left()) <= 2 && qAbs(got.top() - expected.top()) <= 2 &&
                     qAbs(got.right() - expected.right()) <= 2 &&
                     qAbs(got.bottom() - expected.bottom()) <= 2,
                 qPrintable(QStringLiteral("%1: queue %2,%3 %4x%5, PDF %6,%7 %8x%9")
                                .arg(name)
                                .arg(got.left())
                                .arg(got.top())
                                .arg(got.width())
                                .arg(got.height())
                                .arg(expected.left())
                                .arg(expected.top())
                                .arg(expected.width())
                                .arg(expected.height())));
    }
    // And the text is where the window puts it, the margin taken once.
    const SheetEdit *nom = sheet->edit(s("NOM"));
    const qreal nomLeft = (origin.x() + (nom->mapTo(client, QPoint(0, 0)).x() + 2) * 0.75) * 2;
    QVERIFY(qAbs(InkBox(fromQueue, onPage(nom)).left() - nomLeft) <= 4);
    QFile::remove(queued);
}

QTEST_MAIN(TestCups)
#include "tst_cups.moc"
