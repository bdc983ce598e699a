#include "app/print/printqueue.h"

#ifdef SORELANE_HAVE_CUPS
#include "core/librarycall.h"

#include <QLibrary>
#include <QMutex>
#include <atomic>
#include <cups/cups.h>
#elif defined(Q_OS_WIN)
#include <QtGlobal>
#include <atomic>
#include <qt_windows.h>
#include <winspool.h>
#endif

namespace {

#ifdef SORELANE_HAVE_CUPS
// The CUPS calls, taken from the library at the first question rather than linked: linked,
// the library and the many it pulls in would be loaded at every start, though only a print
// job asks it. Without the library nothing is known, as on a system without CUPS.
struct CupsCalls
{
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsDoRequest) doRequest = nullptr;
    decltype(&cupsUser) user = nullptr;
    decltype(&ippNewRequest) newRequest = nullptr;
    decltype(&ippAddString) addString = nullptr;
    decltype(&ippGetStatusCode) statusCode = nullptr;
    decltype(&ippDelete) deleteRequest = nullptr;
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
        loaded = library.load() &&
                 Library_Resolve(library, "cupsGetNamedDest", &calls.getNamedDest) &&
                 Library_Resolve(library, "cupsGetOption", &calls.getOption) &&
                 Library_Resolve(library, "cupsFreeDests", &calls.freeDests) &&
                 Library_Resolve(library, "cupsDoRequest", &calls.doRequest) &&
                 Library_Resolve(library, "cupsUser", &calls.user) &&
                 Library_Resolve(library, "ippNewRequest", &calls.newRequest) &&
                 Library_Resolve(library, "ippAddString", &calls.addString) &&
                 Library_Resolve(library, "ippGetStatusCode", &calls.statusCode) &&
                 Library_Resolve(library, "ippDelete", &calls.deleteRequest);
    }
    return loaded ? &calls : nullptr;
}

// The job number CUPS gave the last job sent while a check watches: 0 when it took none, -1
// when no job went through cupsPrintFile.
std::atomic<int> g_sentJob{-1};
std::atomic<int> g_checks{0};

// True when the print system knows job `job` (it answers for that job alone).
bool queueHasJob(const CupsCalls &cups, int job)
{
    ipp_t *request = cups.newRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                   cups.user());
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                   "job-id");
    ipp_t *response = cups.doRequest(CUPS_HTTP_DEFAULT, request, "/jobs/");
    const bool known = response && cups.statusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    cups.deleteRequest(response);
    return known;
}

QByteArray queueName(const QString &printer)
{
    return printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
}
#elif defined(Q_OS_WIN)
// Qt's Windows print engine does not look at the spooler's answer to the end of the job: it
// only warns. That warning is the one sign that the spooler did not take the job.
std::atomic<int> g_watchers{0};
std::atomic<bool> g_spoolerRefused{false};
QtMessageHandler g_previousHandler = nullptr;

void watchSpooler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("QWin32PrintEngine::end: EndDoc failed"))) {
        g_spoolerRefused = true;
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Why the spooler's printer cannot print now, in French; empty when nothing says so.
QString spoolerRefusal(const QString &printer)
{
    HANDLE handle = nullptr;
    std::wstring name = printer.toStdWString();
    if (!OpenPrinterW(name.data(), &handle, nullptr))
        return QString();
    DWORD size = 0;
    GetPrinterW(handle, 2, nullptr, 0, &size);
    QByteArray buffer(int(size), Qt::Uninitialized);
    DWORD status = 0;
    DWORD attributes = 0;
    if (size > 0 && GetPrinterW(handle, 2, reinterpret_cast<BYTE *>(buffer.data()), size, &size)) {
        const auto *info = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.constData());
        status = info->Status;
        attributes = info->Attributes;
    }
    ClosePrinter(handle);
    if ((attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE) || (status & PRINTER_STATUS_OFFLINE))
        return QStringLiteral("l'imprimante %1 est hors ligne").arg(printer);
    if (status & (PRINTER_STATUS_ERROR | PRINTER_STATUS_NOT_AVAILABLE |
                  PRINTER_STATUS_PENDING_DELETION | PRINTER_STATUS_SERVER_UNKNOWN))
        return QStringLiteral("l'imprimante %1 est en erreur").arg(printer);
    return QString();
}
#endif

} // namespace

PrintQueueCheck::PrintQueueCheck(const QString &printer) : m_printer(printer)
{
#ifdef SORELANE_HAVE_CUPS
    if (printer.isEmpty() || !cups())
        return;
    m_watching = true;
    g_sentJob = -1;
    ++g_checks;
#elif defined(Q_OS_WIN)
    if (printer.isEmpty())
        return;
    m_watching = true;
    g_spoolerRefused = false;
    if (g_watchers++ == 0)
        g_previousHandler = qInstallMessageHandler(watchSpooler);
#endif
}

PrintQueueCheck::~PrintQueueCheck()
{
#ifdef SORELANE_HAVE_CUPS
    if (m_watching)
        --g_checks;
#elif defined(Q_OS_WIN)
    if (m_watching && --g_watchers == 0)
        qInstallMessageHandler(g_previousHandler);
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
#elif defined(Q_OS_WIN)
    return spoolerRefusal(printer);
#else
    Q_UNUSED(printer);
#endif
    return QString();
}

QString PrintQueueCheck::failure() const
{
#ifdef SORELANE_HAVE_CUPS
    const int job = m_watching ? g_sentJob.load() : -1;
    if (job < 0)
        return QString();
    const CupsCalls *calls = cups();
    if (!calls)
        return QString();
    if (job > 0 && queueHasJob(*calls, job))
        return QString();
    const QString refused = refusal(m_printer);
    return refused.isEmpty()
               ? QStringLiteral("l'imprimante %1 n'a pas reçu le travail").arg(m_printer)
               : refused;
#elif defined(Q_OS_WIN)
    if (!m_watching || !g_spoolerRefused)
        return QString();
    const QString refused = refusal(m_printer);
    return refused.isEmpty() ? QStringLiteral("le système d'impression a refusé le travail pour %1")
                                   .arg(m_printer)
                             : refused;
#else
    return QString();
#endif
}

int PrintQueueCheck::sentJob() const
{
#ifdef SORELANE_HAVE_CUPS
    return m_watching ? g_sentJob.load() : -1;
#else
    return -1;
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

#ifdef SORELANE_HAVE_CUPS
// Qt's CUPS plug-in hands the job over with cupsPrintFile and drops the job number it
// answers. The executables export this definition, which the plug-in's call binds to, so
// the number is kept and the job asked about by it alone. The real call is found in the
// library itself, whichever file a test names for the questions.
extern "C" int cupsPrintFile(const char *name, const char *filename, const char *title,
                             int num_options, cups_option_t *options)
{
    static const auto real = [] {
        QLibrary library(QStringLiteral("libcups.so.2"));
        decltype(&cupsPrintFile) call = nullptr;
        if (library.load())
            Library_Resolve(library, "cupsPrintFile", &call);
        return call;
    }();
    if (!real)
        return 0;
    const int job = real(name, filename, title, num_options, options);
    if (g_checks > 0)
        g_sentJob = job;
    return job;
}
#endif
