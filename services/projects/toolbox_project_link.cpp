/*
 * Answers the toolbox's project queries from the project object that VrProject() returns at each
 * call, so every answer reflects the current project rather than one captured earlier. There are
 * two levels of guard. Names, folders, caches and the outline need only a project object. The
 * topic store, pictures, styles and WinHelp windows also need a project file, which Open() checks.
 * When a guard fails, a method returns an empty value, a fixed number, its input unchanged, or the
 * TToolboxProject default. Outline lines are numbered from 1 and checked against ItemCount before
 * use.
 */
#include "services/projects/toolbox_project_link.h"

#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "project/store/dyna_topic.h"
#include "project/store/outline.h"
#include "project/store/picture_list.h"
#include "project/store/project_file.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/projects/project_routines.h"
#include "services/toolbox/object_properties.h"

namespace {
// The project object is fetched anew on each call and never kept.
TkaskVrProject* P() { return VrProject(); }
// A project object with an empty ProjectFile counts as not open.
bool Open() { return P() != nullptr && !P()->ProjectFile.empty(); }
}  // namespace

bool TProjectToolboxLink::IsOpen() { return Open(); }

std::string TProjectToolboxLink::ProjectName() { return P() != nullptr ? P()->GetProjectName() : std::string(); }

std::string TProjectToolboxLink::ProjectFile() { return Open() ? P()->ProjectFile : std::string(); }

std::string TProjectToolboxLink::ProjectFolder() { return Open() ? P()->ProjectFolder : std::string(); }

std::string TProjectToolboxLink::WorkFolder() { return P() != nullptr ? P()->WorkFolder() : std::string(); }

std::string TProjectToolboxLink::HomePageName() {
  return P() != nullptr ? P()->HomePageName : TToolboxProject::HomePageName();
}

std::string TProjectToolboxLink::UrlSeparator(const std::string& projectSection) {
  // The separator is read from the project's INI, so the base default answers when there is no
  // AppIni as well as when there is no project.
  return P() != nullptr && P()->AppIni ? P()->GetUrlSeparator(projectSection)
                                       : TToolboxProject::UrlSeparator(projectSection);
}

std::string TProjectToolboxLink::SecondLanguageCode() { return Open() ? P()->GetLanguageCode() : std::string(); }

std::string TProjectToolboxLink::ActiveProfile() { return P() != nullptr ? P()->ActiveProfile : std::string(); }

std::vector<std::string> TProjectToolboxLink::LinkedProjectFolders() {
  std::vector<std::string> folders;
  // When the LinkedProjectFolders switch is off, the answer is empty even if LinkedFolders holds
  // entries.
  if (P() == nullptr || !P()->LinkedProjectFolders) return folders;
  const TFastStringList& linked = P()->LinkedFolders();
  // Each folder gets a trailing separator, so callers can append a file name directly.
  for (int i = 0; i < linked.Count(); ++i) folders.push_back(IncludeTrailingPathDelimiter(linked.Get(i)));
  return folders;
}

int TProjectToolboxLink::OutlineCount() { return P() != nullptr ? P()->Tree().ItemCount() : 0; }

std::string TProjectToolboxLink::OutlineTitle(int line) {
  // An out-of-range line gives an empty title here, level 0 in OutlineLevel, and no change in
  // SetOutlineTitle.
  if (P() == nullptr || line < 1 || line > P()->Tree().ItemCount()) return {};
  return P()->Tree().Items(line)->Text();
}

int TProjectToolboxLink::OutlineLevel(int line) {
  if (P() == nullptr || line < 1 || line > P()->Tree().ItemCount()) return 0;
  return P()->Tree().Items(line)->Level();
}

int TProjectToolboxLink::OutlineLine(const std::string& title) {
  return P() != nullptr ? P()->Tree().GetTextItem(title) : 0;
}

void TProjectToolboxLink::SetOutlineTitle(int line, const std::string& title) {
  if (P() == nullptr || line < 1 || line > P()->Tree().ItemCount()) return;
  P()->Tree().Items(line)->SetText(title);
}

char TProjectToolboxLink::OutlineItemSeparator() {
  return P() != nullptr ? P()->Tree().ItemSeparator : TToolboxProject::OutlineItemSeparator();
}

// The address of the outline times 1000003, plus its change count, in unsigned 64-bit arithmetic.
// Each change to one outline moves the stamp. A different outline object changes the product term
// even if the counts match. For example, an outline at address 4096 with 5 changes gives
// 4096003293.
std::uint64_t TProjectToolboxLink::OutlineStamp() {
  if (P() == nullptr) return 0;
  const TOutline& tree = P()->Tree();
  // Another outline object (the main window's in place of the store's) is another outline.
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&tree)) * 1000003u + tree.ChangeCount();
}

std::string TProjectToolboxLink::TopicName(const std::string& title) {
  // TitleMap holds "title=name" lines; a title with no entry gives an empty name.
  return Open() ? TopicStore().TitleMap.Values(title) : std::string();
}

void TProjectToolboxLink::MoveTopicName(const std::string& oldTitle, const std::string& newTitle) {
  if (!Open()) return;
  TStringList& map = TopicStore().TitleMap;
  // Only the key of the entry is replaced and its name is kept, so "Old=page1" becomes
  // "New=page1". Nothing happens when the old title has no entry.
  const int i = map.IndexOfName(oldTitle);
  if (i >= 0) map.Put(i, newTitle + "=" + map.ValueFromIndex(i));
}

void TProjectToolboxLink::RenameStoredTopic(const std::string& oldTitle, const std::string& newTitle, int line) {
  if (!Open()) return;
  // Keyword sections and the record are keyed by the topic's name, which a
  // new title keeps; a title without a name in the map is its own name.
  const std::string kept = TopicStore().TitleMap.Values(newTitle);
  if (kept.empty())
    RenameTopicName(oldTitle, newTitle, line);
  else
    RenameTopicName(kept, kept, line);
  // The project caches are cleared after renaming so that answers keyed by the old title are not
  // served again.
  P()->ClearProjectCaches();
}

std::string TProjectToolboxLink::TranslatedTitle(const std::string& title) {
  // Without an open project the title comes back unchanged, not empty.
  return Open() ? P()->GetTranslatedTopicTitle(title) : title;
}

int TProjectToolboxLink::TopicStyle(const std::string& title) { return Open() ? GetTopicStyle(title) : 255; }

int TProjectToolboxLink::TopicRecord(const std::string& title) { return Open() ? GetTopicRecord(title) : -1; }

std::string TProjectToolboxLink::AlternateTitle(const std::string& title) {
  return Open() ? ReadObjectProperty(title, "_AlternateTitle_") : std::string();
}

TIniFile32* TProjectToolboxLink::TopicProperties() { return Open() ? P()->GetTopicPropertiesIni() : nullptr; }

TFastStringList* TProjectToolboxLink::HtmlPathCache() { return P() != nullptr ? P()->HtmlPathCache.get() : nullptr; }

TFastStringList* TProjectToolboxLink::PathCache() { return P() != nullptr ? P()->PathCache.get() : nullptr; }

bool TProjectToolboxLink::OtherProjectTopicNames(const std::string& project, TStringList& lines) {
  const std::string file = GetProjectFilePath(project);
  // An empty path short-circuits to false without reading any file.
  return !file.empty() && ReadProjectTopicNames(lines, file);
}

std::vector<std::string> TProjectToolboxLink::PictureNames() {
  std::vector<std::string> names;
  if (!Open()) return names;
  const TStringList& list = StoreLists().PictureList;
  // Names are copied out, so callers hold no reference into the store's list.
  for (int i = 0; i < list.Count(); ++i) names.push_back(list[i]);
  return names;
}

std::string TProjectToolboxLink::PicturePathAt(int n) { return Open() ? GetImagePath(n) : std::string(); }

std::string TProjectToolboxLink::ResolvePicture(const std::string& name) {
  return Open() ? ResolveImagePath(name) : name;
}

std::string TProjectToolboxLink::ProjectStyleName(int index) {
  // The index is checked against the size of StyleNames; negative or excess indexes give an empty
  // name.
  if (!Open() || index < 0 || index >= static_cast<int>(ProjectData().StyleNames.size())) return {};
  return ProjectData().StyleNames[static_cast<std::size_t>(index)];
}

int TProjectToolboxLink::WinHelpWindowCount() { return Open() ? ProjectData().WindowCount : 0; }

std::int32_t TProjectToolboxLink::WinHelpMainBackground() {
  // Only the first window slot's scrolling-zone colour is read.
  return Open() ? ProjectData().Windows.ScrollingZoneColour[0] : TToolboxProject::WinHelpMainBackground();
}

void TProjectToolboxLink::LogNote(const std::string& text) {
  // A note is dropped without a word when there is no project or no log.
  if (P() != nullptr && P()->Log) P()->Log->AddScriptInfo(text);
}

bool TProjectToolboxLink::IsDynamicTopic(const std::string& title) {
  // No project check is made here; an empty title is always false.
  return !title.empty() && DynaTopics().IndexOf(title) >= 0;
}
