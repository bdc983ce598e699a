#pragma once

#include <QWidget>

class QPushButton;
struct PartContext;

// The foot of the presentation window: the button that saves the whole configuration and,
// beside it, the one that opens the printer's own correction.
class OptionsSaveBar : public QWidget
{
    Q_OBJECT

public:
    OptionsSaveBar(const PartContext &context, QWidget *parent);

Q_SIGNALS:
    void saveClicked();
    // The mouse moves over the save button.
    void saveHovered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *m_save = nullptr;
};
