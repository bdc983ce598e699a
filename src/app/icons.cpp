/*
 * Builds icons from PNG resources and keeps each command icon in a static table, so its pictures
 * are decoded only the first time its name is asked for.
 */
#include "app/icons.h"

#include <QHash>
#include <QImageReader>
#include <QPixmap>

namespace {

QPixmap pngResource(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

QIcon CommandIcon(const QString &name)
{
    static QHash<QString, QIcon> made;
    auto it = made.constFind(name);
    if (it != made.constEnd())
        return *it;
    QIcon icon;
    // Qt picks the best fitting of these sizes when it draws.
    for (int size : {16, 24, 32})
        icon.addPixmap(pngResource(QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size)));
    made.insert(name, icon);
    return icon;
}

QIcon ProgramIcon()
{
    return QIcon(pngResource(QStringLiteral(":/sorelane.png")));
}
