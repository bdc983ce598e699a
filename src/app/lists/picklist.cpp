#include "app/lists/picklist.h"

#include "app/lists/entrylist.h"
#include "app/lists/listbox.h"
#include "app/partcontext.h"
#include "sheet/mrcontrol.h"
#include "sheet/sheetedit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Focus that comes back from a pop-up menu or another window is no entering or leaving.
bool movesWithinWindow(const QEvent *event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

PickList::PickList(const PartContext &context, MRControl *mr, SheetEdit *field, QListView *list,
                   const Names &names, bool menuOnField, bool clickToggles)
    : QObject(context.window), m_context(context), m_field(field), m_list(list),
      m_entries(ListBox_Entries(list)), m_viewport(list->viewport()), m_mr(mr),
      m_clickToggles(clickToggles)
{
    setObjectName(list->objectName() + QStringLiteral("Pick"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    m_menu = new QMenu(context.window);
    m_menu->setObjectName(QString::fromLatin1(names.menu));
    QAction *remove = m_menu->addAction(QStringLiteral("&Supprimer"));
    remove->setObjectName(QString::fromLatin1(names.remove));
    m_menu->addSeparator();
    QAction *close = m_menu->addAction(QStringLiteral("&Fermer"));
    close->setObjectName(QString::fromLatin1(names.close));
    connect(remove, &QAction::triggered, this, &PickList::deleteSelected);
    connect(close, &QAction::triggered, this, &PickList::hide);

    QWidget *menuHost = menuOnField ? static_cast<QWidget *>(m_field) : m_list;
    menuHost->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(menuHost, &QWidget::customContextMenuRequested, this,
            [this, menuHost](const QPoint &at) {
                // A list reports the place in its viewport.
                QWidget *origin = menuHost == m_list ? m_list->viewport() : menuHost;
                m_menu->popup(origin->mapToGlobal(at));
            });

    // Installed after the move-and-resize gestures, so these filters see the presses first.
    m_field->installEventFilter(this);
    m_list->installEventFilter(this);
    m_viewport->installEventFilter(this);
    connect(m_list, &QAbstractItemView::pressed, this, [this] {
        pick();
        learnPending();
    });
}

void PickList::toggle()
{
    m_list->setVisible(m_list->isHidden());
    m_list->setGeometry(m_field->x(), m_field->y() + m_field->height(), m_field->width(),
                        m_list->height());
    if (!m_list->isHidden())
        m_list->raise(); // over the fields it drops across
}

void PickList::learn()
{
    learnText(m_field->text());
}

void PickList::learnText(const QString &text)
{
    m_entries->addIfAbsent(text, m_context.dialogs);
}

void PickList::learnPending()
{
    if (!m_hasPending)
        return;
    m_hasPending = false;
    learnText(m_pending);
}

int PickList::selectedRow() const
{
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void PickList::pick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_field->setText(m_entries->entries().at(row));
    hide();
}

void PickList::hide()
{
    m_list->hide();
}

void PickList::deleteSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_entries->removeAt(row);
    // As after deleting from a list box: no entry is selected, so a second deletion does
    // not take the neighbour.
    m_list->clearSelection();
    m_list->setCurrentIndex(QModelIndex());
    m_list->update();
}

bool PickList::gestureUnderWay() const
{
    return m_mr && m_mr->isDragging();
}

bool PickList::eventFilter(QObject *watched, QEvent *event)
{
    // A field or list in its destructor is a plain QWidget by then, and the window's
    // dialogs may be gone already: what it still sends (its focus leaving) is not ours.
    if (watched == m_field && qobject_cast<SheetEdit *>(watched))
        return fieldEvent(event);
    if (watched == m_list && qobject_cast<QListView *>(watched))
        return listKey(event);
    if (watched == m_viewport && qobject_cast<QListView *>(m_list)) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Like a list box, only the left button selects; the right one opens the menu.
            if (mouse->button() != Qt::LeftButton)
                return true;
            if (type == QEvent::MouseButtonDblClick)
                hide();
        } else if (type == QEvent::MouseButtonRelease) {
            learnPending(); // a press beside the entries picks nothing
        }
    }
    return QObject::eventFilter(watched, event);
}

bool PickList::fieldEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (movesWithinWindow(event))
            toggle();
        break;
    case QEvent::FocusOut:
        if (!movesWithinWindow(event))
            break;
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason &&
            QApplication::focusWidget() == m_list) {
            // The press that takes the focus reaches the list after this: learning now
            // would move the entries under the pointer and pick the wrong one. The text
            // is the one the field holds now, learned once the pick is done.
            m_pending = m_field->text();
            m_hasPending = true;
            QTimer::singleShot(0, this, &PickList::learnPending);
        } else {
            learn();
        }
        break;
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            m_pressed = true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // A click is a press and release on the field that no move or resize took.
        const bool click = m_pressed && !gestureUnderWay() &&
                           m_field->rect().contains(mouse->position().toPoint());
        m_pressed = false;
        if (click && m_clickToggles)
            toggle();
        break;
    }
    default:
        break;
    }
    return false;
}

bool PickList::listKey(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // Handled here, so that an entry the key selects is picked like a clicked one. The
    // event keeps its accepted state, so a key the list does not use goes on to its parent.
    const QModelIndexList before = m_list->selectionModel()->selectedIndexes();
    static_cast<QObject *>(m_list)->event(event);
    if (m_list->selectionModel()->selectedIndexes() != before)
        pick();
    return true;
}
