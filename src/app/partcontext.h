#pragma once

#include "app/commandid.h"
#include "core/pathstate.h"

#include <QMainWindow>
#include <QString>
#include <functional>

class Commands;
class Dialogs;
class HistoryWindow;
class ImagePanel;
class OptionsWindow;
class PlacementUndo;
class QScrollArea;
class Sheet;
class WindowStart;

// What the program is made for: its window, or only the page of the sheet (--pdf), for
// which no tool window nor practice database is made and the form picture, which the page
// does not show, is checked but not decoded; a proof page shows it under the texts.
enum class ProgramUse
{
    Window,
    Page,
    ProofPage
};

// Whether the run may write the program's files: a run that only makes a PDF of the sheet
// writes nothing but the PDF.
enum class FileWrites
{
    Allowed,
    None
};

// The two tool windows. They are made when first asked for: once the form is on the screen
// (each costs the start its widgets and round trips with the window system), or earlier by
// a command that needs them. Without a maker (a page run) there are none. While they are
// being made, they are asked for in vain.
class ToolWindows
{
public:
    struct Made
    {
        HistoryWindow *history = nullptr;
        OptionsWindow *options = nullptr;
    };
    using Maker = std::function<Made()>;

    void setMaker(Maker maker) { m_maker = std::move(maker); }
    HistoryWindow *history() const;
    OptionsWindow *options() const;
    // Whether they have been made, without making them.
    bool isMade() const { return m_asked; }
    // Destroys those made: they hold the window's context, which goes before its children.
    void destroy();

private:
    void make() const;

    Maker m_maker;
    mutable bool m_asked = false;
    mutable Made m_made;
};

// What the parts of the main window work on, so that no part needs the main window's
// class. The window itself is there as the parts' parent and for its caption and place.
// There is one, the window's: each part holds it by reference, so that what is set in it
// after a part was made (the undo of placing, the tool windows) reaches that part too, and
// the order in which the parts are made does not matter. It cannot be copied.
struct PartContext
{
    PartContext() = default;
    PartContext(const PartContext &) = delete;
    PartContext &operator=(const PartContext &) = delete;

    QMainWindow *window = nullptr;
    Commands *commands = nullptr;
    Dialogs *dialogs = nullptr;
    Sheet *sheet = nullptr;
    ImagePanel *panel = nullptr;
    QScrollArea *clientArea = nullptr; // none when made for the page alone
    QWidget *clientContent = nullptr;  // what the client area scrolls: the panel's parent
    PathState *paths = nullptr;
    const ToolWindows *tools = nullptr;
    ProgramUse use = ProgramUse::Window;
    FileWrites writes = FileWrites::Allowed;
    PlacementUndo *placementUndo = nullptr; // where changes of places and sizes are undone
    WindowStart *start = nullptr;           // when the window is first on the screen

    // Runs `work`; an error it raises is shown as "ERR:<routine> => <text>", or as its
    // bare text when no routine is named, and the program goes on. False after an error.
    bool guarded(const QString &routine, const std::function<void()> &work) const;
    // Binds `command` to `handler`, run guarded.
    void bindGuarded(Command command, std::function<void()> handler) const;
};
