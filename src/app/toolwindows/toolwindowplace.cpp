#include "app/toolwindows/toolwindowplace.h"

#include "app/formpos.h"
#include "app/toolwindows/historywindow.h"
#include "app/toolwindows/optionswindow.h"

#include <QMainWindow>
#include <QPointer>

namespace {

// The main window's frame above its client area: the title, menu and tool bars.
QRect barsOf(const QMainWindow *window)
{
    const QRect frame = window->frameGeometry();
    const QWidget *client = window->centralWidget();
    const int bottom = client ? client->mapToGlobal(QPoint(0, 0)).y() - 1 : frame.top() - 1;
    return QRect(frame.topLeft(), QPoint(frame.right(), bottom));
}

} // namespace

void KeepToolWindowsClear(QMainWindow *window, OptionsWindow *options, HistoryWindow *history)
{
    WhenPlaced(window, window,
               [window, options = QPointer<OptionsWindow>(options),
                history = QPointer<HistoryWindow>(history)] {
                   if (options)
                       FitFrameToScreen(options, {barsOf(window)});
                   if (!history)
                       return;
                   // The presentation window's own place first: the shortcuts go under it.
                   QWidget *first = options ? static_cast<QWidget *>(options) : history;
                   WhenPlaced(first, history, [window, options, history] {
                       if (!history)
                           return;
                       QList<QRect> keepClear{barsOf(window)};
                       if (options && options->isVisible())
                           keepClear.append(options->frameGeometry());
                       FitFrameToScreen(history, keepClear);
                   });
               });
}
