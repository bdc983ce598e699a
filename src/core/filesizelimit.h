#pragma once

#include <QtGlobal>

// The largest file this process may write, in bytes ("ulimit -f", RLIMIT_FSIZE); -1 when
// nothing limits it (always on Windows, which has no such limit). A write past it fails
// with EFBIG, SIGXFSZ being ignored.
qint64 File_SizeLimit();
