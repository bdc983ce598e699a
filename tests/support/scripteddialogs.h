#pragma once

#include "app/dialogs/dialogs.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

// Dialogs that never block: each call records its text and takes the next scripted answer.
// Without a scripted answer, confirmations say OK and every other dialog is cancelled.
class ScriptedDialogs : public Dialogs
{
public:
    struct Shown
    {
        QString kind;   // "information", "error", "confirm", "choose", "open", "save", "font",
                        // "input", "print", "open-url"
        QString text;   // the message, or the dialog's title
        QString detail; // folder or proposed path, filter and default suffix of a file dialog,
                        // one a line; the buttons of a choice, one a line
        int defaultButton = -1; // of a choice: the one Return presses
    };

    QList<Shown> shown;
    QList<bool> confirmAnswers;
    std::function<void()> whileConfirming; // runs while a confirmation is asked
    QList<int> choiceAnswers;              // without one, the last button (as a closed box)
    std::function<void()> whileChoosing;   // runs while a choice is asked, before its answer
    QStringList fileAnswers;               // open and save dialogs; empty text = cancel
    QList<std::optional<QFont>> fontAnswers;
    QList<QColor> colourAnswers; // taken by an accepted font dialog that offers the colour
    QList<std::optional<QString>> inputAnswers;
    QList<bool> printAnswers;
    QList<bool> openAnswers; // whether a program opened the file; without one, it did

    QStringList messages() const; // information, error, confirmation and choice texts, in order
    void clear() { shown.clear(); }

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
    bool openExternally(const QUrl &url) override; // recorded as "open-url", never opened
};
