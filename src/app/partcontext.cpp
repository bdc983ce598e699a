// The guarded run of a part's work, shared by every part through its context.
#include "app/partcontext.h"

#include "app/commands.h"
#include "app/dialogs/dialogs.h"
#include "app/toolwindows/historywindow.h"
#include "app/toolwindows/optionswindow.h"
#include "core/error.h"

#include <exception>

bool PartContext::guarded(const QString &routine, const std::function<void()> &work) const
{
    const auto report = [&](const QString &text) {
        dialogs->error(routine.isEmpty() ? text
                                         : QStringLiteral("ERR:%1 => %2").arg(routine, text));
    };
    try {
        work();
        // Reached only if the work did not throw; exceptions of other types than the two caught
        // below pass on to the caller.
        return true;
    } catch (const Error &error) {
        report(error.text());
    } catch (const std::exception &error) {
        report(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

HistoryWindow *ToolWindows::history() const
{
    make();
    return m_made.history;
}

OptionsWindow *ToolWindows::options() const
{
    make();
    return m_made.options;
}

void ToolWindows::destroy()
{
    delete m_made.history;
    delete m_made.options;
    m_made = Made();
}

void ToolWindows::make() const
{
    if (m_asked || !m_maker)
        return;
    // Set before the maker runs, so a request made from inside it gets null instead of starting a
    // second build. Without a maker the flag stays false, and one set later still works.
    m_asked = true;
    m_made = m_maker();
}

void PartContext::bindGuarded(Command command, std::function<void()> handler) const
{
    commands->bind(command, [this, handler = std::move(handler)] { guarded(QString(), handler); });
}
