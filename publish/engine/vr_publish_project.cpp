#include "publish/engine/vr_publish_project.h"

#include "project/object/compile_log.h"
#include "project/object/vr_project.h"
#include "publish/engine/publication_root.h"
#include "services/files/paths.h"
#include "services/toolbox/page_names.h"

namespace {
TkaskVrProject* Open() { return VrProject() && !VrProject()->ProjectFile.empty() ? VrProject() : nullptr; }
}  // namespace

bool TVrPublishProject::IsOpen() const { return Open() != nullptr; }
std::string TVrPublishProject::ProjectFile() const { return Open() ? Open()->ProjectFile : std::string(); }
std::string TVrPublishProject::ProjectName() const { return Open() ? Open()->GetProjectName() : std::string(); }
std::string TVrPublishProject::PublicationName() const { return Open() ? Open()->GetPublicationName() : std::string(); }
std::string TVrPublishProject::CurrentLanguage() const { return Open() ? Open()->GetCurrentLanguage() : std::string(); }
std::string TVrPublishProject::ProfileName() const { return Open() ? Open()->ActiveProfile : std::string(); }

std::string TVrPublishProject::OutputRoot() const {
  const std::string root = PublicationRoot();
  if (!root.empty()) return root;
  return Open() ? Open()->ProjectFolder : std::string();
}

int TVrPublishProject::OutlineCount() const { return Open() ? Open()->GetPublishedTopicCount() : 0; }
std::string TVrPublishProject::OutlineTitle(int index) const {
  return Open() ? Open()->GetPublishedTopicTitle(index) : std::string();
}
// Outline line i holds topic number i - 1.
std::string TVrPublishProject::TopicPage(int index) const {
  return ExtractFileName(GetTopicHtmlFileNameByIndex(index - 1));
}
bool TVrPublishProject::IsPublished(int index) const {
  return Open() && Open()->IsTopicPublished(OutlineTitle(index));
}
int TVrPublishProject::ContextNumber(const std::string& title) { return Open() ? Open()->GetTopicMapId(title) : 0; }
TLog* TVrPublishProject::Log() { return Open() ? Open()->Log.get() : nullptr; }
int TVrPublishProject::EditorTopicIndex() const { return Open() ? Open()->CurrentIndex : 0; }
void TVrPublishProject::BeginPublication() {
  if (Open()) Open()->BeginPublication();
}
void TVrPublishProject::EndPublication(int editorTopicIndex) {
  TkaskVrProject* p = Open();
  if (!p) return;
  p->EndPublication();
  if (editorTopicIndex > 0) p->ShowTopicAt(editorTopicIndex);
}
