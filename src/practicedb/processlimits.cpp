#include "practicedb/processlimits.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>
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
    // The job lives as long as the process: its handle is never closed.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job)
        return;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY |
                                              JOB_OBJECT_LIMIT_PROCESS_TIME |
                                              JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart =
        LONGLONG(cpuSeconds) * 10000000; // in 100 ns
    limits.ProcessMemoryLimit = SIZE_T(memoryBytes);
    if (SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits))
        AssignProcessToJobObject(job, GetCurrentProcess());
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
