#pragma once
// The file-reference editor of the object-editing dispatcher: the argument of
// a "<<REF(...)>>" code is edited in the dialog its file kind calls for.
#include <string>

// By the lower-cased argument: a ".lst" file in the list designer (on the
// file the script resolver finds, else on the argument itself), a ".mnu" one
// in the menu designer, a ".spr" or ".tvr" one in the component dialog on
// the parameters after the file name; anything else (also nothing) in the
// include-file dialog, which gives "<<REF(" + file + ")>>" (the bare name
// for a file of the project folder), or, for a ".tvr:" template with its
// parameters, the template's text with each "$name$" replaced. '' when
// cancelled or confirmed without a file.
std::string EditFileReference(const std::string& argument);
