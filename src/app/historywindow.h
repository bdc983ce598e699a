#pragma once

#include <QWidget>

class QListWidget;

// The act shortcuts window "Raccourcis".
class HistoryWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HistoryWindow(QWidget *owner);

    QListWidget *list() const { return m_list; }

private:
    QListWidget *m_list;
};
