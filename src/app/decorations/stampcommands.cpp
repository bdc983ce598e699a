/*
 * Builds the stamp's pop-up menu and carries out its entries on the sheet's stamp label. The
 * constructor gives the entries object names and ties them to the handlers; later look-ups go
 * through the window by these names, so a renamed entry is no longer found. Whether the stamp
 * shows is held by the label itself and mirrored in the ticks of menu entries. The form image's
 * menu has to exist before this object is built, since its "mnuPoP_ShowTampon" entry is connected
 * here.
 */
#include "app/decorations/stampcommands.h"

#include "app/commands.h"
#include "app/dialogs/dialogs.h"
#include "app/dialogs/fontface.h"
#include "app/partcontext.h"
#include "sheet/sheet.h"
#include "sheet/stamplabel.h"

#include <QAction>
#include <QMenu>

namespace {

// The font is copied, made bold and set back, because QAction gives out its font by value.
void makeDefault(QMenu *menu, QAction *entry)
{
    QFont bold = entry->font();
    bold.setBold(true);
    entry->setFont(bold);
    menu->setDefaultAction(entry);
}

} // namespace

// The context is kept by reference, so it has to outlive this object; the sheet must already have
// its stamp, which is read here once. The window is the parent and deletes this object with
// itself.
StampCommands::StampCommands(const PartContext &context)
    : QObject(context.window), m_context(context), m_note(context.sheet->note())
{
    setObjectName(QStringLiteral("StampCommands"));

    m_menu = new QMenu(context.window);
    m_menu->setObjectName(QStringLiteral("PopupMenu_note"));
    QAction *hide = addEntry(m_menu, "CAcher1", "&Cacher");
    hide->setCheckable(true);
    makeDefault(m_menu, hide);
    connect(hide, &QAction::triggered, this, &StampCommands::hideStampTriggered);
    m_menu->addSeparator()->setObjectName(QStringLiteral("N5"));
    connect(addEntry(m_menu, "Police1", "&Police"), &QAction::triggered, this,
            &StampCommands::stampFontTriggered);

    QMenu *orientation = m_menu->addMenu(QStringLiteral("&Orientation"));
    orientation->setObjectName(QStringLiteral("Orientation1_menu"));
    // The submenu and the entry that opens it are two objects, so each gets its own name.
    orientation->menuAction()->setObjectName(QStringLiteral("Orientation1"));
    const struct
    {
        const char *name;
        const char *caption;
        int angle;
    } angles[] = {
        {"N01", "Horizontal", 0},
        {"N101", "10°", 10},
        {"N201", "20°", 20},
        {"N301", "30°", 30},
        {"N451", "45°", 45},
        {"N601", "60°", 60},
        {"N901", "90° (Vertical Gauche)", 90},
        {"N1801", "180° (Tête Bêche)", 180},
        {"N2701", "270° (Vertical Droit)", 270},
    };
    for (const auto &row : angles) {
        QAction *entry = addEntry(orientation, row.name, row.caption);
        // Copied for the lambda, which runs long after the table row is gone.
        const int angle = row.angle;
        connect(entry, &QAction::triggered, this, [this, angle] { SetStampAngle(angle); });
    }
    // The search from the window reaches "N01" because each menu is a child of the one above it
    // and each entry a child of its menu.
    makeDefault(orientation, action("N01"));
    m_menu->addSeparator()->setObjectName(QStringLiteral("N11"));

    QMenu *texts = m_menu->addMenu(QStringLiteral("&Texte ..."));
    texts->setObjectName(QStringLiteral("exte2_menu"));
    texts->menuAction()->setObjectName(QStringLiteral("exte2"));
    const struct
    {
        const char *name;
        const char *caption;
    } presets[] = {
        {"DUPLICATA1", "&DUPLICATA"},
        {"N2", nullptr},
        {"Cartevitaleperdue1", "Carte vitale perdue"},
        {"Cartevitaleoublie1", "Carte vitale oubliée"},
        {"Cartevitaleencoursdefabrication1", "Carte vitale en cours de fabrication"},
    };
    for (const auto &row : presets) {
        // A row without a caption stands for a separator, which takes the row's name.
        if (!row.caption) {
            texts->addSeparator()->setObjectName(QString::fromLatin1(row.name));
            continue;
        }
        QAction *entry = addEntry(texts, row.name, row.caption);
        connect(entry, &QAction::triggered, this, [this, entry] { presetTextClick(entry); });
    }
    texts->addSeparator()->setObjectName(QStringLiteral("N15"));
    connect(addEntry(texts, "exte1", "&Texte libre ..."), &QAction::triggered, this,
            &StampCommands::freeStampTextTriggered);

    // With this policy a right click on the stamp emits customContextMenuRequested. The position
    // comes in the label's coordinates and popup wants those of the screen, hence mapToGlobal.
    m_note->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_note, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(m_note->mapToGlobal(at)); });
    connect(m_note, &StampLabel::doubleClicked, this, &StampCommands::NOTEDblClick);

    // The entry lives in the form image's menu, made with the placement of the fields.
    QAction *showStamp = action("mnuPoP_ShowTampon");
    // The assertion stops debug builds only; elsewhere a missing entry just stays unconnected.
    Q_ASSERT_X(showStamp, "StampCommands", "the form image's menu is made first");
    if (showStamp)
        connect(showStamp, &QAction::triggered, this, &StampCommands::mnuPoP_ShowTamponClick);
}

// The caption is read as UTF-8 since some hold accents or the degree sign; the names are plain
// ASCII. The menu owns the entry.
QAction *StampCommands::addEntry(QMenu *menu, const char *name, const char *caption)
{
    QAction *entry = menu->addAction(QString::fromUtf8(caption));
    entry->setObjectName(QString::fromLatin1(name));
    return entry;
}

// Searches the whole tree below the window and gives null when no action has this name.
QAction *StampCommands::action(const char *name) const
{
    return m_context.window->findChild<QAction *>(QString::fromLatin1(name));
}

// A preset passes through unchanged, while -90 becomes 270. One turn is added at most, so the
// result is non-negative for angles from -360 up.
void StampCommands::SetStampAngle(int degrees)
{
    // The label draws an angle of a full turn or more as the same angle less full turns.
    m_note->setAngle(degrees < 0 ? degrees + 360 : degrees);
}

// Unticking by setChecked emits toggled but not triggered, so mnuPoP_ShowTamponClick does not run
// again from here.
void StampCommands::hideStampTriggered()
{
    m_note->hide();
    m_context.commands->setChecked(Command::mnu_Note_Show, false);
    if (QAction *showStamp = action("mnuPoP_ShowTampon"))
        showStamp->setChecked(false);
}

void StampCommands::NOTEDblClick()
{
    m_note->hide();
    if (QAction *showStamp = action("mnuPoP_ShowTampon"))
        showStamp->setChecked(false);
}

// Qt toggles the tick before it emits triggered, so isChecked is already the state wanted. A
// missing entry counts as unticked and hides the stamp.
void StampCommands::mnuPoP_ShowTamponClick()
{
    const QAction *showStamp = action("mnuPoP_ShowTampon");
    m_note->setVisible(showStamp && showStamp->isChecked());
}

// The dialog works on a reduced copy of the stamp's font and on its colour, both changed in place.
// FontWithFace then lays the name, size and style over the label's font, whose other attributes
// stay.
void StampCommands::stampFontTriggered()
{
    QFont font = FontFace(m_note->font());
    QColor colour = m_note->textColor();
    m_context.dialogs->chooseFont(font, &colour, QStringLiteral("Police"));
    // However the dialog closed: after Cancel it still holds the stamp's own font.
    m_note->setFont(FontWithFace(m_note->font(), font));
    m_note->setTextColor(colour);
}

// The text is a copy, so the menu keeps its mnemonic: "&DUPLICATA" puts "DUPLICATA" on the stamp.
void StampCommands::presetTextClick(const QAction *entry)
{
    m_note->setText(entry->text().remove(QLatin1Char('&')));
}

void StampCommands::freeStampTextTriggered()
{
    // Cancel leaves the initial text, which the stamp then takes.
    QString text = QStringLiteral("DUPLICATA");
    m_context.dialogs->inputText(QStringLiteral("Entrez le texte du Tampon"),
                                 QStringLiteral("Texte"), text);
    m_note->setText(text);
}
