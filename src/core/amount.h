#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// Amounts of money as the tariff and total fields hold them: a count of ten-thousandths of
// the currency unit in a signed 64-bit integer, so that sums are exact to four decimals.
struct Amount
{
    qint64 tenThousandths = 0;
};

// The sheet is French and in euros, whatever the machine's locale: an amount is read with
// a decimal comma, or a point, which a user types as readily; it is written with a comma.

// Reads a tariff text: spaces around, an optional sign, digits with an optional decimal
// comma or point and fraction (the separator alone reads 0), an optional exponent ("E" or
// "e", optional sign, digits). A fifth or later decimal is rounded to the nearest
// ten-thousandth, an exact half to the even one. Any other text, and a value the 64-bit
// count cannot hold, gives no value.
std::optional<Amount> Amount_FromText(const QString &text);

// "%0.2f" with a decimal comma: rounded to the hundredth, an exact half to the even one; no
// thousands separator; no minus sign on a value that rounds to zero.
QString Amount_Format(Amount amount);

struct TotalResult
{
    bool ok = false;
    QString text;  // the formatted total, when ok
    QString error; // the message to show, when not ok; the total is then to stay as it was
};

// The total of the tariff texts, in their order: an empty text counts 0; the first text
// that does not convert stops with "'<text>' n'est pas une valeur en virgule flottante
// correcte."; a sum beyond the 64-bit count is refused rather than wrapped.
TotalResult Total_Compute(const QStringList &tariffs);
