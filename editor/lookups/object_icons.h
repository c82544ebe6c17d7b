#pragma once
// The visual editor's insertion command for each object kind of the markup.
#include <string>

// The command number of the visual editor that inserts an object of the kind
// (its number, or the names BMP, DBT, #IF, DIV and AVI); 26, which does
// nothing, for every kind the table does not list.
int ObjectKindToEditorCommand(const std::string& kind);
