#include "app/dialogs/dialogs.h"

#include "app/dialogs/fontcolourdialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

// The program's texts break lines with carriage returns, as the Windows boxes read them.
QString boxLines(const QString &text)
{
    QString lines = text;
    return lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QMessageBox::StandardButton showBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                    QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, QCoreApplication::applicationName(), boxLines(text), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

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

int QtDialogs::choose(const QString &text, const QStringList &buttons)
{
    if (buttons.isEmpty())
        return -1;
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), boxLines(text),
                    QMessageBox::NoButton, m_parent);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton *> added;
    for (const QString &caption : buttons)
        added.append(box.addButton(caption, QMessageBox::AcceptRole));
    box.setDefaultButton(qobject_cast<QPushButton *>(added.constFirst()));
    box.setEscapeButton(added.constLast());
    box.exec();
    const int chosen = int(added.indexOf(box.clickedButton()));
    return chosen < 0 ? int(buttons.size()) - 1 : chosen;
}

QString QtDialogs::openFileName(const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(m_parent, title, folder, filter);
}

QString QtDialogs::saveFileName(const QString &title, const QString &proposedPath,
                                const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(m_parent, title, proposedPath, filter);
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

bool QtDialogs::openExternally(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
