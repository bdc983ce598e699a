#include "app/print/printqueue.h"

#ifdef SORELANE_HAVE_CUPS
#include "core/librarycall.h"

#include <QLibrary>
#include <QMutex>
#include <cups/cups.h>
#endif

namespace {

#ifdef SORELANE_HAVE_CUPS
// The CUPS calls, taken from the library at the first question rather than linked: linked,
// the library and the many it pulls in would be loaded at every start, though only a print
// job asks it. Without the library nothing is known, as on a system without CUPS.
struct CupsCalls
{
    decltype(&cupsGetJobs) getJobs = nullptr;
    decltype(&cupsFreeJobs) freeJobs = nullptr;
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
};

QMutex g_cupsMutex;
QString g_cupsLibrary = QStringLiteral("libcups.so.2");

// Null when the library cannot be loaded or lacks one of the calls. The library is never
// unloaded: Qt's own CUPS plug-in may use it too.
const CupsCalls *cups()
{
    const QMutexLocker lock(&g_cupsMutex);
    static QString triedFile;
    static CupsCalls calls;
    static bool loaded = false;
    if (triedFile != g_cupsLibrary) {
        triedFile = g_cupsLibrary;
        QLibrary library(triedFile);
        loaded = library.load() && Library_Resolve(library, "cupsGetJobs", &calls.getJobs) &&
                 Library_Resolve(library, "cupsFreeJobs", &calls.freeJobs) &&
                 Library_Resolve(library, "cupsGetNamedDest", &calls.getNamedDest) &&
                 Library_Resolve(library, "cupsGetOption", &calls.getOption) &&
                 Library_Resolve(library, "cupsFreeDests", &calls.freeDests);
    }
    return loaded ? &calls : nullptr;
}

// The highest job number of this user on the queue, 0 when there is none, -1 when the
// print system does not answer.
int lastJob(const CupsCalls &cups, const QByteArray &printer)
{
    cups_job_t *jobs = nullptr;
    const int count = cups.getJobs(&jobs, printer.constData(), 1, CUPS_WHICHJOBS_ALL);
    if (count < 0)
        return -1;
    int last = 0;
    for (int i = 0; i < count; ++i)
        last = qMax(last, jobs[i].id);
    cups.freeJobs(count, jobs);
    return last;
}
#endif

QByteArray queueName(const QString &printer)
{
    return printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
}

} // namespace

PrintQueueCheck::PrintQueueCheck(const QString &printer) : m_printer(printer)
{
#ifdef SORELANE_HAVE_CUPS
    if (printer.isEmpty())
        return;
    if (const CupsCalls *calls = cups())
        m_lastJob = lastJob(*calls, queueName(printer));
#endif
}

QString PrintQueueCheck::refusal(const QString &printer)
{
#ifdef SORELANE_HAVE_CUPS
    const CupsCalls *calls = cups();
    if (!calls)
        return QString();
    cups_dest_t *dest =
        calls->getNamedDest(CUPS_HTTP_DEFAULT, queueName(printer).constData(), nullptr);
    if (!dest)
        return QString();
    const char *accepting =
        calls->getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool refuses = accepting && QByteArray(accepting) == "false";
    calls->freeDests(1, dest);
    if (refuses)
        return QStringLiteral("l'imprimante %1 n'accepte pas de travaux").arg(printer);
#else
    Q_UNUSED(printer);
#endif
    return QString();
}

QString PrintQueueCheck::failure() const
{
#ifdef SORELANE_HAVE_CUPS
    if (m_lastJob < 0)
        return QString();
    const CupsCalls *calls = cups();
    if (!calls)
        return QString();
    const int now = lastJob(*calls, queueName(m_printer));
    if (now > m_lastJob)
        return QString();
    const QString refused = refusal(m_printer);
    return refused.isEmpty()
               ? QStringLiteral("l'imprimante %1 n'a pas reçu le travail").arg(m_printer)
               : refused;
#else
    return QString();
#endif
}

void PrintQueueCheck::setCupsLibrary(const QString &fileName)
{
#ifdef SORELANE_HAVE_CUPS
    const QMutexLocker lock(&g_cupsMutex);
    g_cupsLibrary = fileName;
#else
    Q_UNUSED(fileName);
#endif
}
