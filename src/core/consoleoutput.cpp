#include "core/consoleoutput.h"

#include <cstdlib>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <qt_windows.h>
#endif

namespace {

#ifdef Q_OS_WIN
int capturedFd = -1; // takes stdout's writes until the program ends
int savedFd = -1;    // stdout's own

void writeCaptured()
{
    std::fflush(stdout);
    QByteArray bytes;
    _lseek(capturedFd, 0, SEEK_SET);
    char buffer[4096];
    int got;
    while ((got = _read(capturedFd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, got);
    _dup2(savedFd, _fileno(stdout));
    Console_Write(stdout, QString::fromLocal8Bit(bytes));
}

// A file of its own in the temporary folder, deleted when closed, at the latest at the end.
int openCapture()
{
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    if (!GetTempPathW(MAX_PATH + 1, folder) || !GetTempFileNameW(folder, L"sor", 0, name))
        return -1;
    return _wopen(name, _O_RDWR | _O_BINARY | _O_TEMPORARY);
}
#endif

} // namespace

void Console_Attach()
{
#ifdef Q_OS_WIN
    const auto usable = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
    };
    const bool out = usable(STD_OUTPUT_HANDLE);
    const bool err = usable(STD_ERROR_HANDLE);
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // The C library's streams are bound at start: bind those that had nothing.
    if (!out && std::freopen("CONOUT$", "w", stdout))
        SetStdHandle(STD_OUTPUT_HANDLE, HANDLE(_get_osfhandle(_fileno(stdout))));
    if (!err && std::freopen("CONOUT$", "w", stderr))
        SetStdHandle(STD_ERROR_HANDLE, HANDLE(_get_osfhandle(_fileno(stderr))));
#endif
}

void Console_Write(std::FILE *stream, const QString &text)
{
#ifdef Q_OS_WIN
    // Bytes would be read in the console's OEM code page, not the ANSI one of toLocal8Bit.
    const HANDLE handle = HANDLE(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        const std::wstring wide = text.toStdWString();
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), DWORD(wide.size()), &written, nullptr);
        return;
    }
#endif
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void Console_WriteWhatEnds(const std::function<void()> &print)
{
#ifdef Q_OS_WIN
    std::fflush(stdout);
    const int out = _fileno(stdout);
    const HANDLE handle = out >= 0 ? HANDLE(_get_osfhandle(out)) : INVALID_HANDLE_VALUE;
    // With nowhere to write, the parser's message box is all the user can get.
    if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN) {
        capturedFd = openCapture();
        savedFd = capturedFd >= 0 ? _dup(out) : -1;
        if (savedFd >= 0 && _dup2(capturedFd, out) == 0) {
            qputenv("QT_COMMAND_LINE_PARSER_NO_GUI_MESSAGE_BOXES", "1");
            std::atexit(writeCaptured);
        }
    }
#endif
    print();
    std::exit(0);
}
