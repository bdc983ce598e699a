#pragma once

#include <QString>

// The French text of a system error number (errno), for messages that say why a file could
// not be written: the system's own texts are English.
QString SystemError_Text(int error);
