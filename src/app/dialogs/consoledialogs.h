#pragma once

#include "app/dialogs/dialogs.h"

#include <cstdio>

// Dialogs for a run without a window: every message is written on standard error, one
// line each, and nothing is asked: confirmations are refused, every other dialog is
// cancelled (and says so).
class ConsoleDialogs : public Dialogs
{
public:
    explicit ConsoleDialogs(FILE *stream = stderr) : m_stream(stream) {}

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

private:
    void write(const QString &text);
    void cancelled(const QString &what);

    FILE *m_stream;
};
