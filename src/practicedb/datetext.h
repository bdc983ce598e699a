#pragma once

#include <QString>

// A date the practice database keeps as text, as the sheet writes it ("dd/MM/yyyy"): from
// "yyyy-MM-dd", "yyyy/MM/dd", "yyyyMMdd" and the French "d/M/yyyy" (also with "-" or "."),
// any time of day after them ignored. Any other text, a day that does not exist included,
// comes back as it stands: it is never turned into some other date.
QString Practice_DateText(const QString &stored);
