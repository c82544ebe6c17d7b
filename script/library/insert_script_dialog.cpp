#include "script/library/insert_script_dialog.h"

// Stand-in: the script insertion dialog is not built yet; it answers as
// when the author cancels, so that callers keep the text they had.
std::string ShowInsertScriptDialog(const std::string& script, const std::string& parameters,
                                   const std::string& nameFilter) {
  (void)script;
  (void)parameters;
  (void)nameFilter;
  return {};
}
