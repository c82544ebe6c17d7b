#include "mainwindow/commands/topic_dialog.h"

#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/project_file.h"
#include "project/store/store_view.h"
#include "services/files/work_folder.h"
#include "styles/templates/dialogs/new_page_dialog.h"

bool RunTopicPropertiesDialog(QWidget* owner, const TTopicDialogInput& in, TTopicDialogResult& out) {
  TNewPageInput page;
  page.creation = in.creation;
  page.title = in.title;
  page.name = in.name;
  page.parent = in.parent;
  page.kind = in.kind;
  page.window = in.window;
  page.screen = in.screen;
  page.margin = in.margin;
  page.contents = in.contents;
  page.compile = in.compile;
  page.macros = in.macros;
  page.templateNames = in.templateNames;
  page.templateName = in.templateName;
  page.version = in.version;
  page.sequence = in.sequence;
  page.accessKey = in.accessKey;
  page.indexIcon = in.indexIcon;
  page.seeAlso = in.seeAlso;
  page.objects = in.objects;
  page.objectNames = in.objectNames;
  // What the dialog offers comes from the open project.
  page.workFolder = WorkFolder();
  if (const TkaskVrProject* project = VrProject()) {
    page.projectFolder = project->ProjectFolder;
    page.projectName = project->GetProjectName();
  }
  page.windows = ProjectFileAccess().WindowNames();
  const TOutline& outline = StoreView().IndexRubrique;
  for (int line = 2; line <= outline.ItemCount(); ++line) page.topicTitles.push_back(outline.Items(line)->Text());

  TNewPageResult result;
  out = TTopicDialogResult();
  if (!RunNewPageDialog(owner, page, result) || !result.accepted) return false;
  out.accepted = true;
  out.titles = result.titles;
  out.name = result.name;
  out.title = result.title;
  out.templateName = result.templateName;
  out.templateFile = result.templateFile;
  out.macros = result.macros;
  out.kind = result.kind;
  out.window = result.window;
  out.screen = result.screen;
  out.margin = result.margin;
  out.contents = result.contents;
  out.compile = result.compile;
  out.keyword = result.keyword;
  out.propagateContents = result.propagateContents;
  out.propagateCompile = result.propagateCompile;
  out.version = result.version;
  out.sequence = result.sequence;
  out.accessKey = result.accessKey;
  out.indexIcon = result.indexIcon;
  out.seeAlso = result.seeAlso;
  out.objects = result.objects;
  out.objectNames = result.objectNames;
  return true;
}
