#pragma once

#include <QStringView>

// Integers as the settings files have always held them: leading blanks, an optional sign,
// then decimal digits, or hexadecimal digits after "$" or "0x" (up to 32 bits, "$FFFFFFFF"
// being -1). False, and `value` untouched, for anything else or a number beyond 32 bits.
bool StrToInt(QStringView text, int *value);
