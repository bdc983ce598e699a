// The layout load and the act model load of a real sheet, offscreen: whatever the files
// hold, no crash, no undefined behaviour, every place within the range the load keeps
// places to, and a page that can be taken from the sheet.
//
// Input: the layout file, then 0x1E and an act model file, then 0x1E and the program
// settings file (each part optional). The form image stays the built-in one.
#include "app/acts/actmodels.h"
#include "app/dialogs/consoledialogs.h"
#include "app/mainwindow.h"
#include "app/print/sheetpage.h"
#include "app/program.h"
#include "core/bounds.h"
#include "core/ini.h"
#include "fuzzcheck.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <cstdio>

namespace {

struct Run
{
    QTemporaryDir home;
    QApplication *app = nullptr;
    Program *program = nullptr;
    QString settings;
    QString layout;
    QString model;
};

// One program for the whole run (a start costs far more than a load); never destroyed, as
// libFuzzer ends with exit().
Run &run()
{
    static Run *r = [] {
        auto *r = new Run;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Only the application folder: libFuzzer works in the current directory.
        qputenv("SORELANE_HOME", QFile::encodeName(r->home.path()));
        static int argc = 1;
        static char name[] = "fuzz_layout";
        static char *argv[] = {name, nullptr};
        r->app = new QApplication(argc, argv);
        FILE *quiet = std::fopen("/dev/null", "w");
        r->program =
            new Program(std::make_unique<ConsoleDialogs>(quiet ? quiet : stderr), FileWrites::None);
        r->settings = Ini_FileName();
        r->layout = r->program->mainWindow()->paths().FORM_INI;
        r->model = r->home.filePath(QStringLiteral("MODELE.TXT"));
        return r;
    }();
    return *r;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

bool placeWithin(const QWidget *w)
{
    const QRect g = w->geometry();
    return qAbs(g.x()) <= kCoordinateLimit && qAbs(g.y()) <= kCoordinateLimit && g.width() >= 0 &&
           g.width() <= kCoordinateLimit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Run &r = run();
    const QList<QByteArray> parts =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))
            .split('\x1E');
    writeFile(r.layout, parts.value(0));
    writeFile(r.model, parts.value(1));
    writeFile(r.settings, parts.value(2));
    // The picture stays the built-in one: no path of the input is ever opened.
    Ini_WriteString(QStringLiteral("DEFAUT"), QStringLiteral("IMAGE"),
                    r.home.filePath(QStringLiteral("feuille_de_soin_medecin.jpg")));

    MainWindow *window = r.program->mainWindow();
    window->INI_GETExecute();
    window->actModels()->readModel(r.model);

    FUZZ_CHECK(window->paths().FORM_INI == r.layout, "the layout file stays the one given");
    Sheet *sheet = window->sheet();
    for (const SheetEdit *edit : sheet->edits()) {
        FUZZ_CHECK(placeWithin(edit), "a field within range");
        FUZZ_CHECK(edit->font().pointSize() <= kFontSizeLimit, "a font size within range");
    }
    for (const DateEdit *date : sheet->dateEdits())
        FUZZ_CHECK(placeWithin(date), "a date field within range");
    FUZZ_CHECK(placeWithin(sheet->note()), "the stamp within range");
    FUZZ_CHECK(placeWithin(sheet->oriente()), "the label within range");
    FUZZ_CHECK(placeWithin(window->imagePanel()), "the image panel within range");
    FUZZ_CHECK(window->imagePanel()->height() <= kCoordinateLimit, "the image panel's height");

    SheetPage::capture(*sheet, window->clientArea()->widget());
    return 0;
}
