#pragma once

#include <QtGlobal>

// Puts the calling process under limits it cannot lift again: at most `memoryBytes` of
// memory and `cpuSeconds` of processor time, after which the system ends it; and no core
// file when it crashes. For a process that runs a library on a file it may not survive.
void Process_LimitSelf(qint64 memoryBytes, int cpuSeconds);
