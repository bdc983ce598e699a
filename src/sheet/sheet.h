#pragma once

#include "document/sheetstate.h"
#include "sheet/autosizelabel.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class DateEdit;
class SheetDocument;
class ImagePanel;
class QListView;
class QWidget;
class SheetEdit;
class StampLabel;

// The fields of the care sheet, built from the catalogue on the image panel, and the free
// text fields added while the program runs.
class Sheet : public QObject
{
    Q_OBJECT

public:
    // A sheet made only to be printed has no pick lists: the page never shows them, and
    // their views are the dearest widgets to make.
    enum class Lists
    {
        Made,
        Left
    };
    explicit Sheet(ImagePanel *panel, Lists lists = Lists::Made);

    ImagePanel *panel() const { return m_panel; }

    // The sheet's document, which the widgets show: a change of the document moves or
    // refills its widget; texts and hiding typed or set on a widget reach it at once.
    SheetDocument *document() const { return m_document; }
    // Takes into the document what the widgets are now besides: places and sizes (a widget
    // never shown tells no move), fonts, frames, the stamp, the picture's place.
    void updateDocument();

    // Every single-line edit in the window's order: the fixed text and tick fields in
    // catalogue order, then the free text fields in creation order.
    const QList<SheetEdit *> &edits() const { return m_edits; }
    QList<SheetEdit *> freeFields() const;
    // DATE, DDN, DDG and DATE_ACTE, in catalogue order.
    const QList<DateEdit *> &dateEdits() const { return m_dates; }

    QWidget *field(const QString &name) const;
    SheetEdit *edit(const QString &name) const;
    DateEdit *dateEdit(const QString &name) const;
    // Null on a sheet made without its pick lists.
    QListView *list(const QString &name) const;
    AutoSizeLabel *oriente() const { return m_oriente; }
    StampLabel *note() const { return m_note; }

    // Adds the free text field prefix_n on the panel with NOM's font of the moment. A name
    // already taken in the window throws Error and creates nothing. The cost does not grow
    // with the number of fields.
    SheetEdit *createFreeField(int number, const QString &prefix, const QString &text, int left,
                               int top, int width);
    // Takes a free text field off the sheet and deletes it; anything else is left alone.
    void removeFreeField(SheetEdit *field);

    // Puts every fixed field back to its design place and design look.
    void applyDesign();

Q_SIGNALS:
    void freeFieldCreated(SheetEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(Lists lists);
    void bindDocument();
    void bindWidget(QWidget *widget);
    void applyField(const QString &name, FieldAspects what);
    void applyStamp();
    void applyPresentation();
    void takeField(QWidget *widget);
    void applyTabOrder();
    void addField(QWidget *widget);
    bool nameTaken(const QString &name) const;

    ImagePanel *m_panel;
    SheetDocument *m_document;
    bool m_taking = false; // the document is being given the widgets' state
    QList<SheetEdit *> m_edits;
    QList<DateEdit *> m_dates;
    QList<QWidget *> m_fixed;
    QHash<QString, QWidget *> m_byName; // every field
    QHash<QString, SheetEdit *> m_editByName;
    QSet<QString> m_panelNames; // the other named objects on the panel, once it is built
    AutoSizeLabel *m_oriente = nullptr;
    StampLabel *m_note = nullptr;
};
