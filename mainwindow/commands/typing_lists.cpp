/*
 * Keeps one list of control class names for the whole program and fills it from "ExpertD.lst" in
 * the work folder. When that file is absent, the built-in names are written to it, so later loads
 * read the file instead.
 */
#include "mainwindow/commands/typing_lists.h"

#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"

TStringList& ControlClassList() {
  static TStringList list;
  return list;
}

void LoadControlClassList() {
  static const char* const kDefaults[] = {"TEDIT",        "TPANEL",   "TBUTTON",   "TESpeedButton", "TBITBTN",
                                          "TMEMO",        "TRICHEDIT", "TGROUPBOX", "TRADIOGROUP",   "TCOMBOBOX",
                                          "TLISTBOX",     "TRADIOBUTTON", "TCHECKBOX"};
  TStringList& list = ControlClassList();
  // The list is emptied first, so loading again replaces the names rather than adding to them.
  list.Clear();
  const std::string file = IncludeTrailingPathDelimiter(WorkFolder()) + "SYSTEM.VRN/ExpertD.lst";
  if (FileExists(file)) {
    list.SetText(ReadTextFile(file));
    return;
  }
  for (const char* name : kDefaults) list.Add(name);
  SaveTextFile(file, list.Text());
}
