#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

class QWidget;

// One button of a message box: a standard one, or one with its own caption.
struct BoxButton
{
    QMessageBox::StandardButton standard = QMessageBox::NoButton;
    QString caption;
};

// A modal message box that fits its text: long lines wrap between words, a word too long for
// a line (a path, a file name) is broken anywhere, so the box stays about as wide as Qt lets
// a message box grow; a text taller than half the screen scrolls, the buttons in reach.
// The text is plain; carriage returns break lines, as in the Windows boxes. Return presses
// `defaultButton`; closing the box otherwise (Esc, the close button) answers the last button.
// Returns the index of the button chosen.
int ShowMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                   const QList<BoxButton> &buttons, int defaultButton);
