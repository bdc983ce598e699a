#pragma once

#include <QWidget>

// The presentation window "Présentation".
class OptionsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit OptionsWindow(QWidget *owner);
};
