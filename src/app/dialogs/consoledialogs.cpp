/*
 * Answers each dialog request at once, without waiting for anyone: the text or the dialog's title
 * goes to the stream and the caller gets the result of a refusal. All output passes through write,
 * which settles the line ends. Arguments taken by reference, such as the font or the typed text,
 * are left as the caller set them.
 */
#include "app/dialogs/consoledialogs.h"

#include "core/consoleoutput.h"

#include <QUrl>

void ConsoleDialogs::write(const QString &text)
{
    // Messages separate their lines with CR alone, as the Windows message box reads them.
    QString lines = text;
    // The pairs go first; otherwise "a\r\nb" would end up with two line breaks instead of one.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Console_Write(m_stream, lines + QLatin1Char('\n'));
}

void ConsoleDialogs::cancelled(const QString &what)
{
    write(QStringLiteral("%1 : annulé (pas de fenêtre)").arg(what));
}

void ConsoleDialogs::information(const QString &text)
{
    write(text);
}

void ConsoleDialogs::error(const QString &text)
{
    write(text);
}

bool ConsoleDialogs::confirm(const QString &text)
{
    write(text);
    cancelled(QStringLiteral("Confirmation"));
    return false;
}

// Gives the answer of a box closed without a choice, the last button, whatever the default: three
// buttons give 2. Without buttons the text is still written and the result is -1.
int ConsoleDialogs::choose(const QString &text, const QStringList &buttons, int)
{
    write(text);
    if (buttons.isEmpty())
        return -1;
    write(QStringLiteral("Réponse : %1 (pas de fenêtre)").arg(buttons.constLast()));
    return int(buttons.size()) - 1;
}

QString ConsoleDialogs::openFileName(const QString &title, const QString &, const QString &,
                                     const QString &)
{
    cancelled(title);
    return QString();
}

QString ConsoleDialogs::saveFileName(const QString &title, const QString &, const QString &,
                                     const QString &)
{
    cancelled(title);
    return QString();
}

bool ConsoleDialogs::chooseFont(QFont &, QColor *, const QString &title)
{
    cancelled(title);
    return false;
}

bool ConsoleDialogs::inputText(const QString &title, const QString &, QString &)
{
    cancelled(title);
    return false;
}

bool ConsoleDialogs::printDialog(QPrinter &)
{
    cancelled(QStringLiteral("Impression"));
    return false;
}

bool ConsoleDialogs::openExternally(const QUrl &url)
{
    cancelled(url.toDisplayString());
    return false;
}
