#include "tools/options/replacement_list.h"

#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"

TStringList& ReplacementList() {
  static TStringList list;
  return list;
}

// Stand-in: reads the file as it lies; the options dialog will keep it.
void LoadReplacementList() {
  TStringList& list = ReplacementList();
  list.Clear();
  const std::string file = IncludeTrailingPathDelimiter(WorkFolder()) + "SYSTEM.VRN/vrnbase.rac";
  if (FileExists(file)) list.SetText(ReadTextFile(file));
}
