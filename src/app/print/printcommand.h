#pragma once

#include "app/partcontext.h"

#include <QObject>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPrinter;

// Printing the sheet onto the pre-printed form: "&Imprimer" (Ctrl+P, the tool bar button)
// and "Aperçu avant impression". Only the texts go to paper, each where the window shows
// it; the window takes its printing look while the page is made.
class PrintCommand : public QObject
{
    Q_OBJECT

public:
    explicit PrintCommand(const PartContext &context);
    ~PrintCommand() override;

    void btn_IMPRIMERExecute();
    void Apercuavantimpression1Click();

    // Everything that follows the print dialog: the printing look, the page sent to
    // `device`, then the restoration of the window. When the page cannot be made the
    // window is restored as far as a failed print allows and Error(failure) is thrown.
    void printSheet(QPagedPaintDevice &device, const QString &failure);

    // The printer the print dialog sets up; it keeps the choices made there.
    QPrinter *printer();

    // What is shown when printing on `printer` fails.
    static QString failureText(const QPrinter &printer);

private:
    const PartContext m_context;
    std::unique_ptr<QPrinter> m_printer;
};
