/*
 * Keeps dependent tick fields in step by listening to the document and writing back into it. Each
 * text change runs follow(), whose own writes raise further changes and so run it again, nested,
 * until a write changes nothing. The object is a child of the document, so the pointer it holds
 * lives as long as it does.
 */
#include "document/documenttickrules.h"

#include "document/sheetdocument.h"

namespace {

const QString kX = QStringLiteral("X");

} // namespace

DocumentTickRules::DocumentTickRules(SheetDocument *document)
    : QObject(document), m_document(document)
{
    connect(document, &SheetDocument::fieldChanged, this,
            [this](const QString &name, FieldAspects what) {
                // Changes of other aspects, such as the hiding done by follow() itself, are left
                // out.
                if (what & FieldAspect::Text)
                    follow(name);
            });
}

void DocumentTickRules::follow(const QString &name)
{
    // A write the partner already holds tells nothing, which ends each chain.
    SheetDocument &d = *m_document;
    const auto ticked = [&d](FieldId id) { return d.text(id) == kX; };
    FieldId id;
    if (!FieldIdFromName(name, &id))
        return;
    switch (id) {
    case FieldId::COCHE_MALADIE:
        // Ticking COCHE_MALADIE empties COCHE_MATERNITE; that change comes back here and writes X
        // to COCHE_MALADIE, which already holds it. The date's visibility is worked out after this
        // write, from the partner's new value.
        d.setText(FieldId::COCHE_MATERNITE, ticked(FieldId::COCHE_MALADIE) ? QString() : kX);
        d.setHidden(FieldName(FieldId::DDG), !ticked(FieldId::COCHE_MATERNITE));
        break;
    case FieldId::COCHE_MATERNITE:
        d.setText(FieldId::COCHE_MALADIE, ticked(FieldId::COCHE_MATERNITE) ? QString() : kX);
        d.setHidden(FieldName(FieldId::DDG), !ticked(FieldId::COCHE_MATERNITE));
        break;
    case FieldId::COCHE_ALD_0:
        d.setText(FieldId::COCHE_ALD_1, ticked(FieldId::COCHE_ALD_0) ? QString() : kX);
        break;
    case FieldId::COCHE_ALD_1:
        d.setText(FieldId::COCHE_ALD_0, ticked(FieldId::COCHE_ALD_1) ? QString() : kX);
        break;
    case FieldId::COCHE_ACCES:
        // Here any text counts as a tick, not only X.
        d.setHidden(FieldName(FieldId::MEDECIN), !d.text(FieldId::COCHE_ACCES).isEmpty());
        break;
    default:
        break;
    }
}
