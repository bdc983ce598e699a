#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QColor;
class QPrinter;
class QUrl;
class QWidget;

// Every message box and dialog the program opens goes through here, so that tests can
// script the answers. Texts are always shown as plain text.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    virtual void information(const QString &text) = 0;
    virtual void error(const QString &text) = 0;
    // OK and Cancel; only OK counts as consent.
    virtual bool confirm(const QString &text) = 0;
    // A warning answered by one of `buttons`: the index of the one chosen. Return presses
    // `defaultButton`; the last button is the answer when the box is closed otherwise (Esc,
    // the window's close button); -1 when nothing could be asked.
    virtual int choose(const QString &text, const QStringList &buttons, int defaultButton) = 0;

    // Empty result when the user cancels. `folder` may name a file, which the dialog then
    // proposes. With a default suffix, a name typed without an extension takes it and the
    // file need not exist, only its folder.
    virtual QString openFileName(const QString &title, const QString &folder, const QString &filter,
                                 const QString &defaultSuffix) = 0;
    virtual QString saveFileName(const QString &title, const QString &proposedPath,
                                 const QString &filter, const QString &defaultSuffix) = 0;
    // With `colour`, the dialog offers the font's colour too and starts on it.
    virtual bool chooseFont(QFont &font, QColor *colour, const QString &title) = 0;
    virtual bool inputText(const QString &title, const QString &label, QString &text) = 0;
    // Returns false when the user cancels.
    virtual bool printDialog(QPrinter &printer) = 0;

    // Hands a file, folder or web address to the program the system associates with it,
    // without waiting for it.
    virtual bool openExternally(const QUrl &url) = 0;
    // A text file in the text editor (Notepad on Windows); by default as any other file.
    virtual bool openTextFile(const QString &path);
};

// The real dialogs, parented to `parent`.
class QtDialogs : public Dialogs
{
public:
    explicit QtDialogs(QWidget *parent) : m_parent(parent) {}

    void information(const QString &text) override;
    void error(const QString &text) override;
    bool confirm(const QString &text) override;
    int choose(const QString &text, const QStringList &buttons, int defaultButton) override;
    QString openFileName(const QString &title, const QString &folder, const QString &filter,
                         const QString &defaultSuffix) override;
    QString saveFileName(const QString &title, const QString &proposedPath, const QString &filter,
                         const QString &defaultSuffix) override;
    bool chooseFont(QFont &font, QColor *colour, const QString &title) override;
    bool inputText(const QString &title, const QString &label, QString &text) override;
    bool printDialog(QPrinter &printer) override;
    bool openExternally(const QUrl &url) override;
    bool openTextFile(const QString &path) override;

private:
    QWidget *m_parent;
};
