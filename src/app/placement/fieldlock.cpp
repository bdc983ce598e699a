#include "app/placement/fieldlock.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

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
    if (!field || isLocked(field))
        return;
    // The application's filters see a press before the window gives the focus and before
    // any filter of the field, those of the gestures included.
    if (m_fields.isEmpty())
        qApp->installEventFilter(this);
    m_fields.append({field, field->focusPolicy()});
    field->setFocusPolicy(Qt::FocusPolicy(field->focusPolicy() & ~Qt::ClickFocus));
}

void FieldLock::unlockAll()
{
    for (const Locked &locked : std::as_const(m_fields)) {
        if (locked.field)
            locked.field->setFocusPolicy(locked.focusPolicy);
    }
    m_fields.clear();
    qApp->removeEventFilter(this);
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

// The locked field that a press at `position` of the window `window` reaches, if any.
bool FieldLock::pressesLockedField(const QObject *window, const QPointF &position) const
{
    for (const Locked &locked : m_fields) {
        if (!locked.field || !locked.field->isVisible())
            continue;
        QWidget *top = locked.field->window();
        if (top->windowHandle() != window)
            continue;
        for (const QWidget *at = top->childAt(position.toPoint()); at && at != top;
             at = at->parentWidget()) {
            if (isLocked(at))
                return true;
        }
        return false;
    }
    return false;
}

bool FieldLock::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const bool press = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
                       mouse->button() == Qt::LeftButton;
    // The window system's press reaches the window first: refused there, it gives no
    // widget the focus, so the user goes on typing where they were.
    const bool locked =
        watched->isWidgetType()
            ? isLocked(static_cast<QWidget *>(watched))
            : !QWidget::mouseGrabber() && pressesLockedField(watched, mouse->position());
    if (press && locked) {
        if (!m_held)
            QApplication::setOverrideCursor(Qt::ForbiddenCursor);
        m_held = true;
        return true;
    }
    if (!m_held)
        return false;
    // Everything up to the release belongs to the refused press; a release that went
    // elsewhere (the window lost the mouse) ends it at the next move.
    if ((type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) ||
        (type == QEvent::MouseMove && !mouse->buttons().testFlag(Qt::LeftButton)))
        release();
    return true;
}
