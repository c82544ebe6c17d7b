/*
 * Answers the editor's link builders and topic choosers from the shared topic store and the open
 * project. WriteOutlineDumps writes two of the store's outlines beside the project file through
 * WriteIfChanged, which compares before it writes. The questionnaire functions list the ".qcm"
 * files and read each file's title from its ini sections.
 */
#include "editor/lookups/link_topics.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/vcl/atomic_file.h"
#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "project/store/project_file_access.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"

TLinkTopicFacts LinkTopicFacts(const std::string& target) {
  TLinkTopicFacts facts;
  if (target.empty()) return facts;
  const std::string title = TargetTitle(target);
  TTopicStore& store = TopicStore();
  facts.Style = store.GetTopicStyle(title);
  // The name is looked up by the full target, bookmark included, while the style and the id use
  // the bare title; a missing or empty map value falls back to the target.
  const int at = store.TitleMap.IndexOfName(target);
  facts.Name = at >= 0 ? store.TitleMap.ValueFromIndex(at) : target;
  if (facts.Name.empty()) facts.Name = target;
  if (TkaskVrProject* project = VrProject()) {
    facts.Id = project->GetTopicId(title);
    facts.ProjectName = project->GetProjectName();
  }
  const int window = store.GetTopicWindowIndex(title);
  // An index below 1, or one at or past the end of the window names, leaves TopicWindow at its
  // default.
  if (window >= 1) {
    const std::vector<std::string> names = store.FileAccess().WindowNames();
    if (window < static_cast<int>(names.size())) facts.TopicWindow = names[static_cast<std::size_t>(window)];
  }
  return facts;
}

namespace {

bool WriteIfChanged(const std::string& path, const std::string& text) {
  // A file that exists and already reads back equal counts as success with nothing written;
  // otherwise open, write and commit must all succeed, stopping at the first failure.
  if (FileExists(path) && ReadTextFile(path) == text) return true;
  TAtomicFile file;
  return file.Open(FsPath(path)) && file.Write(text) && file.Commit();
}

}  // namespace

bool WriteOutlineDumps(const std::string& projectFile) {
  if (projectFile.empty()) return false;
  TTopicStore& store = TopicStore();
  // Both files are tried before the results are combined, so a failed first write does not skip
  // the second.
  const bool rub = WriteIfChanged(ChangeFileExt(projectFile, ".RUB"), store.IndexRubrique.GetText());
  const bool rix = WriteIfChanged(ChangeFileExt(projectFile, ".RIX"), store.tslindex.GetText());
  return rub && rix;
}

std::vector<std::string> FindQuestionnaireFiles(const std::vector<std::string>& folders) {
  std::vector<std::string> found;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    std::vector<std::string> here;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(FsPath(folder),
                                                     std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const std::filesystem::path& p = it->path();
      const std::string ext = p.extension().string();
      // The walk of a folder ends at its first iteration or status error, keeping what it found so
      // far; a directory named ".qcm" is not taken.
      if (ext.size() == 4 && SameText(ext, ".qcm") && it->is_regular_file(ec)) here.push_back(p.string());
    }
    std::sort(here.begin(), here.end());
    found.insert(found.end(), here.begin(), here.end());
  }
  return found;
}

std::string QuestionnaireTitle(const std::string& file, int number) {
  // Number 3 gives the fallback "qcm3", which is also used when the key is absent or reading
  // throws.
  const std::string fallback = "qcm" + IntToStr(number);
  try {
    TIniFile32 ini(file);
    return ini.ReadString("Proprietes", "Titre", fallback);
  } catch (const std::exception&) {
    return fallback;
  }
}
