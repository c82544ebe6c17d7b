/*
 * Picks the editor for a REF argument by the extension found anywhere in the lower-cased argument,
 * testing ".lst", then ".mnu", then ".spr" and ".tvr". Otherwise the project's include-file dialog
 * chooses a file. A chosen ".tvr:" template with parameters is expanded inline through
 * FillTemplateParameters instead of being referenced.
 */
#include "mainwindow/commands/file_reference.h"

#include "mainwindow/commands/markup_rules.h"
#include "objects/dialogs/list_design.h"
#include "objects/dialogs/menu_design.h"
#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "script/library/insert_script_dialog.h"
#include "services/files/file_routines.h"
#include "services/text/string_routines.h"
#include "services/toolbox/script_paths.h"

namespace {

// A template reference "file.tvr:parameters": the template's text with its
// parameters put in; '' when the template cannot be read.
std::string FillTemplateReference(const std::string& reference) {
  std::string file, parameters;
  SplitOnChar(reference, ':', file, parameters);
  std::string path, ignored;
  // The script resolver is tried first, and the component folder only when it finds nothing; for
  // "x.tvr:a=1", x.tvr is read from whichever is found and "$a$" is filled in.
  FindScriptFile(file, path, ignored);
  if (path.empty()) path = ResolveComponentFile(file);
  if (path.empty()) return {};
  return FillTemplateParameters(ReadTextFile(path), parameters);
}

}  // namespace

std::string EditFileReference(const std::string& argument) {
  const std::string lower = AnsiLowerCase(argument);
  // Extensions match as substrings, so "a.lst.bak" also opens the list designer, and ".lst" wins
  // when both ".lst" and ".mnu" appear.
  if (lower.find(".lst") != std::string::npos) {
    std::string path, parameters;
    FindScriptFile(argument, path, parameters);
    return EditListObject(path.empty() ? argument : path);
  }
  if (lower.find(".mnu") != std::string::npos) return EditMenuObject(argument);
  if (lower.find(".spr") != std::string::npos || lower.find(".tvr") != std::string::npos) {
    std::string file, parameters;
    // Without a colon the whole argument is the file.
    if (!SplitOnChar(argument, ':', file, parameters)) file = argument;
    return ShowInsertScriptDialog(file, parameters);
  }
  TkaskVrProject* project = VrProject();
  std::string reference = argument;
  // No project, a cancelled dialog and a blank choice each give ''; ChooseIncludeFile rewrites
  // `reference` with the chosen file.
  if (project == nullptr || !project->ChooseIncludeFile(reference) || Trim(reference).empty()) return {};
  if (reference.find(".tvr:") != std::string::npos) return FillTemplateReference(reference);
  return "<<REF(" + reference + ")>>";
}
