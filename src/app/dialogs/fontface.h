#pragma once

#include <QFont>

// `base` with the name, size and style (bold, italic, underline, strike-out) of `face`:
// what the font dialog's choice gives a field. Everything else of `base` stays.
QFont FontWithFace(const QFont &base, const QFont &face);

// Only the name, size and style of `font`, as the font dialog is loaded with them.
QFont FontFace(const QFont &font);

// What a font dialog's answer makes of `font`: only what the user changed. `shown` is what
// the dialog showed at its opening, `chosen` what it gives back. The dialog can show only
// installed families and their styles, so a family or style it did not show stays as
// `font` holds it unless the user picked another.
QFont FontDialogChoice(const QFont &font, const QFont &shown, const QFont &chosen);
