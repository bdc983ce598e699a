#include "practicedb/practicedatabase.h"

PracticeDatabase::PracticeDatabase(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DATA_KORVANE"));
}
