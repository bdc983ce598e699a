#pragma once

#include "app/dialogs/dialogs.h"
#include "app/formimage/picturepreload.h"
#include "app/lists/listreadahead.h"
#include "app/partcontext.h"
#include "core/pathstate.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class ActModels;
class Commands;
class Dialogs;
class FormImageCommands;
class HistoryWindow;
class ImagePanel;
class LayoutStore;
class OptionsWindow;
class Placement;
class PracticeImport;
class PrintCommand;
class QScrollArea;
class QTimer;
class Sheet;
class StampCommands;
class WindowStart;

// The main window: the form image with the sheet fields over it. It owns the parts that do
// the work, hands each what it works on (its context) and wires the commands to them.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Builds the window and runs the layout load. The dialogs default to the real ones.
    explicit MainWindow(std::unique_ptr<Dialogs> dialogs = nullptr,
                        FileWrites writes = FileWrites::Allowed,
                        ProgramUse use = ProgramUse::Window);
    ~MainWindow() override;

    // The practice database, and what makes the tool windows when they are first needed;
    // the window destroys them with its parts.
    void attach(PracticeImport *database, ToolWindows::Maker makeTools);

    Dialogs &dialogs() const { return *m_dialogs; }
    Commands *commands() const { return m_commands; }
    Sheet *sheet() const { return m_sheet; }
    ImagePanel *imagePanel() const { return m_panel; }
    QScrollArea *clientArea() const { return m_client; } // null in a page run
    // The widget the image panel lies in: the scroll area's widget in the window.
    QWidget *clientContent() const { return m_content; }
    PathState &paths() { return m_paths; }
    // Made when first asked for, if not yet.
    HistoryWindow *history() const { return m_tools.history(); }
    OptionsWindow *options() const { return m_tools.options(); }
    PracticeImport *practiceImport() const { return m_database; }
    QTimer *automateTimer() const { return m_timer; }
    LayoutStore *layoutStore() const { return m_layout; }
    FormImageCommands *imageCommands() const { return m_imageCommands; }
    ActModels *actModels() const { return m_actModels; }
    StampCommands *stampCommands() const { return m_stampCommands; } // none in a page run
    PrintCommand *printCommand() const { return m_printCommand; }
    Placement *placement() const { return m_placement; }
    WindowStart *windowStart() const { return m_start; }
    // What the parts work on; the tool windows are made with it too.
    const PartContext &partContext() const { return m_context; }

    // Runs `work`; an error it raises is shown as "ERR:<routine> => <text>", or as its bare
    // text when no routine is named, and the program goes on.
    bool guarded(const QString &routine, const std::function<void()> &work);

    void INI_GETExecute();
    void INI_SAVEExecute();
    void Create_CompoEdit(int number, const QString &prefix, const QString &text, int left, int top,
                          int width);

    void mnu_ToutEffacerClick();
    void Ajusterlahauteurdelcran1Click();
    void fullHeightTriggered();
    void showOptionsAtCornerTriggered();
    void chk_OpenActeClick();
    void chk_AutoKorvaneClick();

Q_SIGNALS:
    // The close sequence has run and the window is closed: the program ends.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void prepareToolWindows(const ToolWindows::Made &tools);
    void showToolWindows();
    void FormClose();
    void FormKeyPress(QKeyEvent *event);
    void bindCommands();
    void bind(Command command, void (MainWindow::*handler)());
    void editPaste();
    int workAreaHeight() const;
    template <typename Part> Part *addPart(Part *part)
    {
        m_parts.append(part);
        return part;
    }

    std::unique_ptr<Dialogs> m_dialogs;
    PicturePreload m_picturePreload;
    ListReadAhead m_listReadAhead;
    PathState m_paths;
    Commands *m_commands = nullptr;
    QScrollArea *m_client = nullptr;
    QWidget *m_content = nullptr;
    ImagePanel *m_panel = nullptr;
    Sheet *m_sheet = nullptr;
    LayoutStore *m_layout = nullptr;
    FormImageCommands *m_imageCommands = nullptr;
    ActModels *m_actModels = nullptr;
    StampCommands *m_stampCommands = nullptr;
    PrintCommand *m_printCommand = nullptr;
    Placement *m_placement = nullptr;
    QTimer *m_timer = nullptr;
    WindowStart *m_start = nullptr;
    PracticeImport *m_database = nullptr;
    ToolWindows m_tools;
    PartContext m_context;
    QList<QObject *> m_parts; // in their order of creation; destroyed first, last first
    bool m_shown = false;
    bool m_closeWroteFiles = false; // the running close sequence has replaced a file
};
