#include "app/viewoptionsbinding.h"

#include "app/commands.h"
#include "document/sheetdocument.h"

#include <QAction>

namespace {

struct Tick
{
    const char *command;
    bool ViewOptions::*option;
};

const Tick kTicks[] = {{"mnu_VERROU", &ViewOptions::locked},
                       {"mnu_Border", &ViewOptions::framed},
                       {"mnu_3D", &ViewOptions::threeD}};

} // namespace

void BindViewOptions(Commands &commands, SheetDocument &document)
{
    ViewOptions options = document.viewOptions();
    for (const Tick &tick : kTicks) {
        QAction *action = commands.get(QString::fromLatin1(tick.command));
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
                             const QString name = QString::fromLatin1(tick.command);
                             if (commands.get(name))
                                 commands.setChecked(name, document.viewOptions().*tick.option);
                         }
                     });
}
