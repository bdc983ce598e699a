/*
 * Stands in for the user: each dialog is recorded in shown and answered at once from a queue
 * filled beforehand. Each answer is used once, from the front, and an empty queue falls back to a
 * fixed reply that differs by dialog. Tests read the record afterwards, directly or through
 * messages().
 */
#include "scripteddialogs.h"

#include <QUrl>

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    for (const Shown &s : shown) {
        // The other kinds hold a title, a URL or nothing in text, so they are left out.
        if (s.kind == QLatin1String("information") || s.kind == QLatin1String("error") ||
            s.kind == QLatin1String("confirm") || s.kind == QLatin1String("choose"))
            texts.append(s.text);
    }
    return texts;
}

void ScriptedDialogs::information(const QString &text)
{
    shown.append({QStringLiteral("information"), text, QString()});
}

void ScriptedDialogs::error(const QString &text)
{
    shown.append({QStringLiteral("error"), text, QString()});
}

bool ScriptedDialogs::confirm(const QString &text)
{
    shown.append({QStringLiteral("confirm"), text, QString()});
    // Called after the question is recorded and before the answer is taken, so the hook can still
    // queue the answer to this very question.
    if (whileConfirming)
        whileConfirming();
    return confirmAnswers.isEmpty() ? true : confirmAnswers.takeFirst();
}

int ScriptedDialogs::choose(const QString &text, const QStringList &buttons, int defaultButton)
{
    shown.append({QStringLiteral("choose"), text, buttons.join(QLatin1Char('\n')), defaultButton});
    if (whileChoosing)
        whileChoosing();
    // With no buttons there is nothing to pick, and a queued answer is kept for the next call.
    if (buttons.isEmpty())
        return -1;
    // Answers are button indexes; without one the last button is taken, index 2 of three.
    return choiceAnswers.isEmpty() ? int(buttons.size()) - 1 : choiceAnswers.takeFirst();
}

QString ScriptedDialogs::openFileName(const QString &title, const QString &folder,
                                      const QString &filter, const QString &defaultSuffix)
{
    shown.append({QStringLiteral("open"), title,
                  folder + QLatin1Char('\n') + filter + QLatin1Char('\n') + defaultSuffix});
    // Open and save dialogs share this queue, so paths must be queued in the order the dialogs
    // come. The empty string is the reply when none is left.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedDialogs::saveFileName(const QString &title, const QString &proposedPath,
                                      const QString &filter, const QString &defaultSuffix)
{
    shown.append({QStringLiteral("save"), title,
                  proposedPath + QLatin1Char('\n') + filter + QLatin1Char('\n') + defaultSuffix});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

bool ScriptedDialogs::chooseFont(QFont &font, QColor *colour, const QString &title)
{
    shown.append({QStringLiteral("font"), title, QString()});
    // An answer without a value is a planned cancel and is used up; an empty queue cancels as
    // well. Either way font, colour and the colour queue stay untouched.
    if (fontAnswers.isEmpty() || !fontAnswers.constFirst().has_value()) {
        if (!fontAnswers.isEmpty())
            fontAnswers.removeFirst();
        return false;
    }
    font = *fontAnswers.takeFirst();
    // A colour is used up only when the caller asks for one; with none queued, the caller's colour
    // stays.
    if (colour && !colourAnswers.isEmpty())
        *colour = colourAnswers.takeFirst();
    return true;
}

bool ScriptedDialogs::inputText(const QString &title, const QString &label, QString &text)
{
    shown.append({QStringLiteral("input"), title, label});
    // Cancels in the same two ways as chooseFont(), leaving text as it was; a queued empty string
    // is an accepted answer.
    if (inputAnswers.isEmpty() || !inputAnswers.constFirst().has_value()) {
        if (!inputAnswers.isEmpty())
            inputAnswers.removeFirst();
        return false;
    }
    text = *inputAnswers.takeFirst();
    return true;
}

bool ScriptedDialogs::printDialog(QPrinter &)
{
    shown.append({QStringLiteral("print"), QString(), QString()});
    // Refused unless an answer is queued, unlike confirm() and openExternally(), which agree by
    // default.
    return printAnswers.isEmpty() ? false : printAnswers.takeFirst();
}

bool ScriptedDialogs::openExternally(const QUrl &url)
{
    shown.append({QStringLiteral("open-url"), url.toString(), QString()});
    return openAnswers.isEmpty() ? true : openAnswers.takeFirst();
}
