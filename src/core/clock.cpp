/*
 * Gives the system's date unless a valid one is pinned in the static that both functions share.
 */
#include "core/clock.h"

namespace {
QDate &pinnedToday()
{
    // Starts as an invalid date, which means nothing is pinned.
    static QDate date;
    return date;
}
} // namespace

QDate Today()
{
    const QDate pinned = pinnedToday();
    return pinned.isValid() ? pinned : QDate::currentDate();
}

void SetTodayForTests(const QDate &date)
{
    pinnedToday() = date;
}
