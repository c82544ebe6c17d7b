#pragma once
// The script insertion dialog of the script library: a script's parameters
// filled in by the author, given back as the object markup
// "<<REF(script:parameters)>>".
#include <string>

// The dialog on `script` with `parameters`, its script list narrowed to
// `nameFilter` when one is given ("pdf*Fond.spr"); the object markup, '' when
// cancelled.
std::string ShowInsertScriptDialog(const std::string& script, const std::string& parameters,
                                   const std::string& nameFilter = {});
