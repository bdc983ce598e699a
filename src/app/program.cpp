/*
 * Builds the program's long-lived objects and sets the application's look and language. The
 * constructor makes the main window first, then the practice database from that window's context,
 * and gives the window a callback that creates the two tool windows. The main window keeps those,
 * so history() and options() ask it for them instead of holding pointers here. The free functions
 * change application-wide state, and the translators take the application object as their parent,
 * so it must exist by then.
 */
#include "app/program.h"

#include "app/dialogs/dialogs.h"
#include "app/dialogs/qtfrenchgaps.h"
#include "app/mainwindow.h"
#include "app/practice/practiceimport.h"
#include "app/toolwindows/historywindow.h"
#include "app/toolwindows/optionswindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>

Program::Program(std::unique_ptr<Dialogs> dialogs, FileWrites writes, ProgramUse use,
                 PracticeStart practiceStart)
    : m_mainWindow(std::make_unique<MainWindow>(std::move(dialogs), writes, use))
{
    // For any other use nothing is attached and m_database stays null, so callers of database()
    // must allow for null.
    if (use != ProgramUse::Window)
        return;
    m_database = new PracticeImport(m_mainWindow->partContext(), practiceStart);
    MainWindow *window = m_mainWindow.get();
    m_mainWindow->attach(m_database, [window] {
        ToolWindows::Made made;
        made.history = new HistoryWindow(window->partContext(), window->actModels());
        made.options = new OptionsWindow(window->partContext(), window->layoutStore(),
                                         window->stampCommands(), window->automateTimer());
        // Both must hear of the main window's close before their own: from then on HistoryWindow,
        // for one, closes without saving its position.
        QObject::connect(window, &MainWindow::closed, made.options, &OptionsWindow::programEnds);
        QObject::connect(window, &MainWindow::closed, made.history, &HistoryWindow::programEnds);
        return made;
    });
}

HistoryWindow *Program::history() const
{
    return m_mainWindow->history();
}

OptionsWindow *Program::options() const
{
    return m_mainWindow->options();
}

void Program::endRunWithMainWindow()
{
    // Not quit(): it closes the other windows first, and a tool window's close may save,
    // fail and refuse, which would cancel the end.
    QObject::connect(m_mainWindow.get(), &MainWindow::closed, qApp,
                     [] { QCoreApplication::exit(0); });
    // Otherwise Qt would end the run by itself when the last window closes; now the exit(0) above
    // ends it.
    QApplication::setQuitOnLastWindowClosed(false);
}

// Defined here because the header only declares MainWindow, and unique_ptr needs the complete type
// to delete it.
Program::~Program() = default;

void ApplyVisualStyle()
{
    QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!fusion)
        return; // the default look will do
    QApplication::setStyle(fusion);

    const QColor slate(0x5d, 0x6b, 0x7a);
    const QColor slateLight(0xc9, 0xd1, 0xda);
    const QColor slatePale(0xe4, 0xe8, 0xed);
    const QColor ink(0x1e, 0x26, 0x30);
    QPalette p;
    p.setColor(QPalette::Window, slateLight);
    p.setColor(QPalette::WindowText, ink);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, slatePale);
    p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Button, slatePale);
    p.setColor(QPalette::ButtonText, ink);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, slate);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x2a, 0x5d, 0x9c));
    // The calls without a group set the colour for every group, so the Disabled colours must come
    // after them.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8a, 0x94, 0x9f));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x8a, 0x94, 0x9f));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8a, 0x94, 0x9f));
    QApplication::setPalette(p);
}

bool InstallFrenchTranslations()
{
    const QLocale french(QLocale::French, QLocale::France);
    QLocale::setDefault(french);
    // The last installed is asked first: the gaps answer only where Qt's own has nothing.
    QCoreApplication::installTranslator(new QtFrenchGaps(QCoreApplication::instance()));
    auto *qt = new QTranslator(QCoreApplication::instance());
    // Tries the most specific name first, such as qtbase_fr_FR, then shorter ones such as
    // qtbase_fr.
    if (!qt->load(french, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}
