#include "app/viewoptionsbinding.h"

#include "app/commands.h"
#include "document/sheetdocument.h"

#include <QAction>

namespace {

struct Tick
{
    Command command;
    bool ViewOptions::*option;
};

const Tick kTicks[] = {{Command::mnu_VERROU, &ViewOptions::locked},
                       {Command::mnu_Border, &ViewOptions::framed},
                       {Command::mnu_3D, &ViewOptions::threeD}};

} // namespace

void BindViewOptions(Commands &commands, SheetDocument &document)
{
    ViewOptions options = document.viewOptions();
    for (const Tick &tick : kTicks) {
        QAction *action = commands.get(tick.command);
        if (!action)
            continue;
        options.*tick.option = action->isChecked();
        const auto option = tick.option;
        QObject::connect(action, &QAction::toggled, &document, [&document, option](bool on) {
            ViewOptions changed = document.viewOptions();
            changed.*option = on;
            document.setViewOptions(changed);
        });
    }
    document.setViewOptions(options);
    QObject::connect(&document, &SheetDocument::viewOptionsChanged, &commands,
                     [&commands, &document] {
                         for (const Tick &tick : kTicks) {
                             commands.setChecked(tick.command, document.viewOptions().*tick.option);
                         }
                     });
}
