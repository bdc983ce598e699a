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
    // A name without ".pdf" leaves the printer's output format as it is: a queue writes
    // that file in place of its spool file, and sends nothing.
    QTemporaryDir folder;
    const QString trial = folder.filePath(QStringLiteral("travail.prn"));
    const QString target = printer.outputFileName();
    printer.setOutputFileName(trial);
    qint64 size = -1;
    {
        QPainter painter;
        if (folder.isValid() && painter.begin(&printer)) {
            paint(painter);
            if (painter.end())
                size = QFileInfo(trial).size();
        }
    }
    printer.setOutputFileName(target);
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
