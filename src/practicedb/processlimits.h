#pragma once

#include <QString>
#include <QtGlobal>

// Puts the calling process under limits it cannot lift again: at most `memoryBytes` of
// memory and `cpuSeconds` of processor time, after which the system ends it; and no core
// file when it crashes. For a process that runs a library on a file it may not survive.
// On Windows the process that starts it does that (ProcessJob): this one waits for that
// side's line on its input, and ends when none comes.
void Process_LimitSelf(qint64 memoryBytes, int cpuSeconds);

// The exit codes of a process that ends itself at those limits.
constexpr int kMemoryLimitExitCode = 70;
constexpr int kCpuLimitExitCode = 71;

// On Windows, a job of the system that holds a child process to at most `memoryBytes` of
// memory and `cpuSeconds` of processor time, without a fault dialog, and ends it when the
// job goes (with this object, or with this process, however it ends). Elsewhere the child
// limits itself and this holds nothing.
class ProcessJob
{
public:
    ProcessJob(qint64 memoryBytes, int cpuSeconds);
    ~ProcessJob();
    ProcessJob(const ProcessJob &) = delete;
    ProcessJob &operator=(const ProcessJob &) = delete;

    // Puts the process under the job. False, with the system's reason, when it cannot.
    bool hold(qint64 processId, QString *why);
    // Whether the processor time limit ended a process of the job.
    bool cpuLimitReached() const;

private:
    void *m_job = nullptr;
    [[maybe_unused]] int m_cpuSeconds = 0; // read on Windows only
};
