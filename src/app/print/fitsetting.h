// A field whose text, wider than its box, prints condensed and then smaller rather than cut,
// turned on and off from the field's pop-up menu.
#pragma once

#include "app/partcontext.h"

#include <QObject>

class QMenu;
class SheetEdit;

class FitSetting : public QObject
{
    Q_OBJECT

public:
    explicit FitSetting(const PartContext &context);

    static QString caption();

private:
    void watch(SheetEdit *edit);
    void addEntry(SheetEdit *edit, QMenu *menu);

    const PartContext &m_context;
};
