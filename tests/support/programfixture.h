#pragma once

#include "app/program.h"
#include "scripteddialogs.h"
#include "testhome.h"

#include <QStringList>
#include <memory>

class MainWindow;
class QAction;
class Sheet;
class SheetEdit;

// A whole program on a fresh application folder, with scripted dialogs.
struct ProgramFixture
{
    TestHome home;
    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<Program> program;
    QStringList startMessages; // shown while the program started

    ProgramFixture() { start(); }
    // Starts the program (again), as at a new run in the same folder.
    void start(PracticeStart practiceStart = PracticeStart::AtOnce);
    // Ends the program without its close sequence.
    void stop() { program.reset(); }
    // Closes the main window as the user does: the close sequence runs.
    bool close();

    MainWindow *window() const;
    Sheet *sheet() const;
    SheetEdit *edit(const char *name) const;
    QAction *command(const char *name) const;
    // Shows the main window, so that its first showing runs, and makes it active.
    bool showAndActivate() const;
};
