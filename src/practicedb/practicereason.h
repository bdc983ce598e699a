#pragma once

#include <QString>

// The reason a database driver gives for a failure, as the user reads it: the French of the
// common ones first, then the driver's own text (most often English), which the practice's
// support may need. A reason the table does not know is given as it is.
QString Practice_ShownReason(const QString &driverText);
