#pragma once

#include <QString>
#include <cstdio>
#include <cstdlib>

// A property that must hold for every input: when it does not, say which and stop, so
// that libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition, what)                                                                \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", what, __FILE__, __LINE__);       \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Shows a text in the report of a failed property.
inline void FuzzShow(const char *name, const QString &text)
{
    std::fprintf(stderr, "%s = \"%s\"\n", name, text.toUtf8().toPercentEncoding(" \"").constData());
}
