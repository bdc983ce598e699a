#pragma once

#include <QLabel>

// A label that sizes itself to its text and font whenever either changes, its top-left
// corner staying in place, as the auto-size labels of the sheet do.
class AutoSizeLabel : public QLabel
{
    Q_OBJECT

public:
    explicit AutoSizeLabel(QWidget *parent = nullptr);

    // The size follows at once; a text given through QLabel itself is followed when the
    // label shows or paints.
    void setText(const QString &text);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool fitsText() const;
};
