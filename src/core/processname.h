#pragma once

#include <QString>
#include <optional>

// The file name of the executable that the running process `pid` runs, without its folder
// ("sorelane", "sorelane.exe"). Nothing when no process of that number runs; an empty name
// when one runs whose executable the system does not tell (another user's).
std::optional<QString> Process_ExecutableName(qint64 pid);
