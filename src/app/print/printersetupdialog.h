#pragma once

#include "document/printercorrection.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

// "Réglage de l'imprimante": the offset and scale of each printer, typed or computed from
// the numbers read on the calibration page, saved in the program settings file.
class PrinterSetupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrinterSetupDialog(QWidget *parent);

    // Lists the printers again and shows `name`'s correction (the default printer's when
    // `name` is empty or unknown).
    void choosePrinter(const QString &name);
    QString printerName() const;

    PrinterCorrection correction() const;
    void setCorrection(const PrinterCorrection &correction);

    // Computes the correction from the four numbers read on the calibration page.
    void calculate();
    // Saves the correction of the chosen printer and closes; a file that cannot be written
    // is told through saveFailed() and the dialog stays open.
    void save();

Q_SIGNALS:
    void calibrationPageRequested(const QString &printer);
    void saveFailed(const QString &text);

private:
    QDoubleSpinBox *spinBox(const char *name, double low, double high, double step, int decimals);
    void showPrinter();

    QComboBox *m_printers;
    QLabel *m_none;
    QDoubleSpinBox *m_offsetX;
    QDoubleSpinBox *m_offsetY;
    QDoubleSpinBox *m_scaleX;
    QDoubleSpinBox *m_scaleY;
    QDoubleSpinBox *m_reading[4];
    QPushButton *m_printPage;
    QPushButton *m_calculate;
    QPushButton *m_save;
};
