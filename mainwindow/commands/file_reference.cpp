#include "mainwindow/commands/file_reference.h"

#include "mainwindow/message_box_form.h"
#include "objects/dialogs/list_design.h"
#include "objects/dialogs/menu_design.h"
#include "platform/vcl/sysutils.h"
#include "services/toolbox/script_paths.h"

std::string EditFileReference(const std::string& argument) {
  const std::string lower = AnsiLowerCase(argument);
  if (lower.find(".lst") != std::string::npos) {
    std::string path, parameters;
    FindScriptFile(argument, path, parameters);
    return EditListObject(path.empty() ? argument : path);
  }
  if (lower.find(".mnu") != std::string::npos) return EditMenuObject(argument);
  ShowCommandUnavailable();
  return {};
}
