/*
 * Implements THelpProject over the open VrProject: each answer reads the project object, its
 * outline, the topic store or the application INI. A project counts as open only when VrProject()
 * exists and has a non-empty ProjectFile. While none is open, the accessors that check this return
 * empty or default values, and several others forward to global routines whatever the state.
 * Open() is evaluated again on each call, so the object keeps no state of its own.
 */
#include "publish/help/vr_help_project.h"

#include <QGuiApplication>
#include <QScreen>

#include "project/object/project_publication.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/picture_list.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "publish/engine/publication_root.h"
#include "services/files/work_folder.h"
#include "services/ini/ini_file.h"
#include "services/projects/topic_inclusion.h"
#include "services/text/string_routines.h"
#include "services/toolbox/field_codes.h"
#include "services/toolbox/page_names.h"

namespace {
// A project object with an empty file name is treated as no project at all.
TkaskVrProject* Open() { return VrProject() && !VrProject()->ProjectFile.empty() ? VrProject() : nullptr; }
TOutline* Tree() { return Open() ? &Open()->Tree() : nullptr; }
// Indexes count from 1 and are bounded by ItemCount, so both 0 and ItemCount()+1 are rejected.
bool Valid(int index) { return Tree() != nullptr && index >= 1 && index <= Tree()->ItemCount(); }
TIniFile32* Ini() { return Open() ? Open()->AppIni.get() : nullptr; }
// primaryScreen is asked only when the application object is a QGuiApplication; a plain
// QCoreApplication, or none, gives nullptr.
const QScreen* Screen() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr; }
}  // namespace

bool TVrHelpProject::IsOpen() { return Open() != nullptr; }
std::string TVrHelpProject::ProjectName() { return Open() ? Open()->GetProjectName() : std::string(); }
std::string TVrHelpProject::ProjectFolder() { return Open() ? Open()->ProjectFolder : std::string(); }
std::string TVrHelpProject::PublicationName() { return Open() ? Open()->GetPublicationName() : std::string(); }
std::string TVrHelpProject::LanguageCode() { return Open() ? Open()->GetLanguageCode() : std::string(); }
std::string TVrHelpProject::ProfileName() { return Open() ? Open()->ActiveProfile : std::string(); }
// The run's publication root wins; without one the project folder is used, which is itself empty
// when no project is open.
std::string TVrHelpProject::OutputRoot() {
  const std::string root = PublicationRoot();
  return root.empty() ? ProjectFolder() : root;
}
std::string TVrHelpProject::WorkFolder() { return ::WorkFolder(); }
std::string TVrHelpProject::LanguageOutputPrefix() { return GetLanguageOutputPrefix(); }

int TVrHelpProject::OutlineCount() { return Tree() ? Tree()->ItemCount() : 0; }
std::string TVrHelpProject::OutlineTitle(int index) { return Valid(index) ? Tree()->Items(index)->Text() : std::string(); }
// An invalid index gives level 0 here, while the base class answers 1.
int TVrHelpProject::OutlineLevel(int index) { return Valid(index) ? Tree()->Items(index)->Level() : 0; }
bool TVrHelpProject::OutlineHasChildren(int index) { return Valid(index) && Tree()->Items(index)->HasItems(); }
int TVrHelpProject::OutlineIndexOf(const std::string& title) {
  if (!Tree() || title.empty()) return 0;
  // Non-positive answers from GetTextItem are mapped to 0, the interface's "none"; an empty title
  // is never looked up.
  const int index = Tree()->GetTextItem(title);
  return index > 0 ? index : 0;
}
int TVrHelpProject::CurrentOutlineIndex() { return Open() && Open()->CurrentIndex > 0 ? Open()->CurrentIndex : 0; }

// An empty cached value, whether the title is missing or mapped to nothing, gives back the title.
std::string TVrHelpProject::TopicName(const std::string& title) {
  const std::string name = GetCachedValue(&TopicStore().TitleMap, title);
  return name.empty() ? title : name;
}
std::string TVrHelpProject::DisplayTitle(const std::string& title) { return GetTopicTitle(title); }
int TVrHelpProject::ContextNumber(const std::string& title) { return Open() ? Open()->GetTopicMapId(title) : 0; }

THelpTopicInfo TVrHelpProject::TopicInfo(const std::string& title) {
  THelpTopicInfo info;
  bool inContents = false;
  // GetTopicCompileInfo fills Style and the raw in-contents flag through its reference arguments;
  // a zero result marks the topic as not compiled.
  info.Compiled = GetTopicCompileInfo(title, info.Style, inContents) != 0;
  // A topic counts as in the contents only when its own flag is set and the current publication's
  // filters publish it.
  info.InContents = inContents && ProjectPublication().IsPublishedTopic(title);
  info.Window = GetTopicWindowIndex(title);
  return info;
}

const TProjectData& TVrHelpProject::HelpSettings() { return ProjectData(); }
bool TVrHelpProject::VistaCompatible() { return Open() ? Open()->GetHlpVistaOption() : true; }
std::string TVrHelpProject::SubstituteFields(const std::string& text) { return ::SubstituteFields(text); }
std::string TVrHelpProject::TranslateText(const std::string& text) {
  return Open() ? Open()->TranslateText(text) : text;
}
// The project key is named by its own French default, and the value found is then translated;
// without an INI, the translated default comes back.
std::string TVrHelpProject::ContentsTitle() {
  const std::string fallback = "Table des Mati\xE8res";
  return TranslateText(ReadProjectKey(fallback, fallback));
}
bool TVrHelpProject::HasTopicProperties() { return Open() && Open()->GetTopicPropertiesIni() != nullptr; }
// Without a GUI screen the base class's 1024 by 768 apply.
int TVrHelpProject::ScreenWidth() { return Screen() ? Screen()->geometry().width() : THelpProject::ScreenWidth(); }
int TVrHelpProject::ScreenHeight() { return Screen() ? Screen()->geometry().height() : THelpProject::ScreenHeight(); }

// Each INI reader falls back to the caller's value when no project is open, and so no application
// INI exists; ReadConfig uses the section "CONFIG".
std::string TVrHelpProject::ReadConfig(const std::string& key, const std::string& fallback) {
  return Ini() ? Ini()->ReadString("CONFIG", key, fallback) : fallback;
}
bool TVrHelpProject::ReadConfigBool(const std::string& key, bool fallback) {
  return Ini() ? Ini()->ReadBool("CONFIG", key, fallback) : fallback;
}
std::string TVrHelpProject::ReadWebOption(const std::string& key, const std::string& fallback) {
  return Ini() ? Ini()->ReadString("Web Options", key, fallback) : fallback;
}
// The section is the project's name; when no project is open, Ini() is null as well, so the
// fallback is returned.
std::string TVrHelpProject::ReadProjectKey(const std::string& key, const std::string& fallback) {
  return Ini() ? Ini()->ReadString(ProjectName(), key, fallback) : fallback;
}
std::string TVrHelpProject::LinkedProjectInfo(const std::string& project) {
  return Ini() ? Ini()->ReadString(project, "Infos Projet", "") : std::string();
}

// The sheet paths are copied in list order; the list is empty when no project is open.
std::vector<std::string> TVrHelpProject::StyleSheets() {
  std::vector<std::string> sheets;
  if (!Open()) return sheets;
  TStringList paths;
  Open()->GetProjectSheetPaths(paths);
  for (int i = 0; i < paths.Count(); ++i) sheets.push_back(paths[i]);
  return sheets;
}
std::string TVrHelpProject::ResolveImagePath(const std::string& name) { return ::ResolveImagePath(name); }

// The keyword store is loaded and then saved straight back.
void TVrHelpProject::RefreshKeywords() {
  if (!Open()) return;
  Open()->LoadTopicKeywords();
  Open()->SaveTopicKeywords();
}
void TVrHelpProject::SetPreviewProcess(std::int64_t pid) {
  if (Open()) Open()->SetPreviewProcess(pid);
}
void TVrHelpProject::GotoFirstError() {
  if (Open()) Open()->GotoFirstError();
}
