/*
 * Runs a mode in which the arrow keys move or resize the placeable field that has the focus.
 * start() installs the application filter, ticks the entry, outlines the field and adds a word to
 * the caption; stop() takes these back. While m_active is set, eventFilter() hands the window's
 * key presses to handleKey(), which works out the step and calls nudge(), and nudge() passes the
 * old and new rectangles to the placement undo. The same filter keeps the outline and the caption
 * right when something else changes them. Locking the fields ends the mode.
 */
#include "app/placement/keyboardplacement.h"

#include "app/commands.h"
#include "app/placement/boxoutline.h"
#include "app/placement/placeablefields.h"
#include "app/placement/placement.h"
#include "app/placement/placementundo.h"
#include "document/sheetdocument.h"
#include "sheet/imagepanel.h"
#include "sheet/mrgeometry.h"
#include "sheet/sheet.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>

namespace {

// kAction is the command that gets bound, enabled and disabled; kEntry holds the tick that
// entryChosen() compares with m_active.
constexpr Command kAction = Command::PLACER_CLAVIER;
constexpr Command kEntry = Command::Placerauclavier1;

bool onlyModifiers(const QKeyEvent *key, Qt::KeyboardModifiers allowed)
{
    // The keypad flag is dropped because it tells where the key sits, not that a modifier is held:
    // keypad arrows count as plain arrows.
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    return (held & ~allowed) == Qt::NoModifier;
}

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// The modifiers must match exactly: Ctrl+Shift+Z is not taken for Ctrl+Z.
bool is(const QKeyEvent *key, Qt::Key which, Qt::KeyboardModifiers modifiers)
{
    return key->key() == which && (key->modifiers() & ~Qt::KeypadModifier) == modifiers;
}

// Ctrl+Z and Ctrl+Y are placing's own in the mode, not the field's nor "Tout effacer".
bool isUndoKey(const QKeyEvent *key)
{
    return is(key, Qt::Key_Z, Qt::ControlModifier) || is(key, Qt::Key_Y, Qt::ControlModifier);
}

// For a negative `delta`. A field already under the limit has its own size as floor, so shrinking
// cannot enlarge it: were the limit 8, a size of 12 with -10 would give 8, and a size of 5 with -1
// would stay 5.
int shrunk(int size, int delta)
{
    // A field made smaller keeps at least the size a mouse can still grab.
    const int smallest = std::min(size, MR::kGrabbableSize);
    return std::max(size + delta, smallest);
}

} // namespace

// The context is kept by reference and must outlive this object.
KeyboardPlacement::KeyboardPlacement(const PartContext &context, Placement *placement)
    : QObject(context.window), m_context(context), m_placement(placement),
      m_outline(new BoxOutline(context.panel, QColor(255, 120, 0), 2))
{
    setObjectName(QStringLiteral("KeyboardPlacement"));
    m_outline->setObjectName(QStringLiteral("PlacementOutline"));
    Commands *commands = context.commands;
    commands->bind(kAction, [this] { entryChosen(); });
    connect(commands->get(Command::mnu_VERROU), &QAction::toggled, this,
            &KeyboardPlacement::updateEntry);
    // This connection lasts as long as the object, not the mode, hence the test of m_active.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (m_active)
            follow();
    });
    updateEntry();
}

QString KeyboardPlacement::captionWord()
{
    return QStringLiteral(" — PLACEMENT AU CLAVIER");
}

void KeyboardPlacement::updateEntry()
{
    const bool locked = m_context.sheet->document()->viewOptions().locked;
    // stop() does nothing when the mode is off, so this also holds for the call made by the
    // constructor.
    if (locked)
        stop();
    m_context.commands->get(kAction)->setEnabled(!locked);
}

// A tick that differs from m_active is the user's new choice and is followed. With the mode off
// and the tick off, `wanted` turns from false to true and the mode starts; with both on, it ends.
void KeyboardPlacement::entryChosen()
{
    bool wanted = m_context.commands->isChecked(kEntry);
    // The action run on its own leaves the tick as it was: it switches the mode.
    if (wanted == m_active)
        wanted = !m_active;
    if (wanted)
        start();
    else
        stop();
}

void KeyboardPlacement::start()
{
    if (m_active || m_context.sheet->document()->viewOptions().locked)
        return;
    // Set before the focus is moved below, so that the focusChanged handler already follows the
    // field.
    m_active = true;
    m_context.commands->setChecked(kEntry, true);
    // In front of every other filter: Esc ends the mode before the window asks anything.
    qApp->installEventFilter(this);
    // A focus already on a placeable field is left there. Otherwise the first visible one takes
    // it; if there is none, the mode still starts, with the outline hidden.
    if (!target()) {
        for (QWidget *field : PlaceableFields(m_context.sheet, m_placement)) {
            if (field->isVisible()) {
                field->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    showWord();
    follow();
}

void KeyboardPlacement::stop()
{
    if (!m_active)
        return;
    // The flag and the filter go before the caption is restored, so that the title change is not
    // answered by showWord().
    m_active = false;
    qApp->removeEventFilter(this);
    m_context.commands->setChecked(kEntry, false);
    m_outline->hide();
    m_followed = nullptr;
    hideWord();
}

// Climbs from the focus widget through its parents, since the focus may sit on an inner part of a
// field, such as the line edit inside a date editor. The climb ends with null at the panel or as
// soon as the widget belongs to another window, a dialog for instance.
QWidget *KeyboardPlacement::target() const
{
    for (QWidget *widget = QApplication::focusWidget();
         widget && widget != m_context.panel && widget->window() == m_context.window;
         widget = widget->parentWidget()) {
        if (IsPlaceable(widget, m_context.sheet, m_placement))
            return widget;
    }
    return nullptr;
}

void KeyboardPlacement::follow()
{
    QWidget *field = target();
    // Remembered even when the field is hidden: its later Show event then brings the outline back.
    // The QPointer turns null if the field is destroyed.
    m_followed = field;
    if (field && field->isVisible())
        m_outline->showAround(field->geometry());
    else
        m_outline->hide();
}

void KeyboardPlacement::showWord()
{
    QWidget *window = m_context.window;
    // Makes a second call harmless: the word is not added twice.
    if (window->windowTitle().endsWith(captionWord()))
        return;
    // setWindowTitle() sends WindowTitleChange at once, while the filter is watching; the flag
    // tells our own change from another part's.
    m_settingTitle = true;
    window->setWindowTitle(window->windowTitle() + captionWord());
    m_settingTitle = false;
}

void KeyboardPlacement::hideWord()
{
    QWidget *window = m_context.window;
    const QString title = window->windowTitle();
    // A title without the word is left whole, as chopping it would cut real text.
    if (!title.endsWith(captionWord()))
        return;
    m_settingTitle = true;
    window->setWindowTitle(title.chopped(captionWord().size()));
    m_settingTitle = false;
}

bool KeyboardPlacement::isFromWindow(QObject *watched) const
{
    // A key reaches the window-system window first, then the focused widget; a key sent
    // to a widget directly comes as the latter only.
    if (watched == m_context.window->windowHandle())
        return true;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_context.window)
        return false;
    // A key that the focused widget ignores is offered to its parents, and the filter sees it
    // again there; comparing with the focus widget keeps one press from being handled twice.
    // Without a focus widget the window itself receives the keys.
    QWidget *focus = QApplication::focusWidget();
    return widget == focus || (!focus && widget == m_context.window);
}

bool KeyboardPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_active)
        return false;
    switch (event->type()) {
    case QEvent::WindowTitleChange:
        // Another part wrote the caption: the word stays as long as the mode.
        if (watched == m_context.window && !m_settingTitle)
            showWord();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // Catches changes made from elsewhere, such as an undo or a mouse drag, so the outline
        // stays on the field.
        if (watched == m_followed)
            follow();
        break;
    case QEvent::ShortcutOverride:
        if (isFromWindow(watched) && isUndoKey(static_cast<QKeyEvent *>(event))) {
            // An accepted override makes Qt deliver the key as an ordinary KeyPress instead of
            // firing a shortcut, which is how Ctrl+Z and Ctrl+Y get to handleKey().
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (isFromWindow(watched))
            return handleKey(static_cast<QKeyEvent *>(event));
        break;
    default:
        break;
    }
    return false;
}

// Returns true when the key is used up, false to let it travel on to the field.
bool KeyboardPlacement::handleKey(QKeyEvent *key)
{
    if (is(key, Qt::Key_Escape, Qt::NoModifier) || is(key, Qt::Key_K, Qt::ControlModifier)) {
        stop();
        return true;
    }
    if (is(key, Qt::Key_Z, Qt::ControlModifier)) {
        m_context.placementUndo->undo();
        return true;
    }
    if (is(key, Qt::Key_Y, Qt::ControlModifier)) {
        m_context.placementUndo->redo();
        return true;
    }
    // Arrows held with Alt or Meta fail this test and, having no printable text, pass through with
    // the mode still on.
    if (isArrow(key->key()) && onlyModifiers(key, Qt::ShiftModifier | Qt::ControlModifier)) {
        QWidget *field = target();
        if (!field)
            return false;
        // Shift sets the step and Ctrl chooses size over place: Ctrl+Shift+Right gives step 10 and
        // a width 10 pixels larger.
        const int step = key->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
        const bool resize = key->modifiers().testFlag(Qt::ControlModifier);
        // A repeat from a key held down carries on the step before it, so one undo takes back the
        // whole run; a fresh press starts a step of its own.
        const bool held = key->isAutoRepeat();
        switch (key->key()) {
        case Qt::Key_Left:
            resize ? nudge(field, 0, 0, -step, 0, held) : nudge(field, -step, 0, 0, 0, held);
            break;
        case Qt::Key_Right:
            resize ? nudge(field, 0, 0, step, 0, held) : nudge(field, step, 0, 0, 0, held);
            break;
        case Qt::Key_Up:
            if (!resize)
                nudge(field, 0, -step, 0, 0, held);
            else if (ResizableDirections(field).testFlag(Qt::Vertical))
                nudge(field, 0, 0, 0, -step, held);
            break;
        case Qt::Key_Down:
            if (!resize)
                nudge(field, 0, step, 0, 0, held);
            else if (ResizableDirections(field).testFlag(Qt::Vertical))
                nudge(field, 0, 0, 0, step, held);
            break;
        }
        // Used up even when the height may not change, so the arrow does not act inside the field
        // instead.
        return true;
    }
    // Typing goes back to the fields: the mode ends and the key reaches the field.
    const bool typing = (!key->text().isEmpty() && key->text().at(0).isPrint() &&
                         onlyModifiers(key, Qt::ShiftModifier)) ||
                        key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
    // Tab and Ctrl+letter give no printable text here, so they leave the mode running.
    if (typing)
        stop();
    return false;
}

// handleKey() passes either a shift or a change of size, not both. A change of size keeps the top
// left corner in place.
void KeyboardPlacement::nudge(QWidget *field, int dx, int dy, int dw, int dh, bool held)
{
    const QRect before = field->geometry();
    QRect after = before.translated(dx, dy);
    after.setSize(QSize(dw < 0 ? shrunk(before.width(), dw) : before.width() + dw,
                        dh < 0 ? shrunk(before.height(), dh) : before.height() + dh));
    const bool move = dx != 0 || dy != 0;
    // Place and size have separate keys, so a move and a resize of the same field stay two steps.
    const QString key =
        QStringLiteral("clavier:%1:%2")
            .arg(field->objectName(), move ? QStringLiteral("place") : QStringLiteral("taille"));
    m_context.placementUndo->apply(
        move ? QStringLiteral("Déplacer %1").arg(field->objectName())
             : QStringLiteral("Redimensionner %1").arg(field->objectName()),
        {{field->objectName(), before, after}}, key, held);
    follow();
}
