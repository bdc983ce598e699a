#include "app/print/printqueue.h"

#ifdef SORELANE_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace {

#ifdef SORELANE_HAVE_CUPS
// The highest job number of this user on the queue, 0 when there is none, -1 when the
// print system does not answer.
int lastJob(const QByteArray &printer)
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs(&jobs, printer.constData(), 1, CUPS_WHICHJOBS_ALL);
    if (count < 0)
        return -1;
    int last = 0;
    for (int i = 0; i < count; ++i)
        last = qMax(last, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return last;
}
#endif

} // namespace

PrintQueueCheck::PrintQueueCheck(const QString &printer) : m_printer(printer)
{
#ifdef SORELANE_HAVE_CUPS
    if (!printer.isEmpty())
        m_lastJob = lastJob(printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit());
#endif
}

QString PrintQueueCheck::refusal(const QString &printer)
{
#ifdef SORELANE_HAVE_CUPS
    const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return QString();
    const char *accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool refuses = accepting && QByteArray(accepting) == "false";
    cupsFreeDests(1, dest);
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
    const int now = lastJob(m_printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit());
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
