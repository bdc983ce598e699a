#include "app/placement/placement.h"

#include "app/commands.h"
#include "app/dialogs/dialogs.h"
#include "app/partcontext.h"
#include "app/placement/fieldlock.h"
#include "app/placement/freetextfield.h"
#include "app/placement/placementundo.h"
#include "core/ini.h"
#include "document/sheetdocument.h"
#include "sheet/dateedit.h"
#include "sheet/imagepanel.h"
#include "sheet/mrcontrol.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"
#include "sheet/stamplabel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <climits>

Placement::Placement(const PartContext &context) : QObject(context.window), m_context(context)
{
    setObjectName(QStringLiteral("Placement"));
    Sheet *sheet = context.sheet;
    ImagePanel *panel = context.panel;
    FormImage *image = panel->image();

    m_mr = new MRControl(context.window);
    m_mr->setObjectName(QStringLiteral("MRControl1"));
    for (SheetEdit *edit : sheet->edits())
        m_mr->attach(edit);
    for (DateEdit *date : sheet->dateEdits())
        m_mr->attach(date);
    m_mr->attach(image);
    m_mr->attach(sheet->oriente());
    m_mr->attach(sheet->note());
    connect(sheet, &Sheet::freeFieldCreated, this, &Placement::attachFreeField);

    // The image always fills its panel: a gesture on it only shows the cursors.
    auto keepImage = [panel, image](QWidget *control) {
        if (control == image)
            image->setGeometry(panel->rect());
    };
    connect(m_mr, &MRControl::moveCtrl, this, keepImage);
    connect(m_mr, &MRControl::resizeCtrl, this, keepImage);
    if (context.placementUndo)
        context.placementUndo->trackDrags(m_mr, image);

    // Made after the gestures were attached, so it sees the presses first.
    m_lock = new FieldLock(this);

    // The form image's pop-up menu is for the user's hand: a page printed from the command
    // line has none (Qt's menus cost it a quarter of a MiB).
    if (context.use == ProgramUse::Window) {
        m_imageMenu = new QMenu(context.window);
        m_imageMenu->setObjectName(QStringLiteral("PopupMenu_IMAGE"));
        QAction *add = m_imageMenu->addAction(QStringLiteral("Ajouter une zone de &Texte"));
        add->setObjectName(QStringLiteral("mnuPop_AddCompoEdit"));
        // Shown in the menu; the window's own Ctrl+T is the "&Editer" entry.
        add->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
        add->setShortcutContext(Qt::WidgetShortcut);
        QFont bold = add->font();
        bold.setBold(true);
        add->setFont(bold);
        m_imageMenu->setDefaultAction(add);
        QAction *showStamp = m_imageMenu->addAction(QStringLiteral("Montrer Tampon"));
        showStamp->setObjectName(QStringLiteral("mnuPoP_ShowTampon"));
        showStamp->setCheckable(true);
        showStamp->setChecked(true);
        image->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(image, &QWidget::customContextMenuRequested, this,
                [this, image](const QPoint &at) { m_imageMenu->popup(image->mapToGlobal(at)); });
        connect(add, &QAction::triggered, this, &Placement::mnu_Add_CompoEditClick);
    }

    Commands *commands = context.commands;
    commands->bind(Command::mnu_VERROU, [this] { mnu_VERROUClick(); });
    commands->bind(Command::mnu_Add_CompoEdit, [this] { mnu_Add_CompoEditClick(); });
    commands->bind(Command::Dplacerleschamps1, [this] { CapBtn_HELPClick(); });
}

void Placement::attachFreeField(SheetEdit *field)
{
    m_mr->attach(field);
}

void Placement::mnu_VERROUClick()
{
    m_lock->unlockAll();
    if (!m_context.sheet->document()->viewOptions().locked)
        return;
    for (SheetEdit *edit : m_context.sheet->edits())
        m_lock->lock(edit);
}

void Placement::mnu_Add_CompoEditClick()
{
    m_context.guarded(QString(), [this] {
        const QString &file = m_context.paths->FORM_INI;
        const QString section = QStringLiteral("NOUVEAUX");
        // The next number, whatever the file holds: a count at the end of the int range
        // starts again rather than overflow.
        const int stored = Ini_ReadInteger(section, QStringLiteral("N"), 0, file);
        const int number = stored >= 0 && stored < INT_MAX ? stored + 1 : 1;
        const QRect outer = m_context.window->frameGeometry();
        SheetEdit *made = nullptr;
        const auto watch = connect(m_context.sheet, &Sheet::freeFieldCreated, this,
                                   [&made](SheetEdit *field) { made = field; });
        // Reports a taken name itself and makes nothing; the number is used up all the same.
        Create_CompoEdit(m_context, number, QStringLiteral("NOUVEAU"),
                         QStringLiteral("Nouveau_%1").arg(number), outer.width() / 4,
                         outer.height() / 3, 100);
        disconnect(watch);
        if (made && m_context.placementUndo)
            m_context.placementUndo->recordFreeFieldAdded(made);
        Ini_WriteInteger(section, QStringLiteral("N"), number, file);
    });
}

QString Placement::placementHelp()
{
    return QStringLiteral("POSITIONNEMENT DES CHAMPS\r\r"
                          "DEPLACER ==> TOUCHE \"CTRL\" + BOUTON GAUCHE\r\r"
                          "REDIMENSIONNER ==> TOUCHE \"MAJ\" + BOUTON GAUCHE");
}

void Placement::CapBtn_HELPClick()
{
    m_context.dialogs->information(placementHelp());
}
