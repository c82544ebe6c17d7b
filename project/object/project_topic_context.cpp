#include "project/object/project_topic_context.h"

#include "editor/lookups/alias_lookup.h"
#include "objects/tab_sets/tab_set_lookup.h"
#include "project/object/vr_project.h"
#include "project/store/link_list.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "services/ini/ini_file.h"
#include "services/projects/project_routines.h"
#include "services/toolbox/topic_data.h"

// ---- the style sheet: the project's sheets merged in the store's model.
THtmlCss& TProjectTopicContext::StyleSheet() { return GlobalStyleSheet(); }

// ---- the project: the topic store and the project's files.
bool TProjectTopicContext::ReadTopicWithProperties(const std::string& title, TLoadedTopic& topic) {
  int inContents = 0;
  if (!::ReadTopicWithProperties(title, topic.Text, topic.FixedZoneColor, topic.ScrollZoneColor, inContents,
                                 topic.Kind, topic.Margin, topic.Background))
    return false;
  topic.InContents = inContents != 0;
  return true;
}
bool TProjectTopicContext::ReadTopicText(const std::string& title, std::string& text) {
  text = ::ReadTopicText(title);
  return !text.empty();
}
std::string TProjectTopicContext::GetGlobalPageText(const std::string& page) {
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->GetGlobalPageText(page) : std::string();
}
std::string TProjectTopicContext::ReadProjectTopicTextByName(const std::string& project, const std::string& title) {
  return ::ReadProjectTopicTextByName(project, title);
}
std::string TProjectTopicContext::GetModelFilePath(const std::string& name) { return ::GetModelFilePath(name); }
std::string TProjectTopicContext::GlobalHeader() { return ::GlobalHeader(); }
std::string TProjectTopicContext::GlobalFooter() { return ::GlobalFooter(); }
std::string TProjectTopicContext::ComponentPrefix(const std::string& title) { return GetNoSourcePrefix(title); }
bool TProjectTopicContext::TopicExists(const std::string& name) { return GetTopicRecord(name) >= 0; }
std::string TProjectTopicContext::ReadProjectIni(const std::string& section, const std::string& key) {
  TIniFile32* ini = ProjectIni();
  return ini != nullptr ? ini->ReadString(section, key, "") : std::string();
}
bool TProjectTopicContext::FindTabSet(const std::string& name, TTabSet& set) {
  int width = 0, color = 0, first = 0;
  if (!::FindTabSet(name, width, color, first)) return false;
  set.Width = width;
  set.Color = color;
  set.Tabs.clear();
  const TStringList& table = StoreLists().TabSets;
  for (int i = first; i < first + 8 && i < table.Count(); ++i) set.Tabs.push_back(table[i]);
  return true;
}

// ---- the project's aliases.
std::string TProjectTopicContext::GetAliasMarkup(std::string_view name) { return ::GetAliasMarkup(name); }

// ---- messages: the main window shows them, a headless view keeps the last.
void TProjectTopicContext::ShowError(const std::string& message) { StoreView().ReportError(message); }

// ---- editor HTML: errors of a conversion go to the open section of the
// project's compile log.
void TProjectTopicContext::AddTopicError(const std::string& text) {
  TkaskVrProject* project = VrProject();
  if (project != nullptr && project->Log != nullptr) project->Log->AddTopicError(text);
}
int TProjectTopicContext::NoteNumber(const std::string& name) { return FootnoteNumber(name); }
