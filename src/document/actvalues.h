#pragma once

#include <QString>
#include <vector>

// The act values of the sheet as the layout file and the act model files keep them: the
// section and key of each, the field it fills and its value when the key is absent, in the
// order they are read and written (within a tick pair, the value read last decides).
struct ActValueKey
{
    QString section;
    QString key;
    QString field;
    QString absent;
};

const std::vector<ActValueKey> &ActValueKeys();
