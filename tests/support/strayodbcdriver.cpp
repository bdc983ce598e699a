// An ODBC driver for the tests that misbehaves on connecting as a driver reading a damaged
// Jet file does: its name in the connection string picks how ("boucle" loops, "plantage"
// crashes, "memoire" takes all the memory it is given, up to 4 GB). Only what unixODBC's
// driver manager calls before the connection is there; it never connects.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Return = short;
using Handle = void *;
constexpr Return kSuccess = 0;
constexpr Return kError = -1;

int g_handle; // every handle is this one: nothing is kept in it

} // namespace

extern "C" {

__attribute__((visibility("default"))) Return SQLAllocHandle(short, Handle, Handle *out)
{
    *out = &g_handle;
    return kSuccess;
}

__attribute__((visibility("default"))) Return SQLFreeHandle(short, Handle)
{
    return kSuccess;
}

__attribute__((visibility("default"))) Return SQLSetEnvAttr(Handle, int, void *, int)
{
    return kSuccess;
}

__attribute__((visibility("default"))) Return SQLSetConnectAttr(Handle, int, void *, int)
{
    return kSuccess;
}

__attribute__((visibility("default"))) Return SQLDriverConnect(Handle, Handle,
                                                               const unsigned char *in, short,
                                                               unsigned char *, short, short *,
                                                               unsigned short)
{
    const char *text = reinterpret_cast<const char *>(in);
    if (std::strstr(text, "plantage")) {
        volatile int *volatile nowhere = nullptr;
        *nowhere = 1;
    } else if (std::strstr(text, "memoire")) {
        std::vector<char *> blocks;
        for (int taken = 0; taken < 64; ++taken) {
            char *block = static_cast<char *>(std::malloc(64 << 20));
            if (!block) {
                // As glib tells it before its abort.
                std::fprintf(stderr, "failed to allocate %d bytes\n", 64 << 20);
                std::abort();
            }
            std::memset(block, 1, 64 << 20);
            blocks.push_back(block);
        }
    } else if (std::strstr(text, "boucle")) {
        volatile unsigned long turns = 0;
        for (;;)
            turns = turns + 1;
    }
    return kError;
}

} // extern "C"
