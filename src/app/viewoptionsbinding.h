#pragma once

class Commands;
class SheetDocument;

// The menus' ticks "Verrouiller", "Encadrer" and "3D" and the document's view options are
// kept the same: a tick changed reaches the document, a document changed ticks the menus.
void BindViewOptions(Commands &commands, SheetDocument &document);
