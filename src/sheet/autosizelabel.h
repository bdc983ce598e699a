#pragma once

#include <QLabel>

// A label that sizes itself to its text and font whenever either changes, its top-left
// corner staying in place, as the auto-size labels of the sheet do.
class AutoSizeLabel : public QLabel
{
    Q_OBJECT

public:
    explicit AutoSizeLabel(QWidget *parent = nullptr);

    // Through this class, not QLabel, so that the size follows the text.
    void setText(const QString &text);

protected:
    void changeEvent(QEvent *event) override;
};
