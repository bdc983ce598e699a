#pragma once

#include <QFont>

// `font` as the sheet shows and prints it. On Windows a family that is not installed, or
// only as a bitmap font, would come out in whatever face the system finds first (under
// Wine a CFF font its PostScript driver cannot print): such a family is followed by a
// TrueType family the system has, Arial when it can. The family itself stays first, so
// the layout keeps the practice's choice. Elsewhere the system's own substitutes are kept.
QFont PrintableFont(QFont font);
