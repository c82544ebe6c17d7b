#pragma once
// The file-reference editor of the object-editing dispatcher: the argument of
// a "<<REF(...)>>" code is edited in the dialog its file kind calls for.
#include <string>

// By the lower-cased argument: a ".lst" file in the list designer (on the
// file the script resolver finds, else on the argument itself), a ".mnu" one
// in the menu designer; the designer's markup, '' when cancelled.
// Stand-in: scripts, script templates and text files (the script dialog and
// the text-file form are not built) tell the author they are not available
// and give ''.
std::string EditFileReference(const std::string& argument);
