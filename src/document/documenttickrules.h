#pragma once

#include <QObject>

class SheetDocument;

// The rules of the tick fields worked out on the document, for a sheet without widgets: the
// complementary pairs keep exactly one box of each ticked, the pregnancy date shows with
// its box and the doctor's name only without direct access. Each change is followed at
// once, as the window's own tick rules follow its fields, so that a layout read into the
// document comes out as it comes out in the window.
class DocumentTickRules : public QObject
{
    Q_OBJECT

public:
    explicit DocumentTickRules(SheetDocument *document);

private:
    void follow(const QString &name);

    SheetDocument *m_document;
};
