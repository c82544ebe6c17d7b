// The project object's small services that opening, data and languages use:
// topic ids, known projects, URL settings, the preview process, the project
// version and the topic on show.
#include <csignal>
#include <sys/types.h>

#include "project/object/project_window.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/topic_store.h"
#include "services/publication_state/publish_state.h"
#include "platform/vcl/sysutils.h"
#include "services/text/string_routines.h"
#include "services/toolbox/object_values.h"

std::string TkaskVrProject::GetTopicId(const std::string& title) {
  if (title.empty()) return "-1";
  std::string id;
  if (CachedTopicId(title, id)) return id;
  const int record = GetTopicRecord(title);
  id = IntToStr(record);
  // Unknown titles are not kept: the topic may be made later.
  if (record >= 0) TopicIdCache->SetValue(title, id);
  return id;
}

bool TkaskVrProject::CachedTopicId(const std::string& title, std::string& id) {
  if (!TopicIdCache) return false;
  // A change of the tree (a topic made, renamed, deleted or moved) may give a
  // title another record: the ids of the old tree are dropped.
  const std::uint64_t stamp = Tree().ChangeCount();
  if (stamp != topicIdStamp_) {
    TopicIdCache->Clear();
    topicIdStamp_ = stamp;
    return false;
  }
  return TopicIdCache->Find(title, id);
}

void TkaskVrProject::GetKnownProjects(TStringList* list) {
  if (list == nullptr) return;
  list->Clear();
  AppIni->Reload();
  const int count = AppIni->ReadInteger("Projets", "Nombre de Projets", 0);
  for (int i = 0; i < count; ++i) {
    const std::string name = Trim(AppIni->ReadString("Projets", "P" + IntToStr(i), ""));
    if (!name.empty()) list->Add(name);
  }
  list->Sort();
}

std::string TkaskVrProject::GetUrlSeparator(const std::string& section) {
  const std::string separator = AppIni->ReadString(section, "SEPARATEUR_URL", "");
  return separator.empty() || PublishState().OutputHtmlHelp ? std::string("_") : separator;
}

void TkaskVrProject::EndPreviewProcess() {
  // Only the process the program started: once it has ended, its id may have
  // been given to any other process of the user.
  if (IsPreviewProcessRunning()) ::kill(static_cast<pid_t>(PreviewProcess), SIGTERM);
  PreviewProcess = -1;
  PreviewProcessStart = 0;
}

std::string TkaskVrProject::GetProjectVersion() {
  if (!ProjectVersionCache.empty()) return ProjectVersionCache;
  const std::string section = GetProjectName();
  ProjectVersionCache = IntToStr(AppIni->ReadInteger(section, "vMaj", 1)) + "." +
                        IntToStr(AppIni->ReadInteger(section, "vMin", 0)) + "." +
                        IntToStr(AppIni->ReadInteger(section, "vbuild", 0));
  return ProjectVersionCache;
}

void TkaskVrProject::SetProjectVersion(const std::string& version) {
  ProjectVersionCache = version;
  int parts[3] = {0, 0, 0};
  std::size_t start = 0;
  for (int i = 0; i < 3 && start <= version.size(); ++i) {
    const std::size_t dot = version.find('.', start);
    parts[i] = StrToIntDef(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start), 0);
    start = dot == std::string::npos ? version.size() + 1 : dot + 1;
  }
  const std::string section = GetProjectName();
  AppIni->WriteInteger(section, "vMaj", parts[0]);
  AppIni->WriteInteger(section, "vMin", parts[1]);
  AppIni->WriteInteger(section, "vbuild", parts[2]);
  Tree().Repaint();
  ProjectWindow().RefreshCaption();
}

void TkaskVrProject::SelectTopic(const std::string& title) {
  const int line = title.empty() ? 0 : Tree().GetTextItem(title);
  if (line >= 1) ProjectWindow().SelectTreeLine(line);
  else CurrentTopic = title;
}

// ==================================================================== web-help styles

std::string TVrCompilation::GetStyle(const std::string& name) const {
  return values_ == nullptr ? std::string() : DecodeObjectValue(values_->GetValue(name));
}

void TVrCompilation::SetStyle(const std::string& name, const std::string& value) {
  if (values_ != nullptr) values_->SetValue(name, EncodeObjectValue(value));
}

std::string TVrCompilation::GetWebHelpStyles() const {
  static const char* const kStyles[][2] = {
      {"whbody", "body {"},
      {"#webhelp-title", "h2#webhelp-title {"},
      {"#webhelp-top-link", "#webhelp-top-link {"},
      {"#webhelp-toc", "#webhelp-toc {"},
      {"#webhelp-copyright", "#webhelp-copyright {"},
      {"#websearch-index-letter", "#websearch-index-letter {"},
      {"#websearch-index-list", "#websearch-index-list {"},
      {".websearch-letter", ".websearch-letter {"},
  };
  std::string rules;
  for (const auto& style : kStyles) {
    std::string value = GetStyle(style[0]);
    if (value.empty()) continue;
    // A value cannot close the style element early.
    for (size_t at = LowerCase(value).find("</style"); at != std::string::npos; at = LowerCase(value).find("</style"))
      value.erase(at, 2);
    rules += std::string(style[1]) + value + "}\r\n";
  }
  if (rules.empty()) return {};
  return "<script type=\"text/javascript\" src=\"expandable.js\"></script>\r\n<style type=\"text/css\">\r\n" + rules +
         "\r\n</style>\r\n";
}
