/*
 * Maintains the component catalogue in the work folder. A shipped update file is merged into it
 * and then removed. The shared ComponentsIni is then opened again on the catalogue before the
 * component menu and its shortcut list are emptied.
 */
#include "mainwindow/components/component_tabs.h"

#include <QMenu>

#include "mainwindow/main_state.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"

namespace {

const char* const kTabsSection = "scripts.tabs";

// Appends to `current` the values of `update` it lacks (compared without
// letter case, as file names are); true when something was appended.
bool AppendMissing(TStringList& current, const TStringList& update) {
  bool changed = false;
  for (int i = 0; i < update.Count(); ++i) {
    bool present = false;
    // Names are compared without case. Since `current` grows during the loop, a name listed twice
    // in the update is added once.
    for (int j = 0; j < current.Count() && !present; ++j) present = SameText(current[j], update[i]);
    if (!present) {
      current.Add(update[i]);
      changed = true;
    }
  }
  return changed;
}

void WriteList(TIniFile32& ini, const std::string& section, const char* prefix, const TStringList& values) {
  // The section is erased before rewriting, so the renumbered keys, for example "p0" to "p2" for
  // three values, leave no old keys behind.
  ini.EraseSection(section);
  for (int i = 0; i < values.Count(); ++i) ini.WriteString(section, prefix + std::to_string(i), values[i]);
}

}  // namespace

void MergeNewComponents(const std::string& workFolder) {
  const std::string folder = workFolder + "SYSTEM.VRN/";
  const std::string updateFile = folder + "composants.ini.new";
  if (!FileExists(updateFile)) return;
  {
    TIniFile32 update(updateFile);
    TIniFile32 catalogue(folder + "composants.ini");
    catalogue.AutoSave = false;
    TStringList updateTabs, tabs;
    update.ReadValues(kTabsSection, updateTabs);
    catalogue.ReadValues(kTabsSection, tabs);
    if (AppendMissing(tabs, updateTabs)) WriteList(catalogue, kTabsSection, "p", tabs);
    for (int t = 0; t < updateTabs.Count(); ++t) {
      TStringList updateScripts, scripts;
      update.ReadValues(updateTabs[t], updateScripts);
      catalogue.ReadValues(updateTabs[t], scripts);
      if (AppendMissing(scripts, updateScripts)) WriteList(catalogue, updateTabs[t], "c", scripts);
    }
    // With AutoSave off, every tab's changes reach the catalogue in this single write.
    catalogue.UpdateFile();
  }
  // Deleting the update means the next start finds nothing to merge.
  DeleteFile(updateFile);
}

void LoadComponentTabs(const std::string& workFolder, QMenu* componentMenu) {
  // The previous catalogue object is deleted before the global is pointed at a new one.
  delete ComponentsIni;
  ComponentsIni = new TIniFile32(workFolder + "SYSTEM.VRN/composants.ini");
  FillToolScriptBar();
  FillComponentMenu(componentMenu);
}

void FillComponentMenu(QMenu* componentMenu) {
  if (componentMenu != nullptr) componentMenu->clear();
  ShortcutComponents.Clear();
}

void FillToolScriptBar() {}
