/*
 * Adds a checkable entry to the context menu of text fields, which makes a field print one
 * character per cell. Ticking it looks for the cells among the boxes detected on the form image
 * under the field, and stores them in the sheet's document; unticking stores an empty list. The
 * document alone holds the setting, and the entry reads its tick from there whenever a menu is
 * about to show.
 */
#include "app/print/combsetting.h"

#include "app/dialogs/dialogs.h"
#include "app/placement/detectedboxes.h"
#include "document/sheetdocument.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QMenu>

#include <algorithm>

CombCells CombCellsUnder(const QRect &field, const QList<PanelBox> &boxes)
{
    // The field's line runs through a box: most of the lower height is shared, and the box's
    // middle lies within the field across.
    auto under = [&field](const PanelBox &box) {
        const QRect shared = field & box.outer;
        // Measured against the lower of the two: a field 20 high on a box 30 high must share at
        // least 10.
        const int lower = qMin(field.height(), box.outer.height());
        const int middle = box.outer.center().x();
        return shared.height() * 2 >= lower && middle >= field.left() && middle <= field.right();
    };
    QList<QRect> cells;
    for (const PanelBox &box : boxes) {
        if (!box.cells.isEmpty() && under(box))
            cells << box.cells;
    }
    // Plain boxes count only beside a comb; alone they give no cells.
    if (cells.isEmpty())
        return {};
    // A group of one cell is a plain box of a cell's size beside the combs, as the first
    // digit of a social-security number.
    std::vector<int> widths;
    for (const QRect &cell : std::as_const(cells))
        widths.push_back(cell.width());
    // The median, found without a full sort, keeps a few odd cells from setting the usual width.
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    const int usual = widths[widths.size() / 2];
    for (const PanelBox &box : boxes) {
        // From 70% to 140% of the usual width, in whole numbers: for 20, widths 14 to 28 pass.
        if (box.cells.isEmpty() && under(box) && box.outer.width() * 10 >= usual * 7 &&
            box.outer.width() * 10 <= usual * 14)
            cells << box.outer;
    }
    // The plain boxes were added after the combs, so only sorting puts a leading one before them.
    std::sort(cells.begin(), cells.end(),
              [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
    CombCells result;
    // Offsets count from the field's left edge: a cell at 104 under a field at 100 gives 4. A cell
    // that starts before the field gives a negative one.
    for (const QRect &cell : std::as_const(cells))
        result.append({cell.left() - field.left(), cell.width()});
    return result;
}

CombSetting::CombSetting(const PartContext &context, DetectedBoxes *boxes)
    : QObject(context.window), m_context(context), m_boxes(boxes)
{
    for (SheetEdit *edit : context.sheet->edits())
        watch(edit);
    // Free fields added later miss the loop above and come in through this signal.
    connect(context.sheet, &Sheet::freeFieldCreated, this, &CombSetting::watch);
}

QString CombSetting::caption()
{
    return QStringLiteral("Imprimer un caractère par case");
}

void CombSetting::watch(SheetEdit *edit)
{
    if (edit->isTickField())
        return;
    connect(edit, &SheetEdit::menuAboutToShow, this,
            [this, edit](QMenu *menu) { addEntry(edit, menu); });
}

void CombSetting::addEntry(SheetEdit *edit, QMenu *menu)
{
    const QString name = edit->objectName();
    menu->addSeparator();
    QAction *entry = menu->addAction(caption());
    entry->setObjectName(QStringLiteral("mnu_CASES"));
    entry->setCheckable(true);
    // Set before the connection below, so that showing the current state does not itself call
    // setComb().
    entry->setChecked(!m_context.sheet->document()->field(name)->combCells.isEmpty());
    // The name is captured, not the field's state, which setComb() looks up afresh when the entry
    // is toggled.
    connect(entry, &QAction::toggled, this, [this, name](bool on) {
        m_context.guarded(QStringLiteral("CASES"), [&] { setComb(name, on); });
    });
}

void CombSetting::setComb(const QString &name, bool on)
{
    SheetDocument *document = m_context.sheet->document();
    const FieldState *field = document->field(name);
    if (!field)
        return;
    // Turning the setting off needs no boxes, so it works even while the detection is still
    // running.
    if (!on) {
        document->setCombCells(name, {});
        return;
    }
    if (!m_boxes->isReady()) {
        m_context.dialogs->information(
            QStringLiteral("Les cadres de l'image sont encore recherchés : réessayez dans un "
                           "instant. Le champ %1 s'imprime toujours sur une ligne.")
                .arg(name));
        return;
    }
    const CombCells cells = CombCellsUnder(field->rect, m_boxes->panelBoxes());
    if (cells.isEmpty()) {
        m_context.dialogs->information(
            QStringLiteral("Aucune case n'a été trouvée sur l'image sous le champ %1 : il "
                           "s'imprime toujours sur une ligne. Placez-le sur les cases, puis "
                           "réessayez.")
                .arg(name));
        return;
    }
    // The cells are measured from the field's rectangle as it is now. The two refusals above leave
    // the document as it was.
    document->setCombCells(name, cells);
}
