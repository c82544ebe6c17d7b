#include "project/object/project_topic_context.h"

#include "editor/lookups/alias_lookup.h"
#include "objects/tab_sets/tab_set_lookup.h"
#include "project/object/vr_project.h"
#include "project/store/link_list.h"
#include "project/store/picture_list.h"
#include "project/object/project_window.h"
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

// ---- pictures: the store's picture list and rules, the project's size cache.
std::string TProjectTopicContext::ResolvePicture(const std::string& name) {
  const std::string path = ResolveImagePath(name);
  return path.empty() ? name : path;
}
bool TProjectTopicContext::GetPictureSize(const std::string& path, int& width, int& height) {
  TkaskVrProject* project = VrProject();
  if (project == nullptr || !project->ImageSizes) return TTopicContext::GetPictureSize(path, width, height);
  return project->ImageSizes->GetSize(path, width, height);
}
void TProjectTopicContext::AddPictureToList(const std::string& name) { AddImageName(name); }
int TProjectTopicContext::FindPictureIndex(const std::string& name) { return FindImageIndex(name); }
std::string TProjectTopicContext::PictureListFile(int index) {
  const TStringList& list = StoreLists().PictureList;
  if (index < 0 || index >= list.Count()) return {};
  return ResolveImagePath(list[index]);
}

// ---- screen backgrounds: blocks of 17 lines in the project file's list.
bool TProjectTopicContext::GetBackgroundDefinition(int number, std::vector<std::string>& lines) {
  lines.clear();
  constexpr int kBlockLines = 17;
  const TStringList& definitions = StoreLists().Backgrounds;
  // A block that would run past the end of the definitions is none.
  if (number < 1 || number > definitions.Count() / kBlockLines) return false;
  const int first = (number - 1) * kBlockLines;
  for (int i = first; i < first + kBlockLines; ++i) lines.push_back(definitions[i]);
  return true;
}

// ---- the topic's window: its two zone colours from the project's windows.
TColor TProjectTopicContext::WindowColor(bool secondTable, const std::string& topicName) {
  if (topicName.empty()) return 0xFFFFFF;
  TColor fixedZone = 0xFFFFFF, scrollingZone = 0xFFFFFF;
  GetTopicWindowInfo(topicName, fixedZone, scrollingZone);
  return secondTable ? scrollingZone : fixedZone;
}

// ---- footnotes: the main window's call of the notes component, and the
// numbering settings read from the project's section when it opened.
bool TProjectTopicContext::FootnotesOn() { return StoreView().FootnotesEnabled; }
std::string TProjectTopicContext::NoteIdentifier() { return StoreView().NoteId; }
std::string TProjectTopicContext::NoteTitle() { return StoreView().NoteTitle; }
bool TProjectTopicContext::RomanNoteNumbers() { return ProjectWindow().Footnotes.Roman; }
std::string TProjectTopicContext::NotePrefix() { return ProjectWindow().Footnotes.StartNote; }
std::string TProjectTopicContext::NoteSuffix() { return ProjectWindow().Footnotes.EndNote; }

// ---- messages: the main window shows them, a headless view keeps the last.
void TProjectTopicContext::ShowError(const std::string& message) { TopicStore().AnnounceError(message); }

// ---- editor HTML: errors of a conversion go to the open section of the
// project's compile log.
void TProjectTopicContext::AddTopicError(const std::string& text) {
  TkaskVrProject* project = VrProject();
  if (project != nullptr && project->Log != nullptr) project->Log->AddTopicError(text);
}
int TProjectTopicContext::NoteNumber(const std::string& name) { return FootnoteNumber(name); }
