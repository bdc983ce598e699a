/*
 * Shows a message in a box that fits the screen and returns the index of the button pressed. The
 * text first gets uniform line ends, then is broken to a fixed width and measured. Up to half the
 * screen's height it goes into an ordinary QMessageBox, above that into a dialog with a scroll
 * area. Both ways keep the buttons in a list in the caller's order, as the index returned is a
 * position in it and not on the screen.
 */
#include "app/dialogs/messagebox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextLayout>

namespace {

// CR LF is replaced before a lone CR, so that a pair makes one break and not two.
QString boxLines(const QString &text)
{
    QString lines = text;
    return lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// As wide as a message box grows before Qt wraps its text by itself (half the screen, at most
// 500 pixels), less the icon and the margins: the lines broken here are then the box's own.
int textWidthBound(const QStyle *style, const QRect &area)
{
    // With a 32-pixel icon, a screen 1920 wide gives 500 - 32 - 80 = 388. One 400 wide would give
    // 200 - 32 - 80 = 88, which is raised to 120.
    const int icon = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    return qMax(qMin(area.width() / 2, 500) - icon - 80, 120);
}

// A line broken at a space keeps that space at its end, where it would only add to the width.
QString chopTrailingBlanks(QString line)
{
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line;
}

// Breaks every line wider than `width` between words, and a word wider than a line anywhere.
QString wrapped(const QString &lines, const QFont &font, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList out;
    for (const QString &line : lines.split(QLatin1Char('\n'))) {
        // An empty line is passed on as it is, which keeps the blank lines between paragraphs.
        if (line.isEmpty()) {
            out << QString();
            continue;
        }
        QTextLayout layout(line, font);
        layout.setTextOption(option);
        layout.beginLayout();
        // Each createLine starts where the last one ended, and setLineWidth decides how much text
        // it takes. The width therefore has to be set before the start and length are read.
        for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
            piece.setLineWidth(width);
            out << chopTrailingBlanks(line.mid(piece.textStart(), piece.textLength()));
        }
        layout.endLayout();
    }
    return out.join(QLatin1Char('\n'));
}

QStyle::StandardPixmap standardPixmap(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Critical:
        return QStyle::SP_MessageBoxCritical;
    case QMessageBox::Question:
        return QStyle::SP_MessageBoxQuestion;
    case QMessageBox::Warning:
        return QStyle::SP_MessageBoxWarning;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

// The text in a scrolling area, for a text taller than the screen allows.
int showScrollingBox(QWidget *parent, QMessageBox::Icon icon, const QString &lines,
                     const QList<BoxButton> &buttons, int defaultButton, const QRect &area)
{
    QDialog box(parent);
    box.setObjectName(QStringLiteral("ScrollingMessageBox"));
    box.setWindowTitle(QCoreApplication::applicationName());
    auto *layout = new QGridLayout(&box);
    auto *picture = new QLabel(&box);
    const int iconSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    picture->setPixmap(
        box.style()->standardIcon(standardPixmap(icon), nullptr, &box).pixmap(iconSize));
    layout->addWidget(picture, 0, 0, Qt::AlignTop);
    auto *text = new QLabel(&box);
    text->setObjectName(QStringLiteral("text"));
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Wrapped again from the unbroken lines, because this label's font may differ from the one the
    // caller measured with.
    text->setText(wrapped(lines, text->font(), textWidthBound(box.style(), area)));
    auto *scroll = new QScrollArea(&box);
    scroll->setWidget(text);
    scroll->setWidgetResizable(true);
    // The text is already broken to the width, so only the vertical bar is needed.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(scroll, 0, 1);
    auto *answers = new QDialogButtonBox(&box);
    QList<QPushButton *> added;
    for (const BoxButton &button : buttons) {
        // The standard buttons have the same values in QMessageBox and QDialogButtonBox, which
        // allows the cast through int.
        added << (button.standard != QMessageBox::NoButton
                      ? answers->addButton(QDialogButtonBox::StandardButton(int(button.standard)))
                      : answers->addButton(button.caption, QDialogButtonBox::AcceptRole));
    }
    layout->addWidget(answers, 1, 0, 1, 2);
    // Stands when the dialog closes without a click, by Esc or the close button: the last button
    // is the answer.
    int answer = int(buttons.size()) - 1;
    // Capturing the locals by reference works because exec returns before they go out of scope.
    QObject::connect(answers, &QDialogButtonBox::clicked, &box, [&](QAbstractButton *button) {
        answer = int(added.indexOf(static_cast<QPushButton *>(button)));
        box.accept();
    });
    // value gives null for an index outside the list, and then no button is made the default here.
    if (QPushButton *button = added.value(defaultButton))
        button->setDefault(true);
    // The whole frame inside the screen, the title bar included.
    box.setMaximumSize(area.size() - QSize(40, 80));
    // Sized to the content plus room for icon, margins and scroll bar, but no larger than the
    // maximum just set, so that one has to come first.
    box.resize(
        qMin(text->sizeHint().width() + iconSize + 80, box.maximumWidth()),
        qMin(text->sizeHint().height() + answers->sizeHint().height() + 60, box.maximumHeight()));
    // The centre of the box depends on its size, so the move follows the resize.
    box.move(area.center() - box.rect().center());
    box.exec();
    return answer;
}

} // namespace

int ShowMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                   const QList<BoxButton> &buttons, int defaultButton)
{
    // Without buttons there is nothing to answer, and constLast below needs at least one.
    if (buttons.isEmpty())
        return -1;
    const QString lines = boxLines(text);
    const QScreen *screen =
        parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    // The available area leaves out task bars and the like; a fixed size stands in when there is
    // no screen.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);

    // Built without text at first, as the text can only be broken once the box's font and style
    // are known.
    QMessageBox box(icon, QCoreApplication::applicationName(), QString(), QMessageBox::NoButton,
                    parent);
    box.setTextFormat(Qt::PlainText);
    // The label that will show the text is found by Qt's internal name for it; if it is not there,
    // the box's own font serves for measuring.
    const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QFont font = label ? label->font() : box.font();
    const QString fitted = wrapped(lines, font, textWidthBound(box.style(), area));
    // One line more than there are breaks. At 16 pixels a line on a screen 768 high, 24 lines make
    // 384 and stay here, while 25 make 400 and scroll.
    const int height = QFontMetrics(font).lineSpacing() * int(fitted.count(QLatin1Char('\n')) + 1);
    if (height > area.height() / 2)
        return showScrollingBox(parent, icon, lines, buttons, defaultButton, area);

    box.setText(fitted);
    QList<QAbstractButton *> added;
    for (const BoxButton &button : buttons) {
        added << (button.standard != QMessageBox::NoButton
                      ? box.addButton(button.standard)
                      : box.addButton(button.caption, QMessageBox::AcceptRole));
    }
    box.setDefaultButton(qobject_cast<QPushButton *>(added.value(defaultButton)));
    // Qt finds an escape button by itself only in some cases; naming the last one makes Esc and
    // the close button work with any set of buttons.
    box.setEscapeButton(added.constLast());
    box.exec();
    const int chosen = int(added.indexOf(box.clickedButton()));
    // A clicked button that is not in the list counts as the last one, as in the scrolling box.
    return chosen < 0 ? int(buttons.size()) - 1 : chosen;
}
