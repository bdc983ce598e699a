#include "app/dialogs/consoledialogs.h"
#include "app/mainwindow.h"
#include "app/print/pdfexport.h"
#include "app/program.h"
#include "core/appinfo.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

namespace {

// Asked only for a PDF, the help or the version, the program must run on a machine
// without a display: it then takes the offscreen platform, before QApplication looks for
// a display it would not find.
void chooseHeadlessPlatform(int argc, char *argv[])
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--pdf" || arg.startsWith("--pdf=") || arg == "--help" || arg == "-h" ||
            arg == "--help-all" || arg == "--version" || arg == "-v") {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return;
        }
    }
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#endif
}

void tell(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
}

} // namespace

int main(int argc, char *argv[])
{
    chooseHeadlessPlatform(argc, argv);
    QApplication app(argc, argv);
    ApplyVisualStyle();
    QApplication::setApplicationName(QStringLiteral("Sorelane"));
    QApplication::setApplicationVersion(File_Version());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Remplit et imprime la feuille de soins du médecin."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption pdf(
        QStringLiteral("pdf"),
        QStringLiteral("Imprime la feuille, telle qu'elle est restaurée au démarrage, dans le "
                       "fichier PDF A4 <fichier>, sans ouvrir de fenêtre ni rien enregistrer."),
        QStringLiteral("fichier"));
    parser.addOption(pdf);
    if (!parser.parse(QCoreApplication::arguments())) {
        // Options of its own that are wrong stop the program; any other argument is left
        // alone, so that it does not change what the window does.
        if (parser.unknownOptionNames().isEmpty()) {
            tell(parser.errorText());
            return 1;
        }
        for (const QString &name : parser.unknownOptionNames())
            tell(QStringLiteral("Option inconnue ignorée : %1").arg(name));
    }
    if (parser.isSet(help))
        parser.showHelp();
    if (parser.isSet(version))
        parser.showVersion();
    if (parser.isSet(pdf)) {
        // Without a window: the layout load runs as at start-up and nothing is saved.
        Program program(std::make_unique<ConsoleDialogs>(), ProgramUse::PageOnly);
        MainWindow *window = program.mainWindow();
        return ExportSheetPdf(parser.value(pdf), *window->printCommand(), *window->sheet(),
                              window->windowTitle());
    }

    Program program;
    MainWindow *window = program.mainWindow();
    QObject::connect(window, &MainWindow::closed, &app, &QCoreApplication::quit);
    QApplication::setQuitOnLastWindowClosed(false);
    window->show();
    return app.exec();
}
