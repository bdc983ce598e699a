#include "app/formpos.h"

#include "core/appinfo.h"
#include "core/ini.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <climits>

namespace {

// pos() and move() both mean the frame's corner, so a save and a load round-trip.
QRect geometryOf(const QWidget *window)
{
    return QRect(window->pos(), window->size());
}

} // namespace

void Form_SavePos(QWidget *window, const QString &file)
{
    Ini_WriteString(Exe_Name(false), window->objectName(), Geometry_ToText(geometryOf(window)),
                    file);
}

void Form_LoadPos(QWidget *window, const QString &file)
{
    const QRect current = geometryOf(window);
    const QString stored =
        Ini_ReadString(Exe_Name(false), window->objectName(), Geometry_ToText(current), file);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, INT_MAX, INT_MAX);
    const QRect restored = Geometry_Restore(stored, current, workArea);
    window->move(restored.topLeft());
    window->resize(restored.size());
}

void SetOuterHeight(QWidget *window, int height)
{
    const int frame = window->frameGeometry().height() - window->height();
    window->resize(window->width(), qMax(0, height - frame));
}
