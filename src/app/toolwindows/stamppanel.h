#pragma once

#include "app/toolwindows/captionpanel.h"

#include <QPointer>

class EntryList;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class StampCommands;
struct PartContext;

// The stamp panel of the presentation window: the stamp's text, its angle and whether it
// shows. Entering the text box drops the stamp texts' list down under it, a list that
// floats over the whole window; leaving the box adds its text to the list.
class StampPanel : public CaptionPanel
{
    Q_OBJECT

public:
    // The stamp's angle goes through `stamp`.
    StampPanel(const PartContext &context, StampCommands *stamp, QWidget *parent);
    ~StampPanel() override;

    // Makes the list over `window`, once the window has its other controls, so that it lies
    // over them and comes after them in the focus chain.
    void addList(QWidget *window);
    QListWidget *list() const { return m_list; }
    const EntryList *texts() const { return m_texts; }

    // The box shows the stamp's text as it is, without setting it anew.
    void showStampText();
    // The list file "TAMPONS.TXT" of the application folder, read when it exists; the write
    // throws Error when the file cannot be written.
    void readList();
    void writeList();
    // Whether entries were added since the list was read or written.
    bool listChanged() const { return m_listChanged; }

    void EditNoteChange();
    void EditNoteEnter();
    void EditNoteExit();
    void SpinEdit_NOTEChange();
    void Liste_NOTESClick();
    void Liste_NOTESDblClick();
    void chk_NOTEClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusMoved(QWidget *old, QWidget *now);

    const PartContext &m_context;
    StampCommands *m_stamp;
    QGroupBox *m_stampBox = nullptr;
    QLineEdit *m_stampText = nullptr;
    QSpinBox *m_stampAngle = nullptr;
    QCheckBox *m_showStamp = nullptr;
    EntryList *m_texts; // what the list shows
    QListWidget *m_list = nullptr;
    // Known by address only: its events come on while it is being destroyed, when no call
    // on it is safe any more.
    const QObject *m_watchedListView = nullptr;
    QPointer<QWidget> m_activeControl; // the control of the window that has or had the focus
    bool m_listChanged = false;
    bool m_refocusing = false; // focus given back to the text box, not entered by the user
};
