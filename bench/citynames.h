/*
 * Builds each name from a random opening, two to four syllables and a number below 100,000,
 * turning about one in three to capitals. All draws come from one generator with a fixed seed, so
 * adding, removing or reordering a draw, or resizing a table, changes the names that follow.
 * Nothing prevents duplicates.
 */
#pragma once
// City-like names with the accents and cases a French list holds, the same for every run.

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <iterator>

inline QStringList CityNames(int count)
{
    const char *const starts[] = {"Saint-", "Sainte-", "Le ", "La ",    "Les ", "",  "",   "",
                                  "Val-d'", "Mont-",   "L'",  "Bourg-", "É",    "É", "Ch", "Œ"};
    const char *const syllables[] = {"mont", "ville", "court", "é",    "è",     "bois",
                                     "ac",   "ay",    "Ange",  "ange", "champ", "ôt",
                                     "ière", "œuvre", "ry",    "ès",   "lès",   "sur",
                                     "gnac", "ç",     "ouët",  "ÿ",    "aux",   "elle"};
    QRandomGenerator random(20240601);
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString name = QString::fromUtf8(starts[random.bounded(int(std::size(starts)))]);
        // bounded(3) gives 0 to 2, hence two to four syllables.
        const int parts = 2 + random.bounded(3);
        for (int p = 0; p < parts; ++p)
            name += QString::fromUtf8(syllables[random.bounded(int(std::size(syllables)))]);
        if (random.bounded(3) == 0)
            name = name.toUpper();
        name += QStringLiteral(" %1").arg(random.bounded(100000));
        names.append(name);
    }
    return names;
}
