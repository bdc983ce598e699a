/*
 * Moves the form's layout between its files and the sheet's document. Loading is a row of guarded
 * steps, where later ones use what earlier ones left: paths before the picture, fields before
 * their values. Layout parts are handled through a LayoutState, which points at the live document
 * and paths, so the layout table's functions work on them directly. Saving goes the other way:
 * sheet into document, document and tool window state through the layout table, then the plain
 * lists.
 */
#include "app/layoutstore.h"

#include "app/dialogs/dialogs.h"
#include "app/lists/entrylist.h"
#include "app/lists/listbox.h"
#include "app/partcontext.h"
#include "app/placement/freetextfield.h"
#include "app/toolwindows/historywindow.h"
#include "app/toolwindows/optionswindow.h"
#include "core/appinfo.h"
#include "core/clock.h"
#include "core/ini.h"
#include "document/layouttable.h"
#include "document/sheetdocument.h"
#include "sheet/sheet.h"

#include <QDir>
#include <QFileInfo>
#include <QListView>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

// The window owns the store as its QObject parent. The context is kept by reference, here and in
// the chores, so it must outlive both.
LayoutStore::LayoutStore(const PartContext &context)
    : QObject(context.window), m_context(context), m_chores(context)
{
    setObjectName(QStringLiteral("LayoutStore"));
}

void LayoutStore::load()
{
    const PartContext &w = m_context;
    const QString routine = QStringLiteral("INI_GETExecute");
    w.guarded(routine, [this] { m_chores.restoreWindowPlace(); });
    w.guarded(routine, [this] { m_chores.writeCaptionAndVersion(); });
    // Fills the paths that the picture step and the layout state read, so it has to come before
    // them.
    w.guarded(routine, [this] { m_chores.loadPaths(); });
    // What the file does not name keeps its present value.
    w.sheet->updateDocument();
    w.guarded(routine, [this] { m_chores.loadImage(); });
    w.guarded(routine, [this] {
        LayoutState state = layoutState();
        LoadLayoutPart(LayoutPart::Image, state);
        m_chores.showForm();
    });
    w.guarded(routine, [this] { loadEdits(); });
    w.guarded(routine, [this] { loadPart(int(LayoutPart::Edits)); }); // the free fields
    w.guarded(routine, [this] { loadPart(int(LayoutPart::Dates)); });
    w.guarded(routine, [this] { loadPart(int(LayoutPart::Stamp)); });
    w.guarded(routine, [this] { loadPart(int(LayoutPart::Oriente)); });
    w.guarded(routine, [this] { m_chores.loadLists(); });
    w.guarded(routine, [this] { loadValues(); });
}

LayoutState LayoutStore::layoutState() const
{
    LayoutState state;
    state.document = m_context.sheet->document();
    state.paths = m_context.paths;
    // The lambda holds `this`, so the state must not outlive the store. The rectangle's height is
    // not passed on.
    state.createFreeField = [this](int n, const QRect &rect) {
        Create_CompoEdit(m_context, n, s("NOUVEAU"), QString(), rect.x(), rect.y(), rect.width());
    };
    return state;
}

void LayoutStore::loadEdits()
{
    LayoutState state = layoutState();
    SheetDocument *doc = state.document;
    LoadLayoutPart(LayoutPart::Edits, state);
    // Blanked before the Texts part is read, so a field that part does not set ends up empty
    // instead of keeping an earlier text.
    for (const QString &name : doc->editOrder())
        doc->setText(name, QString());
    LoadLayoutPart(LayoutPart::Texts, state);
}

void LayoutStore::loadPart(int part)
{
    LayoutState state = layoutState();
    // Edits stands for the free fields here; the table's own Edits part is loaded by loadEdits().
    if (LayoutPart(part) == LayoutPart::Edits)
        LoadFreeFields(state);
    else
        LoadLayoutPart(LayoutPart(part), state);
}

void LayoutStore::loadValues()
{
    LayoutState state = layoutState();
    LoadLayoutPart(LayoutPart::Settings, state);
    const QString today = Today().toString(QStringLiteral("dd/MM/yyyy"));
    // Set before the act values are loaded, so a date found among them replaces today's.
    state.document->setText(FieldId::DATE, today);
    state.document->setText(FieldId::DATE_ACTE, today);
    LoadLayoutPart(LayoutPart::ActValues, state);
}

void LayoutStore::save()
{
    const PartContext &w = m_context;
    const PathState &paths = *w.paths;
    Sheet *sheet = w.sheet;
    // Tests the folder, not the layout file, which need not exist yet.
    if (!QFileInfo(QFileInfo(paths.FORM_INI).absolutePath()).isDir()) {
        w.dialogs->information(QStringLiteral("STOP: Fichier de sauvegarde \"%1\" Inacessible !!!")
                                   .arg(QDir::toNativeSeparators(paths.FORM_INI)));
        return;
    }
    m_lastSaveFileCount = 0;
    sheet->updateDocument();
    LayoutState state = layoutState();
    if (OptionsWindow *presentation = w.tools->options()) {
        state.tools.hasOptions = true;
        state.tools.optionsShown = !presentation->isHidden();
        state.tools.optionsPlace = presentation->pos();
    }
    if (HistoryWindow *history = w.tools->history()) {
        state.tools.hasHistory = true;
        state.tools.historyShown = !history->isHidden();
    }
    IniBatch batch;
    SaveLayout(state);

    batch.commit();
    // Known once the batch is committed; the lists are added below. With 2 files from the batch
    // and a history window, the total is 2 + 1 + 2 = 5.
    m_lastSaveFileCount = batch.filesWritten();

    // The plain lists, each replaced whole.
    if (HistoryWindow *history = w.tools->history()) {
        history->saveList();
        ++m_lastSaveFileCount;
    }
    ListBox_Entries(sheet->list(s("LISTE_VILLES")))->writeFile(App_Folder() + s("VILLES.TXT"));
    ListBox_Entries(sheet->list(s("Liste_CPAMS")))->writeFile(App_Folder() + s("CPAMS.TXT"));
    m_lastSaveFileCount += 2;
}
