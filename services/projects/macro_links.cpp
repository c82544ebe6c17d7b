/*
 * Answers macros' questions about the open project: outline items numbered from 1 (titles,
 * parents, selection, record lookups), topic names and styles, and project settings. The outline
 * is the project object's tree when one exists, else the topic store's index, and it is chosen
 * again at every call. Out-of-range items and a missing project give 0 or an empty string.
 */
#include "services/projects/macro_links.h"

#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/project_file.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "services/projects/topic_inclusion.h"

namespace {
TOutline& Outline() { return VrProject() != nullptr ? VrProject()->Tree() : TopicStore().IndexRubrique; }
// Items count from 1 to ItemCount; 0 and negative numbers are outside.
bool Valid(int item) { return item >= 1 && item <= Outline().ItemCount(); }
}  // namespace

int TProjectMacroLinks::ItemCount() { return Outline().ItemCount(); }

std::string TProjectMacroLinks::ItemTitle(int item) { return Valid(item) ? Outline().Items(item)->Text() : std::string(); }

int TProjectMacroLinks::ItemParent(int item) { return Valid(item) ? Outline().Items(item)->ParentIndex() : 0; }

// An empty title gives 0 at once; any non-positive result of the lookup is turned into 0, the
// value for none.
int TProjectMacroLinks::ItemOfTitle(const std::string& title) {
  if (title.empty()) return 0;
  const int item = Outline().GetTextItem(title);
  return item > 0 ? item : 0;
}

int TProjectMacroLinks::SelectedItem() {
  const int item = Outline().SelectedItem();
  return item > 0 ? item : 0;
}

bool TProjectMacroLinks::IncludedInOutput(const std::string& title) { return IsTopicIncludedInOutput(title); }

int TProjectMacroLinks::TopicStyle(const std::string& title) { return GetTopicStyle(title); }

std::string TProjectMacroLinks::TitleOfRecord(int record) {
  TOutline& outline = Outline();
  // Starts at item 2, so item 1 never matches; the first item whose Data equals the record wins.
  for (int i = 2; i <= outline.ItemCount(); ++i)
    if (outline.Items(i)->Data == record) return outline.Items(i)->Text();
  return {};
}

std::string TProjectMacroLinks::TopicName(const std::string& title) { return TopicStore().TitleMap.Values(title); }

std::string TProjectMacroLinks::ProjectName() { return VrProject() != nullptr ? VrProject()->GetProjectName() : std::string(); }

std::string TProjectMacroLinks::ProjectFolder() { return VrProject() != nullptr ? VrProject()->ProjectFolder : std::string(); }

std::string TProjectMacroLinks::PublicationName() {
  return VrProject() != nullptr ? VrProject()->GetPublicationName() : std::string();
}

// Read from the project data even when no project object is open.
std::string TProjectMacroLinks::WinHelpCompiler() { return ProjectData().CompilerPath; }

std::string TProjectMacroLinks::BackHint() { return StoreView().BackHint; }
