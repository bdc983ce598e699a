/*
 * Runs a modal font choice with an optional colour list. choose embeds Qt's font dialog in a
 * dialog of its own, adds the colour row only when the caller passes a colour, and writes the
 * results back through its arguments once the dialog is accepted. A cancelled dialog leaves both
 * arguments as they were. The colour list carries each colour as item data, which is how the
 * present one is found and the chosen one read.
 */
#include "app/dialogs/fontcolourdialog.h"

#include "app/dialogs/fontface.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QIcon swatch(const QColor &colour)
{
    QPixmap pixmap(24, 12);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's size: 23 by 11
    // here fills the 24 by 12 pixmap to its edge.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

QComboBox *colourBox(QWidget *parent, const QColor &current)
{
    const struct
    {
        const char *name;
        QRgb rgb;
    } colours[] = {
        {"Noir", 0x000000},     {"Bordeaux", 0x800000},    {"Vert", 0x008000},
        {"Olive", 0x808000},    {"Marine", 0x000080},      {"Violet", 0x800080},
        {"Sarcelle", 0x008080}, {"Gris", 0x808080},        {"Argent", 0xC0C0C0},
        {"Rouge", 0xFF0000},    {"Citron vert", 0x00FF00}, {"Jaune", 0xFFFF00},
        {"Bleu", 0x0000FF},     {"Fuchsia", 0xFF00FF},     {"Aqua", 0x00FFFF},
        {"Blanc", 0xFFFFFF},
    };
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("FontColour"));
    for (const auto &c : colours)
        box->addItem(swatch(QColor(c.rgb)), QString::fromUtf8(c.name), QColor(c.rgb));
    int index = box->findData(current);
    // A colour outside the table gets an entry of its own at the end, so accepting without
    // touching the list gives it back unchanged.
    if (index < 0) {
        box->addItem(swatch(current), QStringLiteral("Personnalisée"), current);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
    return box;
}

} // namespace

bool FontColourDialog::choose(QWidget *parent, const QString &title, QFont &font, QColor *colour)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    auto *fonts = new QFontDialog(font, &dialog);
    // As a plain widget without buttons the font chooser sits inside the layout instead of opening
    // as a window.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons);
    layout->addWidget(fonts);
    // Return and Escape in its lists end the font chooser itself: they end the whole dialog.
    QObject::connect(fonts, &QDialog::finished, &dialog, &QDialog::done);
    // A family that is not installed shows as another one, maybe without its styles.
    const QFont shown = fonts->currentFont();
    QComboBox *colours = nullptr;
    if (colour) {
        auto *row = new QFormLayout;
        layout->addLayout(row); // owned by the dialog's layout from here on
        colours = colourBox(&dialog, *colour);
        row->addRow(QStringLiteral("Couleur :"), colours);
    }
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = FontDialogChoice(font, shown, fonts->currentFont());
    if (colour)
        *colour = colours->currentData().value<QColor>();
    return true;
}
