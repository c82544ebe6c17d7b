/*
 * Answers the field codes' questions from the open project object when there is one, and from the
 * topic store otherwise. Outline positions count from 1; a position out of range gives empty text
 * or 0. The publication sets the global CurrentTopicPosition through SetCurrentPosition, and that
 * position takes precedence over the topic on show in the main window. Most answers fall back to
 * empty text or 0 when no project object exists.
 */
#include "publish/engine/field_context.h"

#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "project/store/project_file.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "services/publication_state/compile_variables.h"
#include "services/publication_state/publish_state.h"
#include "services/projects/topic_inclusion.h"

// 0 means unset; CurrentPosition then falls back on the main window's topic.
int CurrentTopicPosition = 0;

namespace {
// The project's tree when a project object exists, otherwise the store's index.
TOutline& Outline() { return VrProject() != nullptr ? VrProject()->Tree() : TopicStore().IndexRubrique; }
bool Valid(int position) { return position >= 1 && position <= Outline().ItemCount(); }
}  // namespace

std::string TProjectFieldContext::Variable(const std::string& key) { return ProjectData().FieldValues.Values(key); }
std::string TProjectFieldContext::TopicName(const std::string& title) { return TopicStore().TitleMap.Values(title); }

// The topic's line in the outline, never the store's record number: records
// keep the order topics were created in, not the one the author arranged.
int TProjectFieldContext::CurrentPosition() {
  // A position the publication set always wins.
  if (CurrentTopicPosition > 0) return CurrentTopicPosition;
  const TkaskVrProject* p = VrProject();
  if (p == nullptr) return 0;
  const int index = p->CurrentIndex;
  // The project's index is trusted only when in range and when its item's text matches the named
  // topic. If index 5 now holds another topic that moved to 7, the text lookup below gives 7.
  if (Valid(index) && (p->CurrentTopic.empty() || Outline().Items(index)->Text() == p->CurrentTopic)) return index;
  return p->CurrentTopic.empty() ? 0 : Outline().GetTextItem(p->CurrentTopic);
}
void TProjectFieldContext::SetCurrentPosition(int position) { CurrentTopicPosition = position; }

int TProjectFieldContext::ItemCount() { return Outline().ItemCount(); }
std::string TProjectFieldContext::ItemText(int position) {
  return Valid(position) ? Outline().Items(position)->Text() : std::string();
}
int TProjectFieldContext::ItemLevel(int position) { return Valid(position) ? Outline().Items(position)->Level() : 0; }
int TProjectFieldContext::ItemParent(int position) {
  return Valid(position) ? Outline().Items(position)->ParentIndex() : 0;
}

std::string TProjectFieldContext::TopicTitle(const std::string& itemText) { return GetTopicTitle(itemText); }

// Read from the project's own section of the settings file. Without a project object, settings
// file or project file, the default comes back.
std::string TProjectFieldContext::ProjectSetting(const std::string& key, const std::string& def) {
  TkaskVrProject* p = VrProject();
  return p != nullptr && p->AppIni && !p->ProjectFile.empty() ? p->AppIni->ReadString(p->GetProjectName(), key, def)
                                                               : def;
}

std::string TProjectFieldContext::ProjectText(int code) {
  const TProjectData& d = ProjectData();
  const std::string& text = code == 7 ? d.Title : code == 8 ? d.Copyright : d.Citation;
  TkaskVrProject* p = VrProject();
  return p != nullptr ? p->TranslateText(text) : text;
}

long long TProjectFieldContext::WorkingTimeMs() {
  TkaskVrProject* p = VrProject();
  if (p == nullptr || p->ProjectFile.empty()) return 0;
  // The stored total plus the ticks since the project object was made: 60000 stored and 5000 ticks
  // give 65000.
  const long long stored = StrToInt64Def(ProjectSetting("Temps de travail", "0"), 0);
  return stored + static_cast<long long>(GetTickCount() - p->CreatedTick);
}

std::string TProjectFieldContext::AlternateTitle(const std::string& title) {
  TkaskVrProject* p = VrProject();
  return p != nullptr && !title.empty() ? p->GetTopicProperty(title, "_AlternateTitle_", "") : std::string();
}

std::string TProjectFieldContext::TopicDate(const std::string& title, bool created) {
  TkaskVrProject* p = VrProject();
  // With an active language, every topic gets the translation's dates, whatever its title.
  if (p != nullptr && !p->ActiveLanguage.empty()) return created ? p->TranslationCreated : p->TranslationModified;
  return GetTopicDate(title, created);
}

std::string TProjectFieldContext::RunFilterName() { return VrProject() != nullptr ? VrProject()->RunFilterName : ""; }
std::string TProjectFieldContext::ActiveProfile() { return VrProject() != nullptr ? VrProject()->ActiveProfile : ""; }
std::string TProjectFieldContext::ActiveTheme() {
  // The theme is read from the project variable "THEME_ACTIF".
  return VrProject() != nullptr ? VrProject()->GetProjectVariable("THEME_ACTIF") : "";
}
int TProjectFieldContext::ChapterNumber(const std::string& title) {
  return VrProject() != nullptr && !title.empty() ? VrProject()->GetTopicChapterNumber(title) : 0;
}
std::string TProjectFieldContext::CompileVariable(const std::string& name) { return CompileVariables().Values(name); }
bool TProjectFieldContext::OutputIsHtml() { return PublishState().OutputHtml; }
std::string TProjectFieldContext::ProjectFolder() { return VrProject() != nullptr ? VrProject()->ProjectFolder : ""; }
std::string TProjectFieldContext::WorkFolder() { return VrProject() != nullptr ? VrProject()->WorkFolder() : ""; }
