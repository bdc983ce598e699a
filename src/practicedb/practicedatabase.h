#pragma once

#include <QObject>

// The link to the practice program's database. The object exists from start-up; it is
// not connected to any database yet.
class PracticeDatabase : public QObject
{
    Q_OBJECT

public:
    explicit PracticeDatabase(QObject *parent);

    bool isConnected() const { return false; }
};
