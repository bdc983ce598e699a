#include "app/print/pdfexport.h"

#include "app/print/printcommand.h"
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
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// The window settles the "orienté" label when it is first shown; without a window the
// page must show what the window would.
void settleAsShown(Sheet &sheet)
{
    QLabel *oriente = sheet.oriente();
    const SheetEdit *medecin = sheet.edit(QStringLiteral("MEDECIN"));
    if (oriente && medecin && !oriente->isHidden())
        oriente->setVisible(!medecin->isHidden());
}

} // namespace

int ExportSheetPdf(const QString &file, PrintCommand &print, Sheet &sheet, const QString &title)
{
    settleAsShown(sheet);

    const QString failure =
        QStringLiteral("Impossible d'écrire dans %1").arg(QDir::toNativeSeparators(file));
    // A file that cannot be finished leaves what was there before.
    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly)) {
        tell(QStringLiteral("%1 : %2").arg(failure, output.errorString()));
        return 1;
    }
    QPdfWriter writer(&output);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setResolution(1200);
    writer.setTitle(title);
    writer.setCreator(QCoreApplication::applicationName());
    try {
        print.printSheet(writer, failure);
    } catch (const Error &error) {
        tell(error.text());
        return 1;
    }
    if (!output.commit()) {
        tell(QStringLiteral("%1 : %2").arg(failure, output.errorString()));
        return 1;
    }
    return 0;
}
