#pragma once

#include <QDate>

// Today's date, which tests can pin so that date behaviour does not depend on the day.
QDate Today();
void SetTodayForTests(const QDate &date); // an invalid date returns to the real clock
