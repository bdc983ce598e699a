#pragma once

// The patient record shared with the practice program. Only the code is kept: it is the
// patient that the last import read.
struct TPatient
{
    int CODE = 0;
};
