#include "app/toolwindows/stamppanel.h"

#include "app/commands.h"
#include "app/decorations/stampcommands.h"
#include "app/lists/entrylist.h"
#include "app/lists/entrylistview.h"
#include "app/partcontext.h"
#include "app/toolwindows/optionscontrols.h"
#include "core/appinfo.h"
#include "sheet/sheet.h"
#include "sheet/stamplabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString stampListFile()
{
    return App_Folder() + QStringLiteral("TAMPONS.TXT");
}

} // namespace

StampPanel::StampPanel(const PartContext &context, StampCommands *stamp, QWidget *parent)
    : CaptionPanel(QStringLiteral("N"), parent), m_context(context), m_stamp(stamp),
      m_texts(new EntryList(this))
{
    setObjectName(QStringLiteral("panel_note"));

    m_stampBox = new QGroupBox(QStringLiteral("Tampon"), body());
    m_stampText = new QLineEdit(m_stampBox);
    m_stampText->setObjectName(QStringLiteral("EditNote"));
    QFont textFont(QStringLiteral("Arial"));
    textFont.setPixelSize(11);
    m_stampText->setFont(textFont);
    SetOptionsColours(m_stampText, OptionsLightYellow(), Qt::red);
    connect(m_stampText, &QLineEdit::textChanged, this, &StampPanel::EditNoteChange);

    m_stampAngle = new QSpinBox(m_stampBox);
    m_stampAngle->setObjectName(QStringLiteral("SpinEdit_NOTE"));
    m_stampAngle->setRange(-kOptionsLimit, kOptionsLimit);
    m_stampAngle->setFixedWidth(64);
    SetOptionsColours(m_stampAngle, OptionsLightYellow());
    connect(m_stampAngle, &QSpinBox::valueChanged, this, &StampPanel::SpinEdit_NOTEChange);

    auto *boxRow = new QHBoxLayout(m_stampBox);
    boxRow->setContentsMargins(4, 2, 4, 4);
    boxRow->addWidget(m_stampText, 1);
    boxRow->addWidget(m_stampAngle);

    m_showStamp = new QCheckBox(QStringLiteral("Montrer"), body());
    m_showStamp->setObjectName(QStringLiteral("chk_NOTE"));
    connect(m_showStamp, &QCheckBox::toggled, this, &StampPanel::chk_NOTEClick);

    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(2);
    column->addWidget(m_stampBox);
    column->addWidget(m_showStamp);

    connect(qApp, &QApplication::focusChanged, this, &StampPanel::focusMoved);
}

StampPanel::~StampPanel()
{
    // Hiding and destroying the children moves the focus still: the application's signal
    // must not reach this panel once it is no StampPanel any more.
    disconnect(qApp, nullptr, this, nullptr);
}

void StampPanel::addList(QWidget *window)
{
    // Hidden until the text box is entered.
    m_list = new QListWidget(window);
    m_list->setObjectName(QStringLiteral("Liste_NOTES"));
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPixelSize(13);
    m_list->setFont(listFont);
    SetOptionsColours(m_list, OptionsLightYellow(), Qt::black);
    m_list->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_list->setFixedHeight(97);
    ShowEntries(m_list, m_texts);
    m_list->hide();
    m_list->viewport()->installEventFilter(this);
    m_watchedListView = m_list->viewport();
    connect(m_list, &QListWidget::itemActivated, this, &StampPanel::Liste_NOTESClick);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &StampPanel::Liste_NOTESDblClick);
}

void StampPanel::showStampText()
{
    // Applying the same text back would change nothing, and must not cut a stamp text
    // longer than a line edit holds.
    const QSignalBlocker blocker(m_stampText);
    m_stampText->setText(m_context.sheet->note()->text());
}

void StampPanel::readList()
{
    if (m_texts->readFile(stampListFile()))
        m_listChanged = false;
}

void StampPanel::writeList()
{
    m_texts->writeFile(stampListFile());
    m_listChanged = false;
}

bool StampPanel::eventFilter(QObject *watched, QEvent *event)
{
    // An entry is chosen at the press: leaving the text box for the list may show a message
    // first, which takes the release.
    if (watched == m_watchedListView && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (QListWidgetItem *item = m_list->itemAt(mouse->position().toPoint())) {
            m_list->setCurrentItem(item);
            Liste_NOTESClick();
            return true;
        }
    }
    return CaptionPanel::eventFilter(watched, event);
}

void StampPanel::focusMoved(QWidget *, QWidget *now)
{
    // Entering and leaving a control happen between the controls of the window: going to
    // another window and coming back is neither.
    if (!now || now->window() != window() || now == m_activeControl)
        return;
    const QWidget *previous = m_activeControl;
    m_activeControl = now;
    if (previous == m_stampText)
        EditNoteExit();
    if (now == m_stampText && !m_refocusing)
        EditNoteEnter();
}

void StampPanel::EditNoteChange()
{
    m_context.sheet->note()->setText(m_stampText->text());
}

void StampPanel::EditNoteEnter()
{
    // Just under the text box, the box's width.
    const QPoint at = m_stampText->mapTo(m_list->parentWidget(), QPoint(0, 0));
    m_list->setGeometry(at.x() + 2, at.y() + m_stampText->height() + 2, m_stampText->width(), 97);
    m_list->setVisible(m_list->isHidden());
    m_list->raise();
}

void StampPanel::EditNoteExit()
{
    if (m_texts->addIfAbsent(m_stampText->text(), m_context.dialogs))
        m_listChanged = true;
}

void StampPanel::SpinEdit_NOTEChange()
{
    m_stamp->SetStampAngle(m_stampAngle->value());
}

void StampPanel::Liste_NOTESClick()
{
    QListWidgetItem *chosen = m_list->currentItem();
    if (!chosen)
        return;
    m_stampText->setText(chosen->text());
    // The focus goes back to the text box before the list hides, so that it does not move
    // on to another control; this is no new entry into the box.
    if (m_list->hasFocus()) {
        m_refocusing = true;
        m_stampText->setFocus(Qt::OtherFocusReason);
        m_refocusing = false;
    }
    m_list->hide();
}

void StampPanel::Liste_NOTESDblClick()
{
    m_list->hide();
}

void StampPanel::chk_NOTEClick()
{
    StampLabel *note = m_context.sheet->note();
    if (m_showStamp->isChecked()) {
        note->show();
        note->setText(QStringLiteral("DUPLICATA"));
        note->resize(400, note->height());
        m_context.commands->setChecked(Command::mnu_Note_Show, true);
    } else {
        note->hide();
    }
    m_showStamp->setText(m_showStamp->isChecked() ? QStringLiteral("Cacher le Tampon")
                                                  : QStringLiteral("Montrer le Tampon"));
    m_stampAngle->setValue(10);
}
