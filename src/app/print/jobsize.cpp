#include "app/print/jobsize.h"

#include "core/error.h"
#include "core/filesizelimit.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

void PrintJob_CheckFits(QPrinter &printer, const std::function<void(QPainter &)> &paint,
                        const QString &failure)
{
    const qint64 limit = File_SizeLimit();
    if (limit < 0)
        return;
    // A printer of its own for the trial, so that the job's own stays as the dialog set it:
    // the same engine makes a queue's spool file and a PDF file, from the same settings.
    QTemporaryDir folder;
    const QString trialFile = folder.filePath(QStringLiteral("travail.pdf"));
    QPrinter trial(QPrinter::HighResolution);
    trial.setOutputFormat(QPrinter::PdfFormat);
    trial.setOutputFileName(trialFile);
    trial.setResolution(printer.resolution());
    trial.setPageLayout(printer.pageLayout());
    trial.setFullPage(printer.fullPage());
    trial.setColorMode(printer.colorMode());
    trial.setDocName(printer.docName());
    trial.setCreator(printer.creator());
    qint64 size = -1;
    {
        QPainter painter;
        if (folder.isValid() && painter.begin(&trial)) {
            paint(painter);
            if (painter.end())
                size = QFileInfo(trialFile).size();
        }
    }
    // A trial that could not be made proves nothing: the job itself will tell its failure.
    if (size < 0 || size < limit)
        return;
    const bool isFile = printer.outputFormat() == QPrinter::PdfFormat;
    throw Error(QStringLiteral("%1 : fichier trop grand pour la taille permise (le travail "
                               "d'impression atteint la limite de %2 Ko que le système met à la "
                               "taille des fichiers). %3")
                    .arg(failure, QString::number(limit / 1024),
                         isFile ? QStringLiteral("Rien n'a été écrit dans ce fichier.")
                                : QStringLiteral("Rien n'a été imprimé.")));
}
