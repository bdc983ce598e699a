#pragma once

#include <QTranslator>

// French for the few texts of Qt's own dialogs that the French translations installed with
// Qt lack (the file type "Folder", the double-sided printing options, the command line's
// help). Installed before Qt's translations, it answers only where they have nothing.
class QtFrenchGaps : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
};
