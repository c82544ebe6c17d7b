/*
 * Answers the project object's web-link request with the editor's web-link dialog over the main
 * window's dialog parent, passing the caller's strings through for it to fill.
 */
#include "editor/dialogs/editor_bridge_dialogs.h"

#include "editor/dialogs/web_link_dialog.h"
#include "services/windows/main_window_commands.h"

bool TEditorBridgeDialogs::EditWebLink(const std::string& caption, std::string& macro, std::string& extra) {
  return ::EditWebLink(MainWindowCommands().DialogParent(), caption, true, macro, extra);
}
