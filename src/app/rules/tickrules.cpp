/*
 * Runs the tick boxes of the sheet, the fields that depend on them and the tariff total. The
 * constructor collects the tick and tariff fields, filters their events and ties five named boxes
 * to a rule on their text. Space, double-click and the pop-up menu just write a box's text, so
 * each of them sets off the same rules as typing. The total is worked out again when the focus
 * leaves a tariff field or when its command is run.
 */
#include "app/rules/tickrules.h"

#include "app/commands.h"
#include "app/dialogs/dialogs.h"
#include "app/partcontext.h"
#include "core/amount.h"
#include "sheet/dateedit.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

// The pair rules compare with this exact text: anything else in a box, a small x included, counts
// as not ticked.
const QString kX = QStringLiteral("X");

// The texts go to Total_Compute in this order. Each name must exist on the sheet.
const char *const kTariffs[] = {"TARIF_1", "TARIF_2", "TARIF_3", "TARIF_4"};

} // namespace

// Keeps a reference to the context, not a copy, so the context must outlive this object.
TickRules::TickRules(const PartContext &context) : QObject(context.window), m_context(context)
{
    setObjectName(QStringLiteral("TickRules"));
    Sheet *sheet = context.sheet;

    // The pop-up menu is for the user's hand: a page printed from the command line has none
    // (Qt's menus cost it a quarter of a MiB).
    const bool withMenu = context.use == ProgramUse::Window;
    if (withMenu) {
        m_popup = new QMenu(context.window);
        m_popup->setObjectName(QStringLiteral("PopupMenu_X"));
        QAction *tick = m_popup->addAction(QStringLiteral("Cocher"));
        tick->setObjectName(QStringLiteral("Cocher1"));
        QAction *untick = m_popup->addAction(QStringLiteral("Décocher"));
        untick->setObjectName(QStringLiteral("Dcocher1"));
        connect(tick, &QAction::triggered, this, &TickRules::tickFocusedTriggered);
        connect(untick, &QAction::triggered, this, &TickRules::untickFocusedTriggered);
    }

    for (SheetEdit *edit : sheet->edits()) {
        if (!edit->isTickField())
            continue;
        m_ticks.append(edit);
        edit->installEventFilter(this);
        if (!withMenu)
            continue;
        // Without this policy the line edit would open its own edit menu instead of asking for
        // ours.
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint &at) {
            // popup() returns at once and the choice comes later, so the field is remembered for
            // popupTarget().
            m_popupField = edit;
            m_popup->popup(edit->mapToGlobal(at));
        });
    }

    const struct
    {
        const char *name;
        void (TickRules::*rule)();
    } rules[] = {
        {"COCHE_MALADIE", &TickRules::COCHE_MALADIEChange},
        {"COCHE_MATERNITE", &TickRules::COCHE_MATERNITEChange},
        {"COCHE_ALD_0", &TickRules::COCHE_ALD_0Change},
        {"COCHE_ALD_1", &TickRules::COCHE_ALD_1Change},
        {"COCHE_ACCES", &TickRules::COCHE_ACCESChange},
    };
    // QLineEdit tells only real changes, synchronously: a rule's write runs the partner's
    // rule to its end, and writing a text the field already holds ends the chain.
    for (const auto &rule : rules) {
        // The member pointer is copied into the lambda, because the table is gone once the
        // constructor returns.
        connect(field(rule.name), &QLineEdit::textChanged, this,
                [this, handler = rule.rule] { (this->*handler)(); });
    }

    for (const char *name : kTariffs) {
        SheetEdit *tariff = field(name);
        m_tariffs.append(tariff);
        tariff->installEventFilter(this);
    }
    context.commands->bind(Command::Calcule_Total, [this] {
        m_context.guarded(QString(), [this] { Calcule_TotalExecute(); });
    });
}

SheetEdit *TickRules::field(const char *name) const
{
    // The name must be that of an existing edit: callers use the result without a test, and the
    // assert checks it in debug builds only.
    SheetEdit *edit = m_context.sheet->edit(QString::fromLatin1(name));
    Q_ASSERT_X(edit, "TickRules", name);
    return edit;
}

namespace {

// The field of `list` that `watched` is, found by address: a field being destroyed is no
// SheetEdit any more, and must not be cast to one.
SheetEdit *fieldOf(const QList<SheetEdit *> &list, const QObject *watched)
{
    for (SheetEdit *edit : list) {
        if (static_cast<const QObject *>(edit) == watched)
            return edit;
    }
    return nullptr;
}

} // namespace

bool TickRules::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (SheetEdit *tick = fieldOf(m_ticks, watched);
            tick && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
            toggle(tick);
            return true; // no space goes into the box
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (SheetEdit *tick = fieldOf(m_ticks, watched);
            tick && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            toggle(tick);
        // Unlike Space, the double-click is passed on, so the line edit still handles it as usual.
        break;
    case QEvent::FocusOut: {
        // Only a move of the focus within the window leaves the field: switching to another
        // window, opening a menu or a pop-up does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (fieldOf(m_tariffs, watched) && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason) {
            // The event goes on to the field afterwards, which needs its FocusOut to finish its
            // own editing state.
            m_context.guarded(QString(), [this] { Calcule_TotalExecute(); });
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TickRules::toggle(SheetEdit *field)
{
    // A field not seen before gets 0 from the hash, so its first toggle writes X whatever it
    // holds. The menu and the pair rules write the text without touching this flag.
    int &flag = m_flags[field];
    if (flag == 0) {
        flag = 1;
        field->setText(kX);
    } else {
        flag = 0;
        field->clear();
    }
}

SheetEdit *TickRules::popupTarget() const
{
    // Stays set after the menu closes, so it goes before the focused field; the QPointer turns
    // null if the field is deleted.
    if (m_popupField)
        return m_popupField;
    auto *focused = qobject_cast<SheetEdit *>(QApplication::focusWidget());
    // With no focus, or the focus on another kind of widget, the cast gives null, which is not in
    // the list.
    return m_ticks.contains(focused) ? focused : nullptr;
}

void TickRules::tickFocusedTriggered()
{
    if (SheetEdit *target = popupTarget())
        target->setText(kX);
}

void TickRules::untickFocusedTriggered()
{
    if (SheetEdit *target = popupTarget())
        target->clear();
}

void TickRules::COCHE_MALADIEChange()
{
    SheetEdit *maternite = field("COCHE_MATERNITE");
    // Example: MATERNITE holds X and MALADIE gets X. MATERNITE is emptied, its own rule runs at
    // once and writes X back into MALADIE, which already holds it, so the chain stops.
    maternite->setText(field("COCHE_MALADIE")->text() == kX ? QString() : kX);
    // Needed here too: if MATERNITE already held the right text, its rule did not run and DDG
    // would keep its old state.
    m_context.sheet->dateEdit(QStringLiteral("DDG"))->setVisible(maternite->text() == kX);
}

void TickRules::COCHE_MATERNITEChange()
{
    const bool maternity = field("COCHE_MATERNITE")->text() == kX;
    // Example: emptying MALADIE puts X into MATERNITE, which brings us here; MALADIE is already
    // empty, so nothing more is set off.
    field("COCHE_MALADIE")->setText(maternity ? QString() : kX);
    m_context.sheet->dateEdit(QStringLiteral("DDG"))->setVisible(maternity);
}

void TickRules::COCHE_ALD_0Change()
{
    // The two ALD boxes answer each other as the pair above does, but no other field depends on
    // them.
    field("COCHE_ALD_1")->setText(field("COCHE_ALD_0")->text() == kX ? QString() : kX);
}

void TickRules::COCHE_ALD_1Change()
{
    field("COCHE_ALD_0")->setText(field("COCHE_ALD_1")->text() == kX ? QString() : kX);
}

void TickRules::COCHE_ACCESChange()
{
    // Any text at all hides MEDECIN; this rule does not compare with X as the pairs do.
    field("MEDECIN")->setVisible(field("COCHE_ACCES")->text().isEmpty());
}

void TickRules::Calcule_TotalExecute()
{
    QStringList tariffs;
    for (const SheetEdit *tariff : std::as_const(m_tariffs))
        tariffs.append(tariff->text());
    const TotalResult total = Total_Compute(tariffs);
    if (!total.ok) {
        // MONTANT_TOTAL keeps its former text when the tariffs cannot be added up.
        m_context.dialogs->error(total.error);
        return;
    }
    field("MONTANT_TOTAL")->setText(total.text);
}
