#include "app/dialogs/dialogs.h"

#include "app/dialogs/fontcolourdialog.h"
#include "app/dialogs/shellopen.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QUrl>

namespace {

// The program's texts break lines with carriage returns, as the Windows boxes read them.
QString boxLines(const QString &text)
{
    QString lines = text;
    return lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Whether the text, shown in a message box, would make it taller or wider than `area`
// allows.
bool tooLongForABox(const QString &lines, const QFont &font, const QRect &area)
{
    const QRect needed =
        QFontMetrics(font).boundingRect(QRect(0, 0, area.width(), 0), Qt::AlignLeft, lines);
    return needed.height() > area.height() * 2 / 3 || needed.width() > area.width() * 3 / 4;
}

// A message box whose text scrolls, for a text longer than the screen: the box stays
// inside the screen with its buttons in reach.
QMessageBox::StandardButton showScrollingBox(QWidget *parent, QMessageBox::Icon icon,
                                             const QString &lines,
                                             QMessageBox::StandardButtons buttons,
                                             const QRect &area)
{
    QDialog box(parent);
    box.setObjectName(QStringLiteral("ScrollingMessageBox"));
    box.setWindowTitle(QCoreApplication::applicationName());
    auto *layout = new QGridLayout(&box);
    auto *picture = new QLabel(&box);
    const QStyle::StandardPixmap standard =
        icon == QMessageBox::Critical   ? QStyle::SP_MessageBoxCritical
        : icon == QMessageBox::Question ? QStyle::SP_MessageBoxQuestion
        : icon == QMessageBox::Warning  ? QStyle::SP_MessageBoxWarning
                                        : QStyle::SP_MessageBoxInformation;
    const int iconSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    picture->setPixmap(box.style()->standardIcon(standard, nullptr, &box).pixmap(iconSize));
    layout->addWidget(picture, 0, 0, Qt::AlignTop);
    auto *text = new QLabel(lines, &box);
    text->setObjectName(QStringLiteral("text"));
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *scroll = new QScrollArea(&box);
    scroll->setWidget(text);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 0, 1);
    auto *answers = new QDialogButtonBox(QDialogButtonBox::StandardButtons(int(buttons)), &box);
    layout->addWidget(answers, 1, 0, 1, 2);
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    QObject::connect(answers, &QDialogButtonBox::clicked, &box, [&](QAbstractButton *button) {
        answer = QMessageBox::StandardButton(int(answers->standardButton(button)));
        box.accept();
    });
    // The whole frame inside the screen, the title bar included.
    box.setMaximumSize(area.size() - QSize(40, 80));
    box.resize(qMin(text->sizeHint().width() + iconSize + 80, box.maximumWidth()),
               box.maximumHeight());
    box.move(area.center() - box.rect().center());
    if (box.exec() != QDialog::Accepted) {
        // Closed without a button: Escape, the close box. As a message box answers then.
        return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
    }
    return answer;
}

QMessageBox::StandardButton showBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                    QMessageBox::StandardButtons buttons)
{
    const QString lines = boxLines(text);
    const QScreen *screen =
        parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        if (tooLongForABox(lines, QApplication::font("QMessageBox"), area))
            return showScrollingBox(parent, icon, lines, buttons, area);
    }
    QMessageBox box(icon, QCoreApplication::applicationName(), lines, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// A file dialog that takes only a file whose folder exists, as the Windows dialogs asked.
class FileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QFileInfo file(files.constFirst());
            if (!file.isDir() && !QFileInfo(file.absolutePath()).isDir()) {
                QMessageBox box(QMessageBox::Warning, windowTitle(),
                                QStringLiteral("Le dossier \"%1\" n'existe pas.\n"
                                               "Vérifiez le chemin indiqué.")
                                    .arg(QDir::toNativeSeparators(file.absolutePath())),
                                QMessageBox::Ok, this);
                box.setTextFormat(Qt::PlainText);
                box.exec();
                return;
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

void QtDialogs::information(const QString &text)
{
    showBox(m_parent, QMessageBox::Information, text, QMessageBox::Ok);
}

void QtDialogs::error(const QString &text)
{
    showBox(m_parent, QMessageBox::Critical, text, QMessageBox::Ok);
}

bool QtDialogs::confirm(const QString &text)
{
    return showBox(m_parent, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

int QtDialogs::choose(const QString &text, const QStringList &buttons, int defaultButton)
{
    if (buttons.isEmpty())
        return -1;
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), boxLines(text),
                    QMessageBox::NoButton, m_parent);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton *> added;
    for (const QString &caption : buttons)
        added.append(box.addButton(caption, QMessageBox::AcceptRole));
    box.setDefaultButton(
        qobject_cast<QPushButton *>(added.value(defaultButton, added.constFirst())));
    box.setEscapeButton(added.constLast());
    box.exec();
    const int chosen = int(added.indexOf(box.clickedButton()));
    return chosen < 0 ? int(buttons.size()) - 1 : chosen;
}

QString QtDialogs::openFileName(const QString &title, const QString &folder, const QString &filter,
                                const QString &defaultSuffix)
{
    FileDialog dialog(m_parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (defaultSuffix.isEmpty()) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(defaultSuffix);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtDialogs::saveFileName(const QString &title, const QString &proposedPath,
                                const QString &filter, const QString &defaultSuffix)
{
    FileDialog dialog(m_parent, title, proposedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool QtDialogs::chooseFont(QFont &font, QColor *colour, const QString &title)
{
    return FontColourDialog::choose(m_parent, title, font, colour);
}

bool QtDialogs::inputText(const QString &title, const QString &label, QString &text)
{
    bool ok = false;
    const QString typed =
        QInputDialog::getText(m_parent, title, label, QLineEdit::Normal, text, &ok);
    if (ok)
        text = typed;
    return ok;
}

bool QtDialogs::printDialog(QPrinter &printer)
{
    QPrintDialog dialog(&printer, m_parent);
    return dialog.exec() == QDialog::Accepted;
}

bool Dialogs::openTextFile(const QString &path)
{
    return openExternally(QUrl::fromLocalFile(path));
}

bool QtDialogs::openExternally(const QUrl &url)
{
    return Shell_Open(url);
}

bool QtDialogs::openTextFile(const QString &path)
{
    return Shell_OpenTextFile(path);
}
