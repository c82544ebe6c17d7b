// Quick CSS classes in the project's first screen style sheet.
#include "project/object/vr_project.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "styles/model/html_css.h"

void TkaskVrProject::GetProjectSheetPaths(TStringList& paths) {
  // The list is emptied first, so it stays empty when the project has no configuration.
  paths.Clear();
  TIniFile32* ini = ProjectCfgIni();
  if (ini == nullptr) return;
  TStringList values;
  ini->ReadSectionValues("CSS", values);
  // Only the values of the "CSS" section are kept, in the order they are read; the key names are
  // dropped.
  for (int i = 0; i < values.Count(); ++i) paths.Add(values.ValueFromIndex(i));
}

std::string TkaskVrProject::AddCssClassEx(TStringList* declarations, bool sameCount, const std::string& wantedName) {
  TIniFile32* ini = ProjectCfgIni();
  // Returns an empty name without a configuration or a project file.
  if (ini == nullptr || ProjectFile.empty()) return std::string();
  const std::string ownSheet = GetProjectName() + ".css";
  TStringList sheets;
  GetProjectSheetPaths(sheets);
  // When no sheet is registered, the project's own sheet is registered as "c0" with media "all".
  if (sheets.Count() == 0) {
    ini->WriteString("CSS.media", ownSheet, "all");
    ini->WriteString("CSS", "c0", ownSheet);
    sheets.Add(ownSheet);
  }
  std::string target = ownSheet;
  for (int i = 0; i < sheets.Count(); ++i) {
    // A sheet with no media entry counts as "screen". The first sheet for screen or all wins; when
    // none matches, the project's own sheet is used.
    const std::string media = ini->ReadString("CSS.media", sheets[i], "screen");
    if (media == "screen" || media == "all") {
      target = sheets[i];
      break;
    }
  }
  // A missing or relative sheet is looked for in the project folder under its name part.
  if (!FileExists(target) || GetPathPart(target).empty()) target = ProjectFolder + GetNamePart(target);
  THtmlCss css;
  css.LoadFromFile(target);
  std::string className;
  css.FindOrAddClass(declarations, sameCount, className, wantedName);
  // The project's own sheet keeps its variable references: substituting them
  // here would turn the author's "@variable@" into today's values for good.
  css.SaveToFile(target, false);
  return className;
}
