#include "app/dialogs/consoledialogs.h"
#include "app/folderlock.h"
#include "app/formimage/formimagecommands.h"
#include "app/mainwindow.h"
#include "app/print/pdfexport.h"
#include "app/program.h"
#include "core/appinfo.h"
#include "core/consoleoutput.h"
#include "core/filereplacement.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>

#ifdef Q_OS_WIN
#include <QtCore/private/qcoreapplication_p.h>
#include <qt_windows.h>
#endif
#include <csignal>

namespace {

// Under a file-size limit (ulimit -f) a write that goes past it must fail, to be told with
// the file kept whole, instead of ending the program by its signal.
void ignoreFileSizeLimitSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// Asked only for a PDF, the help or the version, the program must run on a machine
// without a display: it then takes the offscreen platform, before QApplication looks for
// a display it would not find. On Windows, Qt asks for the per-monitor DPI awareness V2
// and warns on the terminal where the system does not know it (Wine): per-monitor
// awareness is then asked for straight away.
void choosePlatform(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !IsValidDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        qputenv("QT_QPA_PLATFORM", "windows:dpiawareness=2");
#endif
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--pdf" || arg.startsWith("--pdf=") || arg == "--print" ||
            arg.startsWith("--print=") || arg == "--proof" || arg == "--help" || arg == "-h" ||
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

// On Windows, Qt's parser writes --help-all in the ANSI code page, and in a message box
// whenever Windows handed the program neither a console nor handles of its own (Wine with
// a pipe does): the text is made here and written as the rest. Elsewhere the parser writes
// it, and ends the program.
void writeHelpAll(QCommandLineParser &parser, const QList<QCommandLineOption> &options)
{
#ifdef Q_OS_WIN
    QCommandLineParser all;
    all.setApplicationDescription(parser.applicationDescription());
    all.addHelpOption();
    all.addVersionOption();
    QList<QCommandLineOption> qtOptions;
    static_cast<QCoreApplicationPrivate *>(QObjectPrivate::get(qApp))->addQtOptions(&qtOptions);
    all.addOptions(options + qtOptions);
    Console_Write(stdout, all.helpText());
#else
    Q_UNUSED(options);
    parser.process({QCoreApplication::arguments().constFirst(), QStringLiteral("--help-all")});
#endif
}

void tell(const QString &text)
{
    Console_Write(stderr, text + QLatin1Char('\n'));
}

// "--print" takes the printer as the next argument when one follows ("--print NAME"), or
// as "--print=NAME"; alone, the default printer. The parser only knows the bare option.
QStringList takePrinterArgument(QStringList arguments, QString *printer)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg.startsWith(QLatin1String("--print="))) {
            *printer = arg.mid(8);
            arguments[i] = QStringLiteral("--print");
            break;
        }
        if (arg == QLatin1String("--print")) {
            if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1Char('-')))
                *printer = arguments.takeAt(i + 1);
            break;
        }
    }
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    ignoreFileSizeLimitSignal();
    Console_Attach();
    choosePlatform(argc, argv);
    QApplication app(argc, argv);
    if (!InstallFrenchTranslations())
        tell(QStringLiteral("Traductions françaises de Qt introuvables : les fenêtres de Qt "
                            "restent en anglais (paquet qt6-translations-l10n)."));
    ApplyVisualStyle();
    QApplication::setApplicationName(QStringLiteral("Sorelane"));
    QApplication::setApplicationVersion(File_Version());
    // Wayland and the task bars find the menu entry and its icon by this name.
    QGuiApplication::setDesktopFileName(App_Id());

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
    const QCommandLineOption print(
        QStringLiteral("print"),
        QStringLiteral("Imprime la feuille, telle qu'elle est restaurée au démarrage, sur "
                       "l'imprimante nommée après l'option (--print [imprimante]), ou sur "
                       "l'imprimante par défaut, sans ouvrir de fenêtre ni rien enregistrer. "
                       "Les textes qui ne s'imprimeront pas en entier sont signalés."));
    parser.addOption(print);
    const QCommandLineOption proof(
        QStringLiteral("proof"),
        QStringLiteral("Avec --pdf ou --print : l'épreuve, la feuille imprimée sur l'image du "
                       "formulaire, pour vérifier le cadrage sur papier blanc."));
    parser.addOption(proof);
    QString printer;
    const QStringList commandLine = takePrinterArgument(QCoreApplication::arguments(), &printer);
    if (!parser.parse(commandLine)) {
        // Options of its own that are wrong stop the program; any other argument is left
        // alone, so that it does not change what the window does.
        if (parser.unknownOptionNames().isEmpty()) {
            tell(parser.errorText());
            return 1;
        }
        for (const QString &name : parser.unknownOptionNames())
            tell(QStringLiteral("Option inconnue ignorée : %1").arg(name));
    }
    // Written here rather than by showHelp() and showVersion(), which on Windows write in
    // the wrong code page, or in a message box.
    if (parser.isSet(help)) {
        Console_Write(stdout, parser.helpText());
        return 0;
    }
    // Added with the help option, but answered by process() alone.
    if (parser.isSet(QStringLiteral("help-all"))) {
        writeHelpAll(parser, {pdf, print, proof});
        return 0;
    }
    if (parser.isSet(version)) {
        Console_Write(stdout,
                      QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                    QCoreApplication::applicationVersion()));
        return 0;
    }
    if (parser.isSet(proof) && !parser.isSet(pdf) && !parser.isSet(print)) {
        tell(QStringLiteral("--proof s'emploie avec --pdf ou --print."));
        return 1;
    }
    if (parser.isSet(pdf) && parser.isSet(print)) {
        tell(QStringLiteral("--pdf et --print ne s'emploient pas ensemble."));
        return 1;
    }
    if (parser.isSet(pdf) || parser.isSet(print))
        App_LeaveFolderUnmade(); // nothing but the PDF, or the job, is written
    if (parser.isSet(pdf)) {
        // Without a window: the layout load runs as at start-up and nothing is saved.
        Program program(std::make_unique<ConsoleDialogs>(), FileWrites::None,
                        parser.isSet(proof) ? ProgramUse::ProofPage : ProgramUse::Page);
        MainWindow *window = program.mainWindow();
        return ExportSheetPdf(parser.value(pdf), *window->printCommand(), *window->sheet(),
                              window->windowTitle(), parser.isSet(proof));
    }
    if (parser.isSet(print)) {
        // As for a PDF: the sheet restored as at start-up, and no file written.
        Program program(std::make_unique<ConsoleDialogs>(), FileWrites::None,
                        parser.isSet(proof) ? ProgramUse::ProofPage : ProgramUse::Page);
        MainWindow *window = program.mainWindow();
        const int printed = PrintSheetTo(printer, *window->printCommand(), *window->sheet(),
                                         window->windowTitle(), parser.isSet(proof));
        // A file of the program that could not be written (told already) fails the run too.
        return printed != 0 || FileReplacement::failures() != 0 ? 1 : 0;
    }

    // Told before anything is read: declined, the program ends having written nothing.
    FolderLock lock;
    {
        QtDialogs ask(nullptr);
        if (!lock.claim(ask))
            return 0;
    }
    Program program(nullptr, FileWrites::Allowed, ProgramUse::Window, PracticeStart::OnceDrawn);
    MainWindow *window = program.mainWindow();
    program.endRunWithMainWindow();
    window->show();
    // A picture handed over by the file manager ("Ouvrir avec") becomes the form image once
    // the user says so; any other argument is left alone.
    const QStringList arguments = parser.positionalArguments();
    if (!arguments.isEmpty() && QFileInfo(arguments.constFirst()).isFile()) {
        const QString picture = QFileInfo(arguments.constFirst()).absoluteFilePath();
        QTimer::singleShot(0, window, [window, picture] {
            window->guarded(QString(),
                            [&] { window->imageCommands()->pictureHandedOver(picture); });
        });
    }
    return app.exec();
}
