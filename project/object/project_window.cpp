/*
 * Keeps at most one installed main window behind a function-local pointer and hands out that
 * window or a headless default; the default opens, closes and drops the topic store directly and
 * forwards tree and language clicks to the project object.
 */
#include "project/object/project_window.h"

#include "project/object/vr_project.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"

namespace {
TProjectWindow*& Installed() {
  static TProjectWindow* window = nullptr;
  return window;
}
}  // namespace

TProjectWindow& ProjectWindow() {
  static TProjectWindow headless;
  return Installed() != nullptr ? *Installed() : headless;
}

void SetProjectWindow(TProjectWindow* window) { Installed() = window; }

bool TProjectWindow::OpenProjectStore(const std::string& projectFile) {
  const std::string base = ChangeFileExt(projectFile, "");
  // The section is the file name without folder or extension, upper-cased: "docs/Guide.vrp" gives
  // "GUIDE".
  StoreView().ProjectSection = AnsiUpperCase(ExtractFileName(base));
  return OpenTopicStore(base);
}

void TProjectWindow::CloseProjectStore() { ::CloseProjectStore(); }

void TProjectWindow::AbandonProjectStore() { CloseTopicStore(); }

void TProjectWindow::SelectTreeLine(int line) {
  TOutline& tree = TopicStore().IndexRubrique;
  // Tree lines count from 1; a line outside 1..ItemCount is ignored and nothing changes.
  if (line < 1 || line > tree.ItemCount()) return;
  tree.SetSelectedItem(line);
  SelectTopicNode(line);
  if (TkaskVrProject* project = VrProject()) {
    project->CurrentTopic = tree.Items(line)->Text();
    project->CurrentIndex = line;
  }
}

void TProjectWindow::LanguageClicked() {
  TkaskVrProject* project = VrProject();
  if (project == nullptr || LanguageIndex < 0 || LanguageIndex >= LanguageList.Count()) return;
  project->SetCurrentLanguage(LanguageList[LanguageIndex]);
}
