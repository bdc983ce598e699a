#pragma once

#include "app/partcontext.h"
#include "app/practice/practiceimport.h"

#include <QObject>
#include <memory>

class Dialogs;
class HistoryWindow;
class MainWindow;
class OptionsWindow;

// The four long-lived objects of the program: the main window (whose creation runs the
// layout load), the practice database, and the shortcuts and presentation windows, made
// once the form is on the screen or when first needed. They live until the program ends.
// Made for the page alone, the program has the main window only.
class Program
{
public:
    explicit Program(std::unique_ptr<Dialogs> dialogs = nullptr,
                     FileWrites writes = FileWrites::Allowed, ProgramUse use = ProgramUse::Window,
                     PracticeStart practiceStart = PracticeStart::AtOnce);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    MainWindow *mainWindow() const { return m_mainWindow.get(); }
    PracticeImport *database() const { return m_database; }
    // Made when first asked for, if the window has not made them yet.
    HistoryWindow *history() const;
    OptionsWindow *options() const;

    // The run (the event loop) ends once the main window has closed, whatever the tool
    // windows, still open or not, would do at their own close.
    void endRunWithMainWindow();

private:
    std::unique_ptr<MainWindow> m_mainWindow;
    PracticeImport *m_database = nullptr;
};

// Fusion with a slate-grey palette.
void ApplyVisualStyle();

// Qt's own texts (the buttons of the boxes, the file, print and font dialogs, the command
// line's) in French, from the translations installed with Qt, and French dates and
// calendars whatever the process locale. False, with nothing changed but the locale, when
// the translations are not there.
bool InstallFrenchTranslations();
