/*
 * Lists the act shortcuts in a small yellow window and reopens the one double-clicked. The entries
 * belong to the act models; this window shows them and passes loading and saving on to them. A
 * double-click triggers an action that looks up the act's model path in the settings and has the
 * models read it. The window's position is restored on creation and saved at each close until
 * programEnds() is called.
 */
#include "app/toolwindows/historywindow.h"

#include "app/acts/actmodels.h"
#include "app/commands.h"
#include "app/dialogs/dialogs.h"
#include "app/formpos.h"
#include "app/lists/entrylist.h"
#include "app/lists/entrylistview.h"
#include "app/partcontext.h"
#include "core/appinfo.h"
#include "core/asciicase.h"
#include "core/error.h"
#include "core/ini.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QVBoxLayout>

HistoryWindow::HistoryWindow(const PartContext &context, ActModels *models)
    : QWidget(context.window, Qt::Tool), m_context(context), m_models(models),
      m_list(new QListWidget(this)), m_open(new QAction(QStringLiteral("Acte_Ouvre"), this))
{
    setObjectName(QStringLiteral("form_historique"));
    setWindowTitle(QStringLiteral("Raccourcis"));

    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    yellow.setColor(QPalette::Base, Qt::yellow);
    // Black under the palette ApplyVisualStyle() sets, so it reads well on yellow.
    yellow.setColor(QPalette::Text, palette().color(QPalette::ToolTipText));
    setPalette(yellow);
    setAutoFillBackground(true);

    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setPalette(yellow);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setBold(true);
    m_list->setFont(font);
    m_list->setStyleSheet(QStringLiteral("QListView::item { height: 13px; }"));
    ShowEntries(m_list, models->shortcuts());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);

    m_open->setObjectName(QStringLiteral("Acte_Ouvre"));
    addAction(m_open);
    connect(m_open, &QAction::triggered, this, &HistoryWindow::Acte_OuvreExecute);
    // Only a double-click on an item: one on the empty part of the list does nothing.
    connect(m_list, &QListWidget::itemDoubleClicked, m_open, [this] { m_open->trigger(); });

    // Design place: under the presentation window, which opens at the top-left corner.
    resize(157, 316);
    // Set before the saved position is loaded, so that the saved one wins.
    move(0, 400);
    try {
        Form_LoadPos(this);
    } catch (const Error &) {
        // A damaged position keeps the default one.
    }

    m_context.commands->bind(Command::Historique1, [this] {
        show();
        // show() alone would not bring forward a window that is already open behind another.
        raise();
    });
}

namespace {

QString listFile()
{
    // Joined without a separator, so App_Folder() has to end with one.
    return App_Folder() + QStringLiteral("HISTORIQUE.TXT");
}

} // namespace

const EntryList *HistoryWindow::shortcuts() const
{
    return m_models->shortcuts();
}

void HistoryWindow::loadList()
{
    m_models->shortcuts()->readFile(listFile());
}

void HistoryWindow::saveList() const
{
    shortcuts()->writeFile(listFile());
}

void HistoryWindow::Acte_OuvreExecute()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    // The text is copied into the lambda, so nothing below depends on the list item still being
    // there.
    m_context.guarded(QString(), [this, act = selected.constFirst()->text()] {
        // Set before the lookup, so it names this act even when no path is found and the user is
        // sent to choose a model.
        m_context.paths->ACTE_COURANT = act;
        const QString path = Ini_ReadString(QStringLiteral("ACTES"), act, QString());
        // A missing entry and an empty one both give an empty path, and both end in the message
        // and the model command.
        if (path.isEmpty()) {
            m_context.dialogs->information(
                QStringLiteral("Cet acte n'est plus correctement défini dans  la base\r\n"
                               "Veuillez le resélectionner par le menu général "
                               "\"ACTE/Choisir\" (CTRL+O)"));
            m_context.commands->run(Command::OPEN_Modele);
            return;
        }
        // For the file "soins.txt" and the act "Visite" the title becomes "SOINS.TXT@Visite". Both
        // values go into one arg() call, so a "%2" within the file name is not taken for a
        // placeholder.
        m_context.window->setWindowTitle(
            QStringLiteral("%1@%2").arg(Ascii_Upper(QFileInfo(path).fileName()), act));
        m_models->readModel(path);
    });
}

void HistoryWindow::programEnds()
{
    // Never reset: once the main window has closed, no later close of this window saves its
    // position.
    m_programEnding = true;
}

void HistoryWindow::closeEvent(QCloseEvent *event)
{
    // Closing only hides the window; a position that cannot be saved is reported.
    if (!m_programEnding)
        m_context.guarded(QString(), [this] { Form_SavePos(this); });
    QWidget::closeEvent(event);
}
