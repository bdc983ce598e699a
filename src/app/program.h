#pragma once

#include "app/partcontext.h"

#include <QObject>
#include <memory>

class Dialogs;
class HistoryWindow;
class MainWindow;
class OptionsWindow;
class PracticeImport;

// The four long-lived objects of the program, created in their order: the main window
// (whose creation runs the layout load), the practice database, the shortcuts window and
// the presentation window. They live until the program ends. Made for the page alone, the
// program has the main window only.
class Program
{
public:
    explicit Program(std::unique_ptr<Dialogs> dialogs = nullptr,
                     FileWrites writes = FileWrites::Allowed, ProgramUse use = ProgramUse::Window);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    MainWindow *mainWindow() const { return m_mainWindow.get(); }
    PracticeImport *database() const { return m_database; }
    HistoryWindow *history() const { return m_history; }
    OptionsWindow *options() const { return m_options; }

private:
    std::unique_ptr<MainWindow> m_mainWindow;
    PracticeImport *m_database = nullptr;
    HistoryWindow *m_history = nullptr;
    OptionsWindow *m_options = nullptr;
};

// Fusion with a slate-grey palette.
void ApplyVisualStyle();

// Qt's own texts (the buttons of the boxes, the file, print and font dialogs, the command
// line's) in French, from the translations installed with Qt, and French dates and
// calendars whatever the process locale. False, with nothing changed but the locale, when
// the translations are not there.
bool InstallFrenchTranslations();
