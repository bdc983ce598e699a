#pragma once

#include <QString>

// Not a system error number: the path names no regular file (a pipe, a device, a socket).
constexpr int SystemError_NotRegularFile = -1;

// The French text of a system error number (errno), for messages that say why a file could
// not be written, followed by the system's own text in brackets (English, most often).
QString SystemError_Text(int error);
