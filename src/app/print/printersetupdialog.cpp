/*
 * Lets the user choose a printer and edit the offset and scale that correct its printing, by hand
 * or from the fold readings of a calibration page. choosePrinter() fills the list and must run
 * before the dialog is shown; showPrinter() then loads the chosen printer's correction into the
 * boxes, and does so again at each change of printer. calculate() only fills those boxes: nothing
 * is stored until save(). The dialog prints nothing and shows no error itself, but emits
 * calibrationPageRequested and saveFailed for its owner.
 */
#include "app/print/printersetupdialog.h"

#include "app/print/calibrationpage.h"
#include "app/print/printorigin.h"
#include "core/error.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Reads the literal as UTF-8, which the accented captions need.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Builds the widgets and connects them, but lists no printer: the list stays empty until
// choosePrinter() is called.
PrinterSetupDialog::PrinterSetupDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(s("PrinterSetupDialog"));
    setWindowTitle(s("Réglage de l'imprimante"));

    m_printers = new QComboBox(this);
    m_printers->setObjectName(s("Imprimante"));
    m_none = new QLabel(s("Aucune imprimante n'est installée."), this);
    m_none->hide();

    auto *correction = new QGroupBox(s("Réglage de cette imprimante"), this);
    // PrinterCorrection counts offsets in tenths of a millimetre and the box shows millimetres,
    // hence the division by 10: a held 15 shows as 1,50 mm.
    m_offsetX = spinBox("DecalageX", -PrinterCorrection::kOffsetLimit / 10.0,
                        PrinterCorrection::kOffsetLimit / 10.0, 0.1, 2);
    m_offsetY = spinBox("DecalageY", -PrinterCorrection::kOffsetLimit / 10.0,
                        PrinterCorrection::kOffsetLimit / 10.0, 0.1, 2);
    // Scales are held in thousandths and shown as a factor: 1000 shows as 1,00000, the size
    // unchanged.
    m_scaleX = spinBox("EchelleX", PrinterCorrection::kScaleMin / 1000.0,
                       PrinterCorrection::kScaleMax / 1000.0, 0.001, 5);
    m_scaleY = spinBox("EchelleY", PrinterCorrection::kScaleMin / 1000.0,
                       PrinterCorrection::kScaleMax / 1000.0, 0.001, 5);
    m_offsetX->setSuffix(s(" mm"));
    m_offsetY->setSuffix(s(" mm"));
    auto *grid = new QGridLayout(correction);
    grid->addWidget(new QLabel(s("Horizontal"), correction), 0, 1);
    grid->addWidget(new QLabel(s("Vertical"), correction), 0, 2);
    grid->addWidget(new QLabel(s("Décalage :"), correction), 1, 0);
    grid->addWidget(m_offsetX, 1, 1);
    grid->addWidget(m_offsetY, 1, 2);
    grid->addWidget(new QLabel(s("Échelle :"), correction), 2, 0);
    grid->addWidget(m_scaleX, 2, 1);
    grid->addWidget(m_scaleY, 2, 2);
    auto *note = new QLabel(s("Un décalage positif déplace les textes vers la droite et vers le "
                              "bas. Le réglage ne s'applique qu'à l'impression sur cette "
                              "imprimante : l'écran et la mise en page ne changent pas."),
                            correction);
    note->setWordWrap(true);
    grid->addWidget(note, 3, 0, 1, 3);

    auto *calibration = new QGroupBox(s("Page de calibrage"), this);
    m_printPage = new QPushButton(s("Imprimer la page de calibrage"), calibration);
    m_printPage->setObjectName(s("btn_PageCalibrage"));
    auto *readings = new QHBoxLayout;
    // The order matters: calculate() takes m_reading[0] to m_reading[3] as a, b, c and d, and the
    // labels are made from the same index.
    const char *const names[] = {"ReleveA", "ReleveB", "ReleveC", "ReleveD"};
    for (int i = 0; i < 4; ++i) {
        // Half numbers: a fold between two marks.
        m_reading[i] = spinBox(names[i], Calibration::kFirstMark, Calibration::kLastMark, 0.5, 1);
        auto *label = new QLabel(QString(QLatin1Char(char('A' + i))) + s(" :"), calibration);
        label->setBuddy(m_reading[i]);
        readings->addWidget(label);
        readings->addWidget(m_reading[i]);
    }
    m_calculate = new QPushButton(s("Calculer"), calibration);
    m_calculate->setObjectName(s("btn_Calculer"));
    auto *how = new QLabel(s("Pliez la page imprimée en quatre dans la largeur puis dans la "
                             "hauteur, relevez sur chaque échelle le numéro du trait qui "
                             "coïncide avec le pli (un demi-numéro si le pli tombe entre deux "
                             "traits), saisissez-les ici et cliquez sur « Calculer »."),
                           calibration);
    how->setWordWrap(true);
    auto *column = new QVBoxLayout(calibration);
    column->addWidget(m_printPage, 0, Qt::AlignLeft);
    column->addWidget(how);
    column->addLayout(readings);
    column->addWidget(m_calculate, 0, Qt::AlignRight);

    auto *buttons = new QDialogButtonBox(this);
    // The roles, not the captions, make the button box emit accepted() for this button and
    // rejected() for the other.
    m_save = buttons->addButton(s("Enregistrer"), QDialogButtonBox::AcceptRole);
    m_save->setObjectName(s("btn_Enregistrer"));
    QPushButton *cancel = buttons->addButton(s("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(s("btn_Annuler"));

    auto *top = new QFormLayout;
    top->addRow(s("Imprimante :"), m_printers);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_none);
    layout->addWidget(correction);
    layout->addWidget(calibration);
    layout->addWidget(buttons);

    connect(m_printers, &QComboBox::currentIndexChanged, this, &PrinterSetupDialog::showPrinter);
    connect(m_printPage, &QPushButton::clicked, this,
            [this] { Q_EMIT calibrationPageRequested(printerName()); });
    connect(m_calculate, &QPushButton::clicked, this, &PrinterSetupDialog::calculate);
    connect(buttons, &QDialogButtonBox::accepted, this, &PrinterSetupDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Makes a number box with a decimal comma, whatever the system's language.
QDoubleSpinBox *PrinterSetupDialog::spinBox(const char *name, double low, double high, double step,
                                            int decimals)
{
    auto *box = new QDoubleSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    // Set before the range, because QDoubleSpinBox rounds its limits to the decimals in force:
    // with the default of two, a limit of 0.985 would lose its last digit.
    box->setDecimals(decimals);
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setLocale(QLocale(QLocale::French, QLocale::France));
    return box;
}

// Refreshes the list at each call and selects `name`, else the default printer, else the first in
// the list. With no printer at all `wanted` is empty, its index is -1 and nothing is selected.
void PrinterSetupDialog::choosePrinter(const QString &name)
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.sort(Qt::CaseInsensitive);
    QString wanted = names.contains(name) ? name : QPrinterInfo::defaultPrinterName();
    if (!names.contains(wanted))
        wanted = names.value(0);
    {
        // Clearing and refilling the list would emit currentIndexChanged along the way and load
        // corrections for passing selections. The signals are held back, and showPrinter() is
        // called once at the end, even when the same printer stays selected.
        const QSignalBlocker quiet(m_printers);
        m_printers->clear();
        m_printers->addItems(names);
        m_printers->setCurrentIndex(int(names.indexOf(wanted)));
    }
    showPrinter();
}

QString PrinterSetupDialog::printerName() const
{
    return m_printers->currentText();
}

// Drops what was typed but not saved: the correction is loaded again and the readings go back to
// 0, since they belong to the page of one printer.
void PrinterSetupDialog::showPrinter()
{
    const bool any = m_printers->count() > 0;
    m_none->setVisible(!any);
    for (QWidget *w : std::initializer_list<QWidget *>{m_offsetX, m_offsetY, m_scaleX, m_scaleY,
                                                       m_printPage, m_calculate, m_save})
        w->setEnabled(any);
    for (QDoubleSpinBox *box : m_reading)
        box->setValue(0);
    // Without a printer there is no name to load by, so the boxes show the default correction.
    setCorrection(any ? PrinterCorrection::load(printerName()) : PrinterCorrection());
}

// The inverse of setCorrection(): 1,25 mm gives 12.5 tenths and a factor of 0,998 gives 998
// thousandths, each passed through PrinterCorrection's own rule for the values it keeps.
PrinterCorrection PrinterSetupDialog::correction() const
{
    PrinterCorrection c;
    c.offsetX = PrinterCorrection::keptOffset(m_offsetX->value() * 10);
    c.offsetY = PrinterCorrection::keptOffset(m_offsetY->value() * 10);
    c.scaleX = PrinterCorrection::keptScale(m_scaleX->value() * 1000);
    c.scaleY = PrinterCorrection::keptScale(m_scaleY->value() * 1000);
    return c;
}

void PrinterSetupDialog::setCorrection(const PrinterCorrection &c)
{
    m_offsetX->setValue(c.offsetX / 10.0);
    m_offsetY->setValue(c.offsetY / 10.0);
    m_scaleX->setValue(c.scaleX / 1000.0);
    m_scaleY->setValue(c.scaleY / 1000.0);
}

// Replaces the correction in the boxes rather than adding to it, because the calibration page is
// printed without any correction and its folds measure the printer's whole error. The user can
// still adjust the result before saving.
void PrinterSetupDialog::calculate()
{
    Calibration::Reading reading;
    reading.a = m_reading[0]->value();
    reading.b = m_reading[1]->value();
    reading.c = m_reading[2]->value();
    reading.d = m_reading[3]->value();
    // The folds of the page the calibration job printed, whatever the printer's own paper.
    setCorrection(Calibration::CorrectionFor(reading, FormPaper().size(QPageSize::Millimeter)));
}

void PrinterSetupDialog::save()
{
    // With no printer selected there is no name to save under; the dialog stays open.
    if (printerName().isEmpty())
        return;
    try {
        correction().save(printerName());
    } catch (const Error &error) {
        // The dialog stays open with its values, so the user can try again once the owner has
        // shown the message; accept() is reached only after a save that did not throw.
        Q_EMIT saveFailed(error.text());
        return;
    }
    accept();
}
