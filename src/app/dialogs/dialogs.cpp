/*
 * Puts the program's questions to the user through Qt's dialogs, all modal over the one parent
 * widget. Message boxes go through ShowMessageBox, which answers with a button's index; the
 * methods here turn that index into their own result. File names come from a dialog that checks
 * the folder before it closes, and opening files or addresses is left to the shell functions.
 */
#include "app/dialogs/dialogs.h"

#include "app/dialogs/fontcolourdialog.h"
#include "app/dialogs/messagebox.h"
#include "app/dialogs/shellopen.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace {

// A file dialog that takes only a file whose folder exists, as the Windows dialogs asked.
class FileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

protected:
    // Runs when the user validates the dialog; returning without calling the base method keeps it
    // open for another try.
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QFileInfo file(files.constFirst());
            // A folder goes straight to Qt's own handling. For "/a/b.txt" only "/a" has to exist:
            // whether the file itself must exist is decided by the file mode.
            if (!file.isDir() && !QFileInfo(file.absolutePath()).isDir()) {
                QMessageBox box(QMessageBox::Warning, windowTitle(),
                                QStringLiteral("Le dossier \"%1\" n'existe pas.\n"
                                               "Vérifiez le chemin indiqué.")
                                    .arg(QDir::toNativeSeparators(file.absolutePath())),
                                QMessageBox::Ok, this);
                // A path may hold characters that would read as markup, so the text is shown as it
                // is.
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
    ShowMessageBox(m_parent, QMessageBox::Information, text, {{QMessageBox::Ok, {}}}, 0);
}

void QtDialogs::error(const QString &text)
{
    ShowMessageBox(m_parent, QMessageBox::Critical, text, {{QMessageBox::Ok, {}}}, 0);
}

// OK has index 0 and is the default. Cancel comes last, so closing the box gives 1 and counts as a
// refusal.
bool QtDialogs::confirm(const QString &text)
{
    return ShowMessageBox(m_parent, QMessageBox::Question, text,
                          {{QMessageBox::Ok, {}}, {QMessageBox::Cancel, {}}}, 0) == 0;
}

int QtDialogs::choose(const QString &text, const QStringList &buttons, int defaultButton)
{
    QList<BoxButton> answers;
    // NoButton tells ShowMessageBox to use the caption, and the list keeps the caller's order, so
    // the index returned fits `buttons`.
    for (const QString &caption : buttons)
        answers.append({QMessageBox::NoButton, caption});
    return ShowMessageBox(m_parent, QMessageBox::Warning, text, answers, defaultButton);
}

QString QtDialogs::openFileName(const QString &title, const QString &folder, const QString &filter,
                                const QString &defaultSuffix)
{
    FileDialog dialog(m_parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile refuses a name that has no file. AnyFile lets it through, leaving the folder
    // check of FileDialog, and with the suffix "txt" a typed "notes" becomes "notes.txt".
    if (defaultSuffix.isEmpty()) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(defaultSuffix);
    }
    // The list is checked too, because constFirst needs at least one element.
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
    // The option is a negative one: false makes Qt ask before an existing file is chosen.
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
    // After Cancel getText returns an empty string, so the caller's text is replaced only on OK.
    // An empty text confirmed with OK is taken.
    if (ok)
        text = typed;
    return ok;
}

bool QtDialogs::printDialog(QPrinter &printer)
{
    QPrintDialog dialog(&printer, m_parent);
    return dialog.exec() == QDialog::Accepted;
}

// The default for dialogs without a text editor of their own: the path becomes a file URL and
// takes the route of openExternally.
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
