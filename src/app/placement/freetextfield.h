#pragma once

#include <QString>

struct PartContext;

// Creates the free text field `prefix`_`number` on the image panel. A field that cannot be
// made is reported as "ERR:Create_CompoEdit =>" and the error text, and the program goes on.
void Create_CompoEdit(const PartContext &context, int number, const QString &prefix,
                      const QString &text, int left, int top, int width);
