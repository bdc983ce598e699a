/*
 * Builds the program with console dialogs, prints its sheet through a PDF writer and commits the
 * output only once printing has gone through. The order matters: the label is settled before
 * anything is drawn, and the print command is found before the output is opened, so a missing
 * command touches no file. Each failure handled here ends as one message on standard error and
 * status 1.
 */
#include "app/pdfexport.h"

#include "app/consoledialogs.h"
#include "app/mainwindow.h"
#include "app/printcommand.h"
#include "app/program.h"
#include "core/error.h"
#include "sheet/sheet.h"
#include "sheet/sheetedit.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>
#include <cstdio>

namespace {

void tell(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    // The byte count is passed because it can differ from the number of characters once accents
    // are encoded.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// The window settles the "orienté" label when it is first shown; without a window the
// page must show what the window would.
void settleAsShown(MainWindow *window)
{
    QLabel *oriente = window->sheet()->oriente();
    const SheetEdit *medecin = window->sheet()->edit(QStringLiteral("MEDECIN"));
    if (oriente && medecin && !oriente->isHidden())
        oriente->setVisible(!medecin->isHidden());
}

} // namespace

int ExportSheetPdf(const QString &file)
{
    Program program(std::make_unique<ConsoleDialogs>());
    MainWindow *window = program.mainWindow();
    settleAsShown(window);
    auto *print = window->findChild<PrintCommand *>();
    if (!print) {
        tell(QStringLiteral("L'impression n'est pas disponible"));
        return 1;
    }

    const QString failure =
        QStringLiteral("Impossible d'écrire dans %1").arg(QDir::toNativeSeparators(file));
    // A file that cannot be finished leaves what was there before.
    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly)) {
        tell(QStringLiteral("%1 : %2").arg(failure, output.errorString()));
        return 1;
    }
    QPdfWriter writer(&output);
    // With no margins the drawing area is the whole sheet: at 1200 dots per inch, 210 mm comes to
    // about 9,920 dots across.
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setResolution(1200);
    writer.setTitle(window->windowTitle());
    writer.setCreator(QCoreApplication::applicationName());
    try {
        print->printSheet(writer, failure);
    } catch (const Error &error) {
        tell(error.text());
        // Leaving without commit() makes QSaveFile drop its temporary file.
        return 1;
    }
    if (!output.commit()) {
        tell(QStringLiteral("%1 : %2").arg(failure, output.errorString()));
        return 1;
    }
    return 0;
}
