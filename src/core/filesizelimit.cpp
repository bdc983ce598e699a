/*
 * Reads the process's soft RLIMIT_FSIZE as a qint64, folding an unlimited, unreadable or too large
 * value into -1.
 */
#include "core/filesizelimit.h"

#include <limits>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#endif

qint64 File_SizeLimit()
{
#ifdef Q_OS_WIN
    return -1;
#else
    rlimit limit = {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur > rlim_t(std::numeric_limits<qint64>::max()))
        return -1;
    return qint64(limit.rlim_cur);
#endif
}
