/*
 * Starts the whole program inside the test with dialogs that answer by script, and gives short
 * ways to its window, sheet, fields and commands. These all go through program, so they need a
 * started program and must not be used after stop().
 */
#include "programfixture.h"

#include "app/commands.h"
#include "app/mainwindow.h"
#include "app/windowstart.h"
#include "sheet/sheet.h"

#include <QAction>
#include <QTest>

void ProgramFixture::start(PracticeStart practiceStart)
{
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The plain pointer is taken before the move empties scripted.
    dialogs = scripted.get();
    // Without this the new program would be built while the old one still lives.
    program.reset();
    program = std::make_unique<Program>(std::move(scripted), FileWrites::Allowed,
                                        ProgramUse::Window, practiceStart);
    // Copied before clear(), so that dialogs afterwards tells only of what the test itself causes.
    startMessages = dialogs->messages();
    dialogs->clear();
}

bool ProgramFixture::close()
{
    return window()->close();
}

MainWindow *ProgramFixture::window() const
{
    return program->mainWindow();
}

Sheet *ProgramFixture::sheet() const
{
    return window()->sheet();
}

SheetEdit *ProgramFixture::edit(const char *name) const
{
    return sheet()->edit(QString::fromLatin1(name));
}

QAction *ProgramFixture::command(const char *name) const
{
    return window()->commands()->get(QString::fromLatin1(name));
}

bool ProgramFixture::showAndActivate() const
{
    window()->show();
    if (!QTest::qWaitForWindowExposed(window()))
        return false;
    // The tool windows come once the form is painted.
    if (!QTest::qWaitFor([this] { return window()->windowStart()->isDrawn(); }))
        return false;
    window()->activateWindow();
    return QTest::qWaitForWindowActive(window());
}
