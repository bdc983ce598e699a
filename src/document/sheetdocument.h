#pragma once

#include "document/sheetstate.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <vector>

// The care sheet without its widgets: every field's text, place, font, colour, frame and
// hiding, the free text fields, the stamp, the view options, the presentation and the
// identity link of an imported patient. The widgets are views of it; it tells what changed.
class SheetDocument : public QObject
{
    Q_OBJECT

public:
    explicit SheetDocument(QObject *parent = nullptr);

    // Every fixed field back to its design state; the free fields are left alone.
    void applyDesign();

    // The stamp is not among the fields: stamp() holds it.
    const FieldState &field(FieldId id) const;
    const FieldState *field(const QString &name) const;
    // The text and tick fields in the window's order: the fixed ones in catalogue order,
    // then the free text fields in creation order.
    QStringList editOrder() const;
    QStringList freeFields() const;
    QString text(FieldId id) const { return field(id).text; }

    // Each tells its change, once, and only when something changed.
    void setText(const QString &name, const QString &text);
    void setText(FieldId id, const QString &text) { setText(FieldName(id), text); }
    void setRect(const QString &name, const QRect &rect);
    void setFont(const QString &name, const QFont &font);
    void setColour(const QString &name, const QColor &colour);
    void setFrame(const QString &name, bool border, bool threeD);
    void setHidden(const QString &name, bool hidden);
    void setCombCells(const QString &name, const CombCells &cells);
    void setFitted(const QString &name, bool fitted);

    // Adds the free text field prefix_n with NOM's font of the moment. A name already taken
    // throws Error and adds nothing.
    QString addFreeField(int number, const QString &prefix, const QString &text, const QRect &rect);
    // A free text field only; its name is free again.
    bool removeFreeField(const QString &name);
    // Whether the document has a field, the stamp included, of that name.
    bool hasField(const QString &name) const;

    const StampState &stamp() const { return m_stamp; }
    void setStamp(const StampState &stamp);
    const ViewOptions &viewOptions() const { return m_view; }
    void setViewOptions(const ViewOptions &options);
    const Presentation &presentation() const { return m_presentation; }
    void setPresentation(const Presentation &presentation);

    const IdentityLink &identityLink() const { return m_link; }
    void setIdentityLink(const IdentityLink &link);
    // A link is held while the sheet still shows the linked patient's name and birth date.
    bool holdsLinkedPatient() const;

Q_SIGNALS:
    void fieldChanged(const QString &name, FieldAspects what);
    void freeFieldAdded(const QString &name);
    void freeFieldRemoved(const QString &name);
    void stampChanged();
    void viewOptionsChanged();
    void presentationChanged();
    void identityLinkChanged();

private:
    FieldState *find(const QString &name);
    void reindex();

    std::vector<FieldState> m_fields; // fixed in catalogue order, then the free ones
    QHash<QString, int> m_index;
    StampState m_stamp;
    ViewOptions m_view;
    Presentation m_presentation;
    IdentityLink m_link;
};
