#pragma once

#include <QFont>

// `base` with the name, size and style (bold, italic, underline, strike-out) of `face`:
// what the font dialog's choice gives a field. Everything else of `base` stays.
QFont FontWithFace(const QFont &base, const QFont &face);

// Only the name, size and style of `font`, as the font dialog is loaded with them.
QFont FontFace(const QFont &font);
