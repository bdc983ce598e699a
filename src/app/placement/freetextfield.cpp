/*
 * Creates the field inside the context's guarded call, where an Error is thrown again with the
 * command's prefix in front of its text.
 */
#include "app/placement/freetextfield.h"

#include "app/partcontext.h"
#include "core/error.h"
#include "sheet/sheet.h"

void Create_CompoEdit(const PartContext &context, int number, const QString &prefix,
                      const QString &text, int left, int top, int width)
{
    context.guarded(QString(), [&] {
        try {
            context.sheet->createFreeField(number, prefix, text, left, top, width);
        } catch (const Error &error) {
            throw Error(QStringLiteral("ERR:Create_CompoEdit =>") + error.text());
        }
    });
}
