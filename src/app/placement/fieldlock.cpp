/*
 * Refuses left presses on locked fields through an event filter, and keeps each field's focus
 * policy to give it back on unlocking. m_held goes with exactly one override cursor: the cursor is
 * set as it turns true and restored in release(), which unlockAll() and the destructor call too,
 * so the cursor cannot outlast the lock.
 */
#include "app/placement/fieldlock.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

FieldLock::FieldLock(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("FieldLock"));
}

FieldLock::~FieldLock()
{
    release();
}

void FieldLock::lock(QWidget *field)
{
    if (!field)
        return;
    // Installing again puts the filter in front of those added since.
    field->installEventFilter(this);
    // A second entry would save the policy already stripped of ClickFocus, and unlocking would
    // then restore that one.
    if (isLocked(field))
        return;
    m_fields.append({field, field->focusPolicy()});
    field->setFocusPolicy(Qt::FocusPolicy(field->focusPolicy() & ~Qt::ClickFocus));
}

void FieldLock::unlockAll()
{
    for (const Locked &locked : std::as_const(m_fields)) {
        // The pointer is null once the field has been destroyed, as a free text field can be while
        // locked.
        if (!locked.field)
            continue;
        locked.field->removeEventFilter(this);
        locked.field->setFocusPolicy(locked.focusPolicy);
    }
    m_fields.clear();
    release();
}

bool FieldLock::isLocked(const QWidget *field) const
{
    for (const Locked &locked : m_fields) {
        if (locked.field == field)
            return true;
    }
    return false;
}

void FieldLock::release()
{
    if (!m_held)
        return;
    m_held = false;
    QApplication::restoreOverrideCursor();
}

bool FieldLock::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        mouse->button() == Qt::LeftButton) {
        // Override cursors are stacked and release() takes off one, so a second press while held
        // must not push another.
        if (!m_held)
            QApplication::setOverrideCursor(Qt::ForbiddenCursor);
        m_held = true;
        return true;
    }
    // Returning false lets the event go on to the other filters and the field.
    if (!m_held)
        return false;
    // Everything up to the release belongs to the refused press; a release that went
    // elsewhere (the window lost the mouse) ends it at the next move.
    if ((type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) ||
        (type == QEvent::MouseMove && !mouse->buttons().testFlag(Qt::LeftButton)))
        release();
    return true;
}
