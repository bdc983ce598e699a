#include "practicedb/processlimits.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#else
#include <sys/resource.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define SORELANE_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORELANE_ASAN
#endif
#endif

#ifdef SORELANE_ASAN
// The address sanitizer reserves far more address space than the memory limit allows: its
// own limit on what the process holds stands for it.
extern "C" const char *__asan_default_options()
{
    return "hard_rss_limit_mb=1024";
}
#endif

void Process_LimitSelf(qint64 memoryBytes, int cpuSeconds)
{
#ifdef Q_OS_WIN
    Q_UNUSED(memoryBytes);
    Q_UNUSED(cpuSeconds);
    // No fault dialog that would wait for someone; the job ends the process instead.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    if (std::fgetc(stdin) != '\n')
        std::exit(4);
    // Where the job's limits are not enforced (Wine), a thread of its own ends the process
    // at the same limits, however its reader loops or grows.
    std::thread([memoryBytes, cpuSeconds] {
        const HANDLE self = GetCurrentProcess();
        for (;;) {
            Sleep(20);
            PROCESS_MEMORY_COUNTERS memory = {};
            memory.cb = sizeof memory;
            FILETIME created, ended, kernel, user;
            if (GetProcessMemoryInfo(self, &memory, sizeof memory) &&
                qint64(memory.PagefileUsage) > memoryBytes)
                TerminateProcess(self, kMemoryLimitExitCode);
            if (GetProcessTimes(self, &created, &ended, &kernel, &user) &&
                (qint64(user.dwHighDateTime) << 32 | user.dwLowDateTime) >=
                    qint64(cpuSeconds) * 10000000)
                TerminateProcess(self, kCpuLimitExitCode);
        }
    }).detach();
#else
    const rlim_t cpu = rlim_t(cpuSeconds);
    const rlimit cpuLimit = {cpu, cpu + 1}; // the soft limit's signal first, then the kill
    setrlimit(RLIMIT_CPU, &cpuLimit);
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
#ifndef SORELANE_ASAN
    const rlimit memory = {rlim_t(memoryBytes), rlim_t(memoryBytes)};
    setrlimit(RLIMIT_AS, &memory);
#else
    Q_UNUSED(memoryBytes);
#endif
#endif
}

#ifdef Q_OS_WIN

ProcessJob::ProcessJob(qint64 memoryBytes, int cpuSeconds) : m_cpuSeconds(cpuSeconds)
{
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job)
        return;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_PROCESS_TIME |
        JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION | JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart =
        LONGLONG(cpuSeconds) * 10000000; // in 100 ns
    limits.ProcessMemoryLimit = SIZE_T(memoryBytes);
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(job);
        return;
    }
    m_job = job;
}

ProcessJob::~ProcessJob()
{
    if (m_job)
        CloseHandle(m_job); // ends what still runs in it
}

bool ProcessJob::hold(qint64 processId, QString *why)
{
    if (!m_job) {
        *why = QStringLiteral("le système refuse de créer la tâche qui le limite (erreur %1)")
                   .arg(GetLastError());
        return false;
    }
    HANDLE process = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(processId));
    const bool held = process && AssignProcessToJobObject(m_job, process);
    const DWORD error = GetLastError();
    if (process)
        CloseHandle(process);
    if (!held)
        *why = QStringLiteral("le système refuse de le limiter (erreur %1)").arg(error);
    return held;
}

bool ProcessJob::cpuLimitReached() const
{
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION used = {};
    if (!m_job || !QueryInformationJobObject(m_job, JobObjectBasicAccountingInformation, &used,
                                             sizeof used, nullptr))
        return false;
    return used.TotalUserTime.QuadPart >= LONGLONG(m_cpuSeconds) * 10000000;
}

#else

ProcessJob::ProcessJob(qint64, int cpuSeconds) : m_cpuSeconds(cpuSeconds) {}

ProcessJob::~ProcessJob() = default;

bool ProcessJob::hold(qint64, QString *)
{
    return true;
}

bool ProcessJob::cpuLimitReached() const
{
    return false;
}

#endif
