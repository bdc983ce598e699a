#include "app/toolwindows/optionscontrols.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

QColor OptionsLightYellow()
{
    return QColor(255, 255, 128);
}

void SetOptionsColours(QWidget *widget, const QColor &base, const QColor &text)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, base);
    if (text.isValid())
        p.setColor(QPalette::Text, text);
    widget->setPalette(p);
}

QSpinBox *AddOptionsSpinBox(QGroupBox *box, const char *name, QObject *doubleClickFilter)
{
    auto *spin = new QSpinBox(box);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(-kOptionsLimit, kOptionsLimit);
    spin->setSingleStep(1);
    spin->setMinimumWidth(0);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->addWidget(spin);
    if (auto *text = spin->findChild<QLineEdit *>())
        text->installEventFilter(doubleClickFilter);
    return spin;
}
