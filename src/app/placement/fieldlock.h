#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Locks fields in place: a left press or double click on a locked field reaches neither
// the field nor the move-and-resize gestures, and the no-drop cursor shows until the
// button comes up. Mouse moves without such a press, the other buttons and the keyboard
// still reach the field, so it can be edited and its sizing cursor still shows.
//
// The lock filters the application's events, ahead of every filter of the fields, so the
// gestures never see a locked press; the window system's press is refused at the window,
// before any widget takes the focus by it, so the focus stays where it was. A locked field
// also stops taking the focus by click until it is unlocked; Tab still reaches it.
class FieldLock : public QObject
{
    Q_OBJECT

public:
    explicit FieldLock(QObject *parent);
    ~FieldLock() override;

    void lock(QWidget *field);
    void unlockAll();
    bool isLocked(const QWidget *field) const;
    // A locked press is being held.
    bool isHeld() const { return m_held; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();
    bool pressesLockedField(const QObject *window, const QPointF &position) const;

    struct Locked
    {
        QPointer<QWidget> field;
        Qt::FocusPolicy focusPolicy;
    };
    QList<Locked> m_fields;
    bool m_held = false;
};
