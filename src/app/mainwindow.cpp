#include "app/mainwindow.h"

#include "app/clientarea.h"

#include "app/acts/actmodels.h"
#include "app/commands.h"
#include "app/decorations/decorations.h"
#include "app/decorations/stampcommands.h"
#include "app/dialogs/dialogs.h"
#include "app/formimage/formimagecommands.h"
#include "app/formpos.h"
#include "app/icons.h"
#include "app/layoutstore.h"
#include "app/lists/referencelists.h"
#include "app/online/onlinecommands.h"
#include "app/placement/formboxplacement.h"
#include "app/placement/freetextfield.h"
#include "app/placement/placement.h"
#include "app/placement/placementundo.h"
#include "app/practice/practiceimport.h"
#include "app/print/combsetting.h"
#include "app/print/fitsetting.h"
#include "app/print/printcommand.h"
#include "app/rules/tickrules.h"
#include "app/toolwindows/historywindow.h"
#include "app/toolwindows/optionswindow.h"
#include "app/toolwindows/toolwindowplace.h"
#include "app/viewoptionsbinding.h"
#include "app/windowstart.h"
#include "core/appinfo.h"
#include "core/bounds.h"
#include "core/error.h"
#include "core/ini.h"
#include "core/listfile.h"
#include "document/fieldcatalogue.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <exception>

namespace {

const QString kOptions = QStringLiteral("OPTIONS");

// The scroll range of the window: the design height of the image panel.
constexpr int kScrollRange = 1110;

} // namespace

// The resources live in a static library: they must be registered by hand.
static void initResources()
{
    Q_INIT_RESOURCE(sorelane);
}

MainWindow::MainWindow(std::unique_ptr<Dialogs> dialogs, FileWrites writes, ProgramUse use)
    : m_dialogs(dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>(this))
{
    initResources();
    // Decoded while the widgets are made; a page shows no picture.
    if (use != ProgramUse::Page)
        m_picturePreload.start(LayoutStore::configuredFormImage());
    // The pick lists' files sorted meanwhile; only the window has them.
    if (use == ProgramUse::Window)
        m_listReadAhead.start(LayoutStore::listFiles());
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Sorelane"));
    if (use == ProgramUse::Window)
        setWindowIcon(ProgramIcon());
    setAcceptDrops(true);

    m_commands = new Commands(this, use == ProgramUse::Window);

    // A page reads the fields from the content alone: it gets a plain client, without the
    // scroll bars and the touch gestures of a scroll area, that no one would ever see (they
    // cost a page run 0.2 MiB).
    QWidget *client = nullptr;
    if (use == ProgramUse::Window) {
        m_client = new ClientArea(this);
        client = m_client;
    } else {
        client = new QWidget(this);
    }
    client->setObjectName(QStringLiteral("ClientArea"));
    if (m_client) {
        m_client->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_client->setFrameShape(QFrame::NoFrame);
        m_client->setWidgetResizable(false);
    }
    QPalette white = client->palette();
    white.setColor(QPalette::Window, Qt::white);
    client->setPalette(white);
    client->setBackgroundRole(QPalette::Window);
    auto *content = new QWidget(client);
    m_content = content;
    content->setObjectName(QStringLiteral("ClientContent"));
    content->setAutoFillBackground(true);
    content->setPalette(white);
    content->resize(772, kScrollRange);
    if (m_client)
        m_client->setWidget(content);
    else
        content->show(); // as setWidget() does
    setCentralWidget(client);

    m_panel = new ImagePanel(content);
    m_panel->setGeometry(0, -10, 772, kScrollRange);
    // The layout load gives the panel its picture: the form file's, or the built-in one.
    m_panel->installEventFilter(this);
    m_sheet =
        new Sheet(m_panel, use == ProgramUse::Window ? Sheet::Lists::Made : Sheet::Lists::Left);

    m_start = new WindowStart(this);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);

    m_context.window = this;
    m_context.commands = m_commands;
    m_context.dialogs = m_dialogs.get();
    m_context.sheet = m_sheet;
    m_context.panel = m_panel;
    m_context.clientArea = m_client;
    m_context.clientContent = m_content;
    m_context.paths = &m_paths;
    m_context.tools = &m_tools;
    m_context.writes = writes;
    m_context.use = use;
    m_context.start = m_start;
    // Before any part that follows the ticks: the document has them first.
    BindViewOptions(*m_commands, *m_sheet->document());
    m_context.placementUndo = addPart(new PlacementUndo(m_context));

    m_layout = addPart(new LayoutStore(m_context));
    m_layout->setPicturePreload(&m_picturePreload);
    m_layout->setListReadAhead(&m_listReadAhead);
    bindCommands();
    // Parts of the window
    addPart(new TickRules(m_context));
    m_actModels = addPart(new ActModels(m_context));
    m_imageCommands = addPart(new FormImageCommands(m_context, m_layout));
    m_placement = addPart(new Placement(m_context));
    // Placing on the form's boxes is the user's alone: a page run does not search the form
    // for them.
    if (use == ProgramUse::Window) {
        auto *boxPlacement = addPart(new FormBoxPlacement(m_context, m_placement));
        addPart(new CombSetting(m_context, boxPlacement->boxes()));
        addPart(new FitSetting(m_context));
    }
    // The stamp's commands are its menus' and the presentation window's: a page run has
    // neither.
    if (use == ProgramUse::Window)
        m_stampCommands = addPart(new StampCommands(m_context)); // after Placement: its menu
    addPart(new Decorations(m_context));
    m_printCommand = addPart(new PrintCommand(m_context));
    addPart(new OnlineCommands(m_context));
    addPart(new ReferenceLists(m_context, m_placement->mrControl()));

    qApp->installEventFilter(this);

    // Design place: a client area of 820 x 956 at left 559, top 0.
    if (use == ProgramUse::Window)
        resize(820,
               956 + menuBar()->sizeHint().height() + m_commands->toolBar()->sizeHint().height());
    else
        resize(820, 956);
    move(559, 0);

    FormCreate();
}

MainWindow::~MainWindow()
{
    // The parts watch the fields and the application's events. They go before the widgets:
    // a widget being destroyed still sends events (a field losing the focus), on which no
    // part must act, nor this window, half destroyed by then.
    qApp->removeEventFilter(this);
    while (!m_parts.isEmpty())
        delete m_parts.takeLast();
    // They hold the context by reference: they go while it is there.
    m_tools.destroy();
    delete m_database;
}

void MainWindow::attach(PracticeImport *database, ToolWindows::Maker makeTools)
{
    m_database = database;
    m_tools.setMaker([this, makeTools = std::move(makeTools)] {
        const ToolWindows::Made made = makeTools();
        // Made once the window shows, they are set up as the show does.
        if (m_shown)
            guarded(QString(), [this, &made] { prepareToolWindows(made); });
        return made;
    });
}

void MainWindow::bind(Command command, void (MainWindow::*handler)())
{
    m_commands->bind(
        command, [this, handler] { guarded(QString(), [this, handler] { (this->*handler)(); }); });
}

void MainWindow::bindCommands()
{
    bind(Command::mnu_ToutEffacer, &MainWindow::mnu_ToutEffacerClick);
    bind(Command::Ajusterlahauteurdelcran1, &MainWindow::Ajusterlahauteurdelcran1Click);
    bind(Command::MAxi1, &MainWindow::fullHeightTriggered);
    bind(Command::Co1, &MainWindow::showOptionsAtCornerTriggered);
    bind(Command::chk_OpenActe, &MainWindow::chk_OpenActeClick);
    bind(Command::chk_AutoKorvane, &MainWindow::chk_AutoKorvaneClick);
    bind(Command::INI_SAVE, &MainWindow::INI_SAVEExecute);
    bind(Command::INI_GET, &MainWindow::INI_GETExecute);
    m_commands->bind(Command::FileExit1, [this] { close(); });
    bind(Command::EditPaste1, &MainWindow::editPaste);
}

bool MainWindow::guarded(const QString &routine, const std::function<void()> &work)
{
    return m_context.guarded(routine, work);
}

void MainWindow::FormCreate()
{
    // The panel is placed freely and the window does not size itself to its content; the
    // scroll range and the always-shown vertical bar are set up with the client area.
    INI_GETExecute();
}

void MainWindow::INI_GETExecute()
{
    m_layout->load();
}

void MainWindow::INI_SAVEExecute()
{
    m_layout->save();
}

void MainWindow::Create_CompoEdit(int number, const QString &prefix, const QString &text, int left,
                                  int top, int width)
{
    ::Create_CompoEdit(m_context, number, prefix, text, left, top, width);
}

int MainWindow::workAreaHeight() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : frameGeometry().height();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    guarded(QString(), [this] { FormShow(); });
}

void MainWindow::FormShow()
{
    // No taller than the work area, and the rest of the frame inside the screen too.
    FitFrameToScreen(this);

    // Made before the show by a command, the tool windows are placed and filled now.
    if (m_tools.isMade())
        prepareToolWindows({m_tools.history(), m_tools.options()});
    // The form first: each window the window system maps costs it round trips, and the tool
    // windows are made then, unless a command below needs them sooner.
    if (m_start->isPending())
        connect(m_start, &WindowStart::drawn, this,
                [this] { guarded(QString(), [this] { showToolWindows(); }); });
    else
        showToolWindows();

    m_commands->setChecked(Command::mnu_VERROU,
                           Ini_ReadBool(kOptions, QStringLiteral("VERROU"), false));
    m_commands->run(Command::mnu_VERROU);

    m_sheet->dateEdit(QStringLiteral("DDG"))
        ->setVisible(m_sheet->edit(QStringLiteral("COCHE_MATERNITE"))->text() ==
                     QLatin1String("X"));

    m_commands->setChecked(Command::chk_AutoKorvane,
                           Ini_ReadBool(kOptions, QStringLiteral("AUTO_KORVANE"), false));
    if (m_commands->isChecked(Command::chk_AutoKorvane)) {
        if (m_database && m_database->isPending())
            m_database->importOnceConnected();
        else
            m_commands->run(Command::mnu_KORVANE);
    }

    m_commands->setChecked(Command::chk_OpenActe,
                           Ini_ReadBool(kOptions, QStringLiteral("AUTO_ACTE"), false));
    if (m_commands->isChecked(Command::chk_OpenActe))
        m_commands->run(Command::OPEN_Modele);

    QLabel *oriente = m_sheet->oriente();
    m_commands->setChecked(Command::mnu_Oriente_Show, !oriente->isHidden());
    if (m_commands->isChecked(Command::mnu_Oriente_Show))
        oriente->setVisible(!m_sheet->edit(QStringLiteral("MEDECIN"))->isHidden());
}

void MainWindow::prepareToolWindows(const ToolWindows::Made &tools)
{
    if (tools.options)
        tools.options->move(Bounded_Coordinate(Ini_ReadInteger(kOptions, QStringLiteral("X"), 0)),
                            Bounded_Coordinate(Ini_ReadInteger(kOptions, QStringLiteral("Y"), 0)));
    // The list is read when the window first shows.
    if (tools.history)
        tools.history->loadList();
}

void MainWindow::showToolWindows()
{
    // Shown after the form, they must not take the keyboard from it: typing goes to the
    // form as soon as it is there, as when they came first. Some window systems activate
    // every window shown whatever it asks: the form is then activated again.
    const bool formActive = QApplication::activeWindow() == this;
    const auto showQuietly = [](QWidget *tool, bool visible) {
        const bool quiet = tool->testAttribute(Qt::WA_ShowWithoutActivating);
        tool->setAttribute(Qt::WA_ShowWithoutActivating);
        tool->setVisible(visible);
        tool->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    };
    if (OptionsWindow *options = m_tools.options())
        showQuietly(options, Ini_ReadBool(kOptions, QStringLiteral("AFFICHE"), true));
    if (HistoryWindow *history = m_tools.history())
        showQuietly(history,
                    Ini_ReadBool(QStringLiteral("HISTORIQUE"), QStringLiteral("AFFICHE"), true));
    if (formActive && !QApplication::activeModalWidget())
        activateWindow();
    KeepToolWindowsClear(this, m_tools.options(), m_tools.history());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A file that cannot be written is told in one question: it keeps what it held, and
    // nothing goes anywhere else in its place. The user may stay, to make room and close
    // again, or quit without saving.
    m_closeWroteFiles = false;
    QString failure;
    try {
        FormClose();
    } catch (const Error &error) {
        failure = error.text();
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    if (!failure.isEmpty()) {
        const QString kept =
            m_closeWroteFiles
                ? QStringLiteral("La configuration n'a été enregistrée qu'en partie : ce "
                                 "fichier garde ce qu'il contenait avant, et rien n'a été écrit "
                                 "ailleurs à sa place.")
                : QStringLiteral("La configuration n'a pas pu être enregistrée, ni là ni "
                                 "ailleurs : les fichiers gardent ce qu'ils contenaient avant.");
        if (!m_dialogs->confirm(failure + QStringLiteral("\n\n") + kept +
                                QStringLiteral("\n\nQuitter sans enregistrer ?"))) {
            event->ignore();
            return;
        }
    }
    event->accept();
    Q_EMIT closed();
}

void MainWindow::FormClose()
{
    Form_SavePos(this); // the first write: when it fails, nothing at all is written
    m_closeWroteFiles = true;
    INI_SAVEExecute();
    // A number the database refuses is reported there, with a retry; the window closes.
    if (m_database && m_commands->get(Command::mnu_KORVANE)->isEnabled())
        guarded(QString(), [this] { m_database->KORVANE_SAVEExecute(); });
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
        event->type() == QEvent::Drop) {
        // Files dropped anywhere on the window, fields included, change the form image.
        auto *widget = qobject_cast<QWidget *>(watched);
        auto *drop = static_cast<QDropEvent *>(event);
        if (widget && widget->window() == this && drop->mimeData()->hasUrls()) {
            drop->acceptProposedAction();
            if (event->type() == QEvent::Drop) {
                QStringList paths;
                for (const QUrl &url : drop->mimeData()->urls())
                    paths.append(url.toLocalFile());
                guarded(QString(), [&] { m_imageCommands->filesDropped(paths); });
            }
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && watched == windowHandle()) {
        // Every key typed in the window reaches its window-system window once, before the
        // focused field gets it; a key that the field lets pass on to its parents is the
        // same key, not another one. (This filter is the application's: it sees them all.)
        FormKeyPress(static_cast<QKeyEvent *>(event));
    } else if (watched == m_panel &&
               (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        // The client area scrolls over the whole panel, at least over the design height.
        QWidget *content = m_content;
        const QRect panel = m_panel->geometry();
        content->resize(qMax(772, panel.right() + 1), qMax(kScrollRange, panel.bottom() + 1));
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::FormKeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return;
    if (!m_dialogs->confirm(QStringLiteral("Initialiser les champs ?")))
        return;
    for (const QString &name : IdentityFields()) {
        if (SheetEdit *edit = m_sheet->edit(name))
            edit->clear();
        else if (DateEdit *date = m_sheet->dateEdit(name))
            date->clear();
    }
    m_sheet->edit(QStringLiteral("NOM"))->setFocus(Qt::OtherFocusReason);
}

void MainWindow::mnu_ToutEffacerClick()
{
    for (SheetEdit *edit : m_sheet->edits())
        edit->clear();
}

void MainWindow::Ajusterlahauteurdelcran1Click()
{
    move(x(), 0);
    const int workArea = workAreaHeight();
    if (workArea < frameGeometry().height())
        SetOuterHeight(this, workArea);
    m_panel->resize(m_panel->width(), workArea);
}

void MainWindow::fullHeightTriggered()
{
    move(x(), 0);
    SetOuterHeight(this, kScrollRange);
}

void MainWindow::showOptionsAtCornerTriggered()
{
    OptionsWindow *options = m_tools.options();
    if (!options)
        return;
    options->move(0, 0);
    options->show();
    KeepToolWindowsClear(this, options, nullptr);
}

void MainWindow::chk_OpenActeClick()
{
    Ini_WriteBool(kOptions, QStringLiteral("AUTO_ACTE"),
                  m_commands->isChecked(Command::chk_OpenActe));
}

void MainWindow::chk_AutoKorvaneClick()
{
    Ini_WriteBool(kOptions, QStringLiteral("AUTO_KORVANE"),
                  m_commands->isChecked(Command::chk_AutoKorvane));
}

void MainWindow::editPaste()
{
    if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        edit->paste();
}
