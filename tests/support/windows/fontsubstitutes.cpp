// Offscreen, Qt for Windows knows only the fonts of the test fonts folder, none of the
// Windows families the sheet and the dialogs name, and takes its first font for them. Each
// such family gets here the faces of the font fontconfig gives it on Linux (substitutes.txt
// of that folder), as if the system had it installed: texts measure as they did when the
// Linux expectations were taken, and the program's own choice of font sees the families.
// A Qt generic plug-in (QT_QPA_GENERIC_PLUGINS=sorelanetestfonts), so that the program the
// tests start gets the same fonts as the tests themselves.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QMultiHash>
#include <QRawFont>
#include <QString>
#include <QtGui/private/qfreetypefontdatabase_p.h>
#include <qpa/qplatformfontdatabase.h>

namespace {

// Linux family -> the Windows families it stands in for.
QMultiHash<QString, QString> readSubstitutes(const QString &folder)
{
    QFile file(folder + QStringLiteral("/substitutes.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("no font substitutes in the test fonts folder: %s", qPrintable(file.fileName()));
    QMultiHash<QString, QString> standsFor;
    while (!file.atEnd()) {
        // "Windows family=Linux family"
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            standsFor.insert(line.mid(equals + 1), line.left(equals));
    }
    return standsFor;
}

// A Windows family has four faces; fontconfig gives those too, never a condensed or light one.
bool isWindowsFace(const QString &style)
{
    static const QStringList faces{QStringLiteral("Regular"),     QStringLiteral("Book"),
                                   QStringLiteral("Bold"),        QStringLiteral("Italic"),
                                   QStringLiteral("Oblique"),     QStringLiteral("Bold Italic"),
                                   QStringLiteral("Bold Oblique")};
    return faces.contains(style);
}

void registerWindowsFamilies()
{
    // The handles are the offscreen font database's; the windows platform reads the prefix's.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return;
    const QString folder = qEnvironmentVariable("QT_QPA_FONTDIR");
    const QMultiHash<QString, QString> standsFor = readSubstitutes(folder);
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.ttf")}, QDir::Files);
    for (const QFileInfo &info : files) {
        const QRawFont raw(info.filePath(), 12);
        if (!raw.isValid() || !isWindowsFace(raw.styleName()))
            continue;
        QSupportedWritingSystems writingSystems;
        for (QFontDatabase::WritingSystem system : raw.supportedWritingSystems())
            writingSystems.setSupported(system);
        const bool fixedPitch = QFontDatabase::isFixedPitch(raw.familyName());
        const QList<QString> families = standsFor.values(raw.familyName());
        for (const QString &family : families) {
            // The font database owns and frees the handle.
            auto *handle = new FontFile{info.filePath(), 0};
            QPlatformFontDatabase::registerFont(
                family, raw.styleName(), QString(), QFont::Weight(raw.weight()), raw.style(),
                QFont::Unstretched, true, true, 0, fixedPitch, writingSystems, handle);
        }
    }
}

} // namespace

class FontSubstitutesPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "fontsubstitutes.json")

public:
    QObject *create(const QString &, const QString &) override
    {
        registerWindowsFamilies();
        // Qt keeps it, and warns of a missing plug-in without it.
        return new QObject;
    }
};

#include "fontsubstitutes.moc"
