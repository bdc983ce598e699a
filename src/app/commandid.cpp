/*
 * Turns a command into its text name and back, both from one array expanded from the shared list,
 * so that a command's number is its name's index.
 */
#include "app/commandid.h"

#include <QHash>

namespace {

const char *const kNames[] = {
#define SORELANE_COMMAND_NAME(name) #name,
    SORELANE_COMMANDS(SORELANE_COMMAND_NAME)
#undef SORELANE_COMMAND_NAME
};

static_assert(sizeof(kNames) / sizeof(kNames[0]) == kCommandCount);

} // namespace

QString CommandName(Command command)
{
    return QString::fromLatin1(kNames[static_cast<int>(command)]);
}

std::optional<Command> CommandNamed(const QString &name)
{
    // Filled once, on the first call; the lookup is exact, so "ini_save" finds nothing.
    static const QHash<QString, Command> byName = [] {
        QHash<QString, Command> table;
        for (int i = 0; i < kCommandCount; ++i)
            table.insert(QString::fromLatin1(kNames[i]), static_cast<Command>(i));
        return table;
    }();
    const auto found = byName.constFind(name);
    if (found == byName.constEnd())
        return std::nullopt;
    return *found;
}
