#pragma once

#include <QSqlDatabase>
#include <QTest>

// The practice database tests make their databases with Qt's SQLite driver, which the Qt
// for Windows built from Debian's source lacks (no bundled SQLite there): on Windows their
// cases start with SKIP_WITHOUT_SQLITE(); elsewhere a missing driver still fails them.
#ifdef Q_OS_WIN
#define SKIP_WITHOUT_SQLITE()                                                                      \
    do {                                                                                           \
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))                           \
            QSKIP("this Qt for Windows has no SQLite driver");                                     \
    } while (false)
#else
#define SKIP_WITHOUT_SQLITE() static_cast<void>(0)
#endif
